// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaytextcopy.h"

#include "clipboard.h"
#include "settings.h"
#include "shellnotification.h"
#include "textrecognitionjob.h"
#include "textrecognitionprogress.h"

#include <KLocalizedString>

// Runs one recognition job for each picture and reports how it ended. copyText() starts the job;
// its finished signal fills the clipboard if there is text, then calls tell() for the
// notification, and last emits finished(). No job is kept in a member, so the lambda carries the
// pointer it has to delete.
OverlayTextCopy::OverlayTextCopy(QObject *parent)
    : QObject(parent)
{
}

void OverlayTextCopy::copyText(const QImage &picture)
{
    auto job = new TextRecognitionJob(picture, Settings::textRecognitionLanguage(), this);
    // The overlay is gone: the progress stands alone.
    new TextRecognitionProgress(job, nullptr);
    // Connected before start(), so that no result can be missed.
    connect(job, &TextRecognitionJob::finished, this, [this, job](const TextRecognitionResult &result) {
        // The job is still emitting this signal, so it must not be deleted directly here.
        job->deleteLater();
        if (result.outcome() == TextRecognitionResult::Outcome::Text) {
            Clipboard::setText(result.text());
        }
        tell(result);
        Q_EMIT finished(result);
    });
    job->start();
}

void OverlayTextCopy::tell(const TextRecognitionResult &result)
{
    QString event;
    QString text;
    switch (result.outcome()) {
    // A cancel gets no notification, but copyText() still emits finished() for it.
    case TextRecognitionResult::Outcome::Cancelled:
        return;
    case TextRecognitionResult::Outcome::Text: {
        QString line = result.firstLine();
        // A line of 80 characters stays whole; one of 81 becomes 79 and an ellipsis, 80 again.
        if (line.size() > shownLineLength) {
            line = line.left(shownLineLength - 1) + QChar(0x2026);
        }
        event = QStringLiteral("textcopied");
        // Escaped only after the cut, which could otherwise split an entity such as &amp;.
        text = i18nc("@info %1 is the first line of the text copied", "Text copied: %1", line.toHtmlEscaped());
        break;
    }
    case TextRecognitionResult::Outcome::NoText:
        event = QStringLiteral("notextfound");
        text = result.message();
        break;
    case TextRecognitionResult::Outcome::NoLanguageData:
    case TextRecognitionResult::Outcome::EngineFailed:
        event = QStringLiteral("textrecognitionfailed");
        text = result.message().toHtmlEscaped();
        break;
    }
    ShellNotification::make(event, text, KNotification::CloseOnTimeout, this)->sendEvent();
}
