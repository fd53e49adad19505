// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "remotefilesizewatcher.h"

#include "remotetransferquestions.h"

#include <KIO/StatJob>

#include <QTimer>

namespace
{
/// Often enough for a progress bar that moves at least every quarter second;
/// the first question comes sooner, as it connects and logs in first.
constexpr int askInterval = 200;
constexpr int firstAsk = 100;
}

RemoteFileSizeWatcher::RemoteFileSizeWatcher(const QUrl &file, QWidget *window, QObject *parent)
    : QObject(parent)
    , file(file)
    , window(window)
    , timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &RemoteFileSizeWatcher::ask);
}

RemoteFileSizeWatcher::~RemoteFileSizeWatcher()
{
    stop();
}

void RemoteFileSizeWatcher::start()
{
    timer->start(firstAsk);
}

void RemoteFileSizeWatcher::stop()
{
    timer->stop();
    if (question) {
        question->kill(KJob::Quietly);
    }
}

void RemoteFileSizeWatcher::ask()
{
    if (timer->interval() != askInterval) {
        timer->setInterval(askInterval);
    }
    // One question at a time: a slow server gets no queue of them.
    if (question) {
        return;
    }
    KIO::StatJob *job = KIO::statDetails(file, KIO::StatJob::SourceSide, KIO::StatBasic, KIO::HideProgressInfo);
    RemoteTransferQuestions::attachTo(job, window);
    connect(job, &KJob::result, this, &RemoteFileSizeWatcher::answered);
    question = job;
}

void RemoteFileSizeWatcher::answered(KJob *job)
{
    question.clear();
    if (job->error() == KIO::ERR_DOES_NOT_EXIST) {
        // Not begun yet, or renamed at the end.
        return;
    }
    const KIO::UDSEntry entry = static_cast<KIO::StatJob *>(job)->statResult();
    if (job->error() || !entry.contains(KIO::UDSEntry::UDS_SIZE)) {
        timer->stop();
        Q_EMIT unavailable();
        return;
    }
    Q_EMIT sizeKnown(entry.numberValue(KIO::UDSEntry::UDS_SIZE));
}
