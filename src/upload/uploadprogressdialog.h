// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDialog>

class QDialogButtonBox;
class QIcon;
class QLabel;
class QProgressBar;

/**
 * The modal dialog of a running upload: where it goes, the percentage, the
 * latest message of the transfer with its icon, and Cancel (or Close once
 * it failed).
 */
class UploadProgressDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Button {
        Cancel,
        Close,
    };

    UploadProgressDialog(QWidget *parent, const QString &caption, const QString &text, Qt::WindowFlags flags = {});
    ~UploadProgressDialog() override;

    /// The line above the bar; plain text.
    void setLabelText(const QString &text);
    QString labelText() const;
    QProgressBar *progressBar() const;
    /// Cancel while the upload runs, Close after it failed.
    void setButton(Button button);

    /// Shows the icon at 16 × 16 and the plain @p text in italics in the log
    /// row, with the plain @p details below it.
    void setLogInfo(const QIcon &icon, const QString &text, const QString &details = QString());
    void clearLogInfo();

public Q_SLOTS:
    /// Esc and the window's close button: a cancel while the upload runs.
    void reject() override;

Q_SIGNALS:
    void cancelClicked();

private:
    void fitText();

    QLabel *label;
    QProgressBar *bar;
    QLabel *logIconLabel;
    QLabel *logTextLabel;
    QDialogButtonBox *buttons;
    Button shownButton = Button::Cancel;
};
