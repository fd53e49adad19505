// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QWidget>

#include <memory>

class Ui_GeneralSettingsPage;

/// The settings dialog's page of the save location, the file names and the
/// language text is recognized in.
class GeneralSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralSettingsPage(QWidget *parent = nullptr);
    ~GeneralSettingsPage() override;

private Q_SLOTS:
    void selectDefaultSaveLocationUrl();
    void showFilenamePreview();

private:
    // The language of text recognition, where it is built in.
    void addTextRecognitionSettings();

    std::unique_ptr<Ui_GeneralSettingsPage> form;
};
