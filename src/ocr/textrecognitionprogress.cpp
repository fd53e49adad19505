// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textrecognitionprogress.h"

#include "textrecognitionjob.h"

#include <KLocalizedString>

#include <QProgressDialog>

// Shows a cancellable progress dialog for a job that is still running when the delay ends. The
// constructor starts a single-shot timer and stores each percentage, so show() can open the dialog
// at the last value. Finishing stops the timer and deletes the dialog.
TextRecognitionProgress::TextRecognitionProgress(TextRecognitionJob *job, QWidget *window)
    : QObject(job)
    , job(job)
    , window(window)
{
    showTimer.setSingleShot(true);
    showTimer.setInterval(showDelayMs);
    connect(&showTimer, &QTimer::timeout, this, &TextRecognitionProgress::show);
    connect(job, &TextRecognitionJob::progressChanged, this, [this](int done) {
        percent = done;
        if (dialog) {
            dialog->setValue(percent);
        }
    });
    connect(job, &TextRecognitionJob::finished, this, [this] {
        showTimer.stop();
        delete dialog;
    });
    showTimer.start();
}

TextRecognitionProgress::~TextRecognitionProgress()
{
    // The window may have deleted the dialog already as its child; the QPointer is null then, and
    // deleting null does nothing.
    delete dialog;
}

void TextRecognitionProgress::show()
{
    if (!job->isRunning()) {
        return;
    }
    dialog = new QProgressDialog(i18n("Recognizing text…"), i18n("Cancel"), 0, 100, window);
    dialog->setWindowTitle(i18nc("@title:window", "Copy Text"));
    dialog->setObjectName(QStringLiteral("textRecognitionProgress"));
    // Its own timing would hold it back further: it shows now.
    dialog->setMinimumDuration(0);
    // At 100 percent the dialog would otherwise reset and hide itself before the job has finished.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setValue(percent);
    connect(dialog, &QProgressDialog::canceled, job, &TextRecognitionJob::cancel);
    dialog->show();
}
