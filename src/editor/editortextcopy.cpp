// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "editortextcopy.h"

#include "recognizedtextdialog.h"
#include "settings.h"
#include "textrecognitionjob.h"
#include "textrecognitionprogress.h"

#include <KLocalizedString>
#include <KMessageBox>

#include <QImage>

// Recognizes the text of one picture at a time and shows the outcome over the window. copyText()
// creates the job, attaches the progress display and the result handler, and only then starts it,
// so that no result can be missed. The job pointer doubles as the running flag: while it is set,
// further calls return at once, and the handler clears it.
EditorTextCopy::EditorTextCopy(QWidget *window)
    : QObject(window)
    , window(window)
{
}

bool EditorTextCopy::isRunning() const
{
    return job;
}

void EditorTextCopy::copyText(const QImage &picture)
{
    if (job) {
        return;
    }
    job = new TextRecognitionJob(picture, Settings::textRecognitionLanguage(), this);
    new TextRecognitionProgress(job, window);
    connect(job, &TextRecognitionJob::finished, this, [this](const TextRecognitionResult &result) {
        // The job is still emitting its signal here, so it may only be deleted later. The pointer
        // is cleared before the message boxes below, which block in their own event loop; a new
        // recognition can start while one is open.
        job->deleteLater();
        job.clear();
        switch (result.outcome()) {
        case TextRecognitionResult::Outcome::Text: {
            auto dialog = new RecognizedTextDialog(result.text(), window);
            // show() returns at once and the dialog outlives this handler, so it has to delete
            // itself when closed.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
            Q_EMIT textShown(dialog);
            break;
        }
        case TextRecognitionResult::Outcome::NoText:
            KMessageBox::information(window, result.message(), i18nc("@title:window", "Copy Text"));
            break;
        case TextRecognitionResult::Outcome::NoLanguageData:
        case TextRecognitionResult::Outcome::EngineFailed:
            KMessageBox::error(window, result.message(), i18nc("@title:window", "Copy Text"));
            break;
        case TextRecognitionResult::Outcome::Cancelled:
            break;
        }
    });
    job->start();
}
