// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadpasswordstore.h"

#include "settings_debug.h"

#include <KConfig>
#include <KConfigGroup>
#include <KCoreConfigSkeleton>

#include <QPointer>

#include <qt5keychain/keychain.h>

namespace
{
// Keeps one password entry in the keyring through QtKeychain jobs and moves a password found in
// the configuration there. read() and write() start an asynchronous job and report through a
// callback when it finishes. The job belongs to the store, so it goes on when the asking object is
// destroyed; a QPointer then holds the callback back. A password that the migration cannot store
// becomes the session password, which lives in memory only.
constexpr auto passwordGroup = "ftp";
constexpr auto passwordKey = "Password";
}

Q_GLOBAL_STATIC(UploadPasswordStore, globalPasswordStore)

UploadPasswordStore *UploadPasswordStore::self()
{
    return globalPasswordStore();
}

QString UploadPasswordStore::serviceName()
{
    return QStringLiteral("vistrel");
}

QString UploadPasswordStore::keyName()
{
    return QStringLiteral("ftp");
}

void UploadPasswordStore::read(QObject *context, const ReadCallback &done)
{
    auto job = new QKeychain::ReadPasswordJob(serviceName(), this);
    job->setKey(keyName());
    // Keeps QtKeychain from turning to plain-text storage when it finds no keyring; the job ends
    // with an error instead.
    job->setInsecureFallback(false);
    const QPointer<QObject> guard(context);
    connect(job, &QKeychain::Job::finished, this, [job, guard, done] {
        Lookup lookup;
        switch (job->error()) {
        case QKeychain::NoError:
            lookup.status = Status::Found;
            lookup.password = job->textData();
            break;
        case QKeychain::EntryNotFound:
            lookup.status = Status::NotFound;
            break;
        default:
            qCInfo(VISTREL_SETTINGS) << "No keyring for the upload password:" << job->errorString();
            lookup.status = Status::Unavailable;
            break;
        }
        // Null once the context is destroyed, but also when none was given, so a caller without a
        // context gets no answer.
        if (guard) {
            done(lookup);
        }
    });
    job->start();
}

void UploadPasswordStore::write(const QString &password, QObject *context, const WriteCallback &done)
{
    QKeychain::Job *job = nullptr;
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(serviceName(), this);
    } else {
        auto writeJob = new QKeychain::WritePasswordJob(serviceName(), this);
        writeJob->setTextData(password);
        job = writeJob;
    }
    job->setKey(keyName());
    job->setInsecureFallback(false);
    const QPointer<QObject> guard(context);
    const bool removing = password.isEmpty();
    connect(job, &QKeychain::Job::finished, this, [job, guard, done, removing] {
        // Removing an entry that does not exist reaches the wanted state, so it counts as success;
        // after a real write the same error is a failure.
        const bool stored = job->error() == QKeychain::NoError || (removing && job->error() == QKeychain::EntryNotFound);
        if (!stored) {
            qCInfo(VISTREL_SETTINGS) << "The upload password could not be stored:" << job->errorString();
        }
        if (guard && done) {
            done(stored ? QString() : job->errorString());
        }
    });
    job->start();
}

QString UploadPasswordStore::sessionPassword() const
{
    return runPassword;
}

void UploadPasswordStore::setSessionPassword(const QString &password)
{
    runPassword = password;
}

void UploadPasswordStore::migrateFromConfig(KConfig *config, QObject *context, const std::function<void(bool moved)> &done)
{
    KConfigGroup group(config, passwordGroup);
    if (!group.hasKey(passwordKey)) {
        if (done) {
            // With nothing to move, the answer comes before this call returns, unlike the one that
            // follows a keyring write.
            done(false);
        }
        return;
    }
    // Read as the configuration skeleton's password item wrote it.
    QString password;
    KCoreConfigSkeleton::ItemPassword legacyItem(QString::fromLatin1(passwordGroup), QString::fromLatin1(passwordKey), password);
    legacyItem.readConfig(config);
    // Runs for an empty password or after the keyring has confirmed the write, so a failed write
    // never costs the only stored copy. The lambda holds config as a raw pointer, so config has to
    // live until the job finishes.
    const auto removeFromFile = [config] {
        KConfigGroup group(config, passwordGroup);
        group.deleteEntry(passwordKey);
        config->sync();
    };
    if (password.isEmpty()) {
        removeFromFile();
        if (done) {
            done(false);
        }
        return;
    }
    const QPointer<QObject> guard(context);
    // A null guard alone cannot tell a missing context from a destroyed one: done still runs in
    // the first case and is dropped in the second.
    const bool hasContext = context;
    // The store passes itself as context, so the clean-up or the fallback below happens even when
    // the caller gave no context or has gone.
    write(password, this, [this, removeFromFile, password, guard, hasContext, done](const QString &errorText) {
        const bool moved = errorText.isEmpty();
        if (moved) {
            removeFromFile();
            qCInfo(VISTREL_SETTINGS) << "Moved the upload password from the configuration file into the keyring";
        } else {
            setSessionPassword(password);
        }
        if (done && (!hasContext || guard)) {
            done(moved);
        }
    });
}
