// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KConfigDialog>

#include <QMap>

class FtpUploadSettingsPage;
class KConfigSkeleton;
class KPageWidgetItem;
class QScrollArea;

/**
 * The configuration dialog with the General and FTP upload pages.
 *
 * Widgets named "kcfg_" + key are bound to the settings by the base class;
 * the upload password, which lives in the keyring, is stored and reverted
 * with the other values on OK, Apply and Cancel.
 */
class VistrelSettingsDialog : public KConfigDialog
{
    Q_OBJECT

public:
    VistrelSettingsDialog(QWidget *parent, const QString &name, KConfigSkeleton *config);
    ~VistrelSettingsDialog() override;

    /// Adds a page and remembers it under the class name of @p page.
    KPageWidgetItem *
    addPage(QWidget *page, const QString &itemName, const QString &pixmapName = QString(), const QString &header = QString(), bool manage = true);
    KPageWidgetItem *
    addPage(QWidget *page, KConfigSkeleton *config, const QString &itemName, const QString &pixmapName = QString(), const QString &header = QString());

public Q_SLOTS:
    /// Shows the dialog on the page added under the class name @p page, or on the current one.
    void show(const QString &page = QString());

protected Q_SLOTS:
    void updateSettings() override;
    void updateWidgets() override;

protected:
    bool hasChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KPageWidgetItem *remember(KPageWidgetItem *item, QWidget *page);
    void fitLargestPage();
    void fitPage(QScrollArea *area);

    QMap<QString, KPageWidgetItem *> pages;
    FtpUploadSettingsPage *ftpUploadPage = nullptr;
};
