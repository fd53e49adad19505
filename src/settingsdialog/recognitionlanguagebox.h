// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QComboBox>

/**
 * The choice of the language text is recognized in: the desktop's languages
 * first, then each language whose data is installed. Its value, the
 * setting's, is a language's code or empty for the desktop's languages.
 */
class RecognitionLanguageBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged USER true)

public:
    /// Lists the languages installed in @p dataFolder.
    explicit RecognitionLanguageBox(const QString &dataFolder, QWidget *parent = nullptr);

    QString language() const;
    /// A language no longer installed is shown as such, and kept.
    void setLanguage(const QString &code);

Q_SIGNALS:
    void languageChanged(const QString &code);
};
