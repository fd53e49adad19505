// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KFileCustomDialog>

#include <QUrl>

class QCheckBox;

/**
 * The folder chooser of the Save button, with a "Don't ask me again" box
 * that makes the chosen folder the default save location.
 */
class SaveImageDirSelectDialog : public KFileCustomDialog
{
    Q_OBJECT

public:
    SaveImageDirSelectDialog(const QUrl &startDir, bool localOnly, QWidget *parent);
    ~SaveImageDirSelectDialog() override;

    /// Runs the chooser; an empty URL means it was cancelled. When the box was
    /// ticked the choice is stored as the default location at once.
    static QUrl selectDirectory(const QUrl &startDir, bool localOnly, QWidget *parent, const QString &caption);

    /// The check box exists and is ticked.
    bool dontAskMeAgain() const;

    /// The folder the user chose.
    QUrl selectedDirectory() const;

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rememberChoice();
    /// With the location line empty, puts the folder shown into it, so that
    /// the file widget's confirmation takes that folder.
    void nameFolderShown();

    QCheckBox *dontAskCheckBox = nullptr;
    QUrl chosenDirectory;
};
