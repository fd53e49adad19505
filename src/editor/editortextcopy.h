// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QImage;
class QWidget;
class RecognizedTextDialog;
class TextRecognitionJob;

/**
 * Copy Text of the editor: the text of a picture recognized off the
 * user-interface thread and shown in a dialog to be corrected and copied;
 * a message box says when there is no text, or which package the
 * recognition needs.
 */
class EditorTextCopy : public QObject
{
    Q_OBJECT

public:
    /// The progress, the dialog and the messages belong to @p window.
    explicit EditorTextCopy(QWidget *window);

    /// Recognizes the text of @p picture in the language of the settings; nothing while a recognition runs.
    void copyText(const QImage &picture);
    bool isRunning() const;

Q_SIGNALS:
    /// The dialog with the text, just shown.
    void textShown(RecognizedTextDialog *dialog);

private:
    QWidget *window;
    QPointer<TextRecognitionJob> job;
};
