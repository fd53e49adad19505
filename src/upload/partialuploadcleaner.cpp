// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "partialuploadcleaner.h"

#include "remotetransferquestions.h"
#include "upload_debug.h"

#include <QWidget>

#include <KConfigGroup>
#include <KIO/DeleteJob>
#include <KIO/TransferJob>
#include <KSharedConfig>

#include <QTimer>

namespace
{
constexpr auto stateGroup = "PartialUploads";
constexpr auto filesKey = "LeftOnServers";

/// The same server and login name, whatever the path and password.
bool sameServer(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port() && a.userName() == b.userName();
}

/// The deletion could not reach the server: the file may still be there.
bool serverUnreachable(int error)
{
    switch (error) {
    case KIO::ERR_CANNOT_CONNECT:
    case KIO::ERR_CONNECTION_BROKEN:
    case KIO::ERR_SERVER_TIMEOUT:
    case KIO::ERR_UNKNOWN_HOST:
    case KIO::ERR_WORKER_DIED:
    case KIO::ERR_CANNOT_CREATE_SOCKET:
        return true;
    default:
        return false;
    }
}
}

PartialUploadCleaner::PartialUploadCleaner(QWidget *window, QObject *parent)
    : QObject(parent)
    , window(window)
{
}

PartialUploadCleaner::~PartialUploadCleaner() = default;

QStringList PartialUploadCleaner::leftFiles()
{
    return KSharedConfig::openStateConfig()->group(stateGroup).readEntry(filesKey, QStringList());
}

void PartialUploadCleaner::setLeftFiles(const QStringList &files)
{
    KSharedConfig::Ptr state = KSharedConfig::openStateConfig();
    KConfigGroup group = state->group(stateGroup);
    if (files.isEmpty()) {
        group.deleteEntry(filesKey);
    } else {
        group.writeEntry(filesKey, files);
    }
    state->sync();
}

void PartialUploadCleaner::remove(const QUrl &partial)
{
    deleteFile(partial);
}

void PartialUploadCleaner::removeLeftOn(const QUrl &reachable)
{
    const QStringList files = leftFiles();
    for (const QString &file : files) {
        QUrl left(file);
        if (!sameServer(left, reachable)) {
            continue;
        }
        left.setPassword(reachable.password());
        deleteFile(left);
    }
}

void PartialUploadCleaner::deleteFile(const QUrl &partial)
{
    const auto deletePartial = [this, partial] {
        KIO::DeleteJob *job = KIO::del(partial, KIO::HideProgressInfo);
        RemoteTransferQuestions::attachTo(job, window);
        connect(job, &KJob::result, this, [this, partial](KJob *job) {
            finished(partial, job->error());
        });
    };
    if (partial.scheme() != QLatin1String("sftp")) {
        deletePartial();
        return;
    }
    // The sftp worker keeps a connection that the server dropped and fails
    // every later request of this run on it, the deletion and the next upload
    // too. A put that is never given data holds that worker until the job is
    // killed, which ends the worker; the deletion then gets one of its own.
    KIO::TransferJob *holder = KIO::put(partial, -1, KIO::Overwrite | KIO::HideProgressInfo);
    RemoteTransferQuestions::attachTo(holder, window);
    holder->setAsyncDataEnabled(true);
    connect(holder, &KIO::TransferJob::dataReq, this, [this, holder, deletePartial] {
        // Outside the job's own signal.
        QTimer::singleShot(0, holder, [holder] {
            holder->kill(KJob::Quietly);
        });
        QTimer::singleShot(0, this, deletePartial);
    });
    // The worker refused the put before asking for data.
    connect(holder, &KJob::result, this, deletePartial);
}

void PartialUploadCleaner::finished(const QUrl &partial, int error)
{
    const QString stored = partial.toString(QUrl::RemovePassword);
    QStringList files = leftFiles();
    const bool known = files.contains(stored);
    if (serverUnreachable(error)) {
        if (!known) {
            qCInfo(VISTREL_UPLOAD) << "The partial file" << stored << "stays on its server until it can be reached";
            files << stored;
            setLeftFiles(files);
        }
        return;
    }
    if (known) {
        files.removeAll(stored);
        setLeftFiles(files);
    }
}
