// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDialog>

class QPlainTextEdit;

/**
 * The text recognized in the editor's picture, to be corrected and copied:
 * Copy puts the text as it stands on the clipboard and closes the dialog.
 */
class RecognizedTextDialog : public QDialog
{
    Q_OBJECT

public:
    RecognizedTextDialog(const QString &text, QWidget *parent);

    QString text() const;

private:
    void copy();

    QPlainTextEdit *edit;
};
