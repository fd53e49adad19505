// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadpasswordstore.h"

#include "upload_debug.h"

#include <KConfig>
#include <KConfigGroup>
#include <KCoreConfigSkeleton>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPointer>
#include <QUrl>

#include <qt5keychain/keychain.h>

namespace
{
// Group and key of the password in the configuration file; the same group also holds the server,
// user, type and port that configuredEntryKey() reads.
constexpr auto passwordGroup = "ftp";
constexpr auto passwordKey = "Password";
constexpr uint defaultFtpPort = 21;

/// A keyring answers on the session bus, or would be started by it.
bool keyringRuns()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // There is no interface without a connection to the session bus, and then no keyring can be
    // reached either.
    if (!bus) {
        return false;
    }
    const QStringList activatable = bus->activatableServiceNames().value();
    for (const QString &service : {QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd6")}) {
        if (bus->isServiceRegistered(service).value() || activatable.contains(service)) {
            return true;
        }
    }
    return false;
}

// Maps a failed job to what the user can be told. The callers sort out success first, since
// NoError would fall into the default branch here.
UploadPasswordStore::Status failureStatus(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return UploadPasswordStore::Status::Refused;
    case QKeychain::NoBackendAvailable:
        return UploadPasswordStore::Status::Unavailable;
    default:
        // QtKeychain tells neither a missing keyring nor a locked one apart from other failures.
        return keyringRuns() ? UploadPasswordStore::Status::Refused : UploadPasswordStore::Status::Unavailable;
    }
}

/// The server of the upload connection stored in @p config, as the settings dialog writes it.
QString configuredEntryKey(KConfig *config)
{
    const KConfigGroup group(config, passwordGroup);
    const QString server = group.readEntry("Server", QString());
    // An empty key tells migrateFromConfig() that there is no server to move a password to.
    if (server.isEmpty()) {
        return QString();
    }
    const QString type = group.readEntry("Type", QStringLiteral("FTP"));
    // The type may be stored as a name in any case or as the number 1; whatever else is found
    // counts as FTP.
    const bool sftp = type.compare(QLatin1String("SFTP"), Qt::CaseInsensitive) == 0 || type == QLatin1String("1");
    return UploadPasswordStore::entryKey(sftp, group.readEntry("Username", QString()), server, group.readEntry("Port", defaultFtpPort));
}
}

// Created at the first call of self() and destroyed when the program exits.
Q_GLOBAL_STATIC(UploadPasswordStore, globalPasswordStore)

UploadPasswordStore *UploadPasswordStore::self()
{
    return globalPasswordStore();
}

QString UploadPasswordStore::serviceName()
{
    return QStringLiteral("vistrel");
}

QString UploadPasswordStore::legacyKeyName()
{
    return QStringLiteral("ftp");
}

QString UploadPasswordStore::entryKey(bool sftp, const QString &user, const QString &host, uint port)
{
    QUrl url;
    url.setScheme(sftp ? QStringLiteral("sftp") : QStringLiteral("ftp"));
    if (!user.isEmpty()) {
        url.setUserName(user);
    }
    url.setHost(host);
    url.setPort(int(port));
    return url.toString(QUrl::FullyEncoded);
}

// The context is needed here: with a null one the guard is null too and the callback does not run,
// unlike in write().
void UploadPasswordStore::read(const QString &key, QObject *context, const ReadCallback &done)
{
    auto job = new QKeychain::ReadPasswordJob(serviceName(), this);
    job->setKey(key);
    // Makes the job fail when no keyring is available, rather than fall back to plain text
    // storage.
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
            lookup.status = failureStatus(job->error());
            qCInfo(VISTREL_UPLOAD) << "The keyring gave no upload password:" << job->errorString();
            break;
        }
        if (guard) {
            done(lookup);
        }
    });
    job->start();
}

void UploadPasswordStore::write(const QString &key, const QString &password, QObject *context, const WriteCallback &done)
{
    QKeychain::Job *job = nullptr;
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(serviceName(), this);
    } else {
        auto writeJob = new QKeychain::WritePasswordJob(serviceName(), this);
        writeJob->setTextData(password);
        job = writeJob;
    }
    job->setKey(key);
    job->setInsecureFallback(false);
    const QPointer<QObject> guard(context);
    // The guard is null both when no context was given and when the given one has died. This flag
    // tells the two apart, so that a call without a context still gets its answer.
    const bool hasContext = context;
    const bool removing = password.isEmpty();
    connect(job, &QKeychain::Job::finished, this, [job, guard, hasContext, done, removing] {
        // Removing an entry that does not exist counts as success, because the wanted state is
        // already reached.
        const bool stored = job->error() == QKeychain::NoError || (removing && job->error() == QKeychain::EntryNotFound);
        if (!stored) {
            qCInfo(VISTREL_UPLOAD) << "The keyring did not store the upload password:" << job->errorString();
        }
        if (done && (!hasContext || guard)) {
            done(stored ? Status::Found : failureStatus(job->error()));
        }
    });
    job->start();
}

QString UploadPasswordStore::sessionPassword(const QString &key) const
{
    // An unknown key gives a null string, which differs from an empty password that was set on
    // purpose.
    return runPasswords.value(key);
}

void UploadPasswordStore::setSessionPassword(const QString &key, const QString &password)
{
    // Tests for null and not for empty, so that an empty password can be remembered like any
    // other.
    if (password.isNull()) {
        runPasswords.remove(key);
    } else {
        runPasswords.insert(key, password);
    }
}

// Handles one of two sources per call: a password in the file comes first, and the old keyring
// entry is looked at when the file has none. The callback may run before this method returns, as
// when no server is set. The keyring jobs use the config pointer later, so the config has to
// outlive them.
void UploadPasswordStore::migrateFromConfig(KConfig *config, QObject *context, const std::function<void(bool moved)> &done)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context;
    const auto finished = [guard, hasContext, done](bool moved) {
        if (done && (!hasContext || guard)) {
            done(moved);
        }
    };
    const QString key = configuredEntryKey(config);
    KConfigGroup group(config, passwordGroup);
    if (!group.hasKey(passwordKey)) {
        if (key.isEmpty()) {
            finished(false);
        } else {
            moveLegacyEntry(key, finished);
        }
        return;
    }
    // Read as the configuration skeleton's password item wrote it.
    QString password;
    KCoreConfigSkeleton::ItemPassword legacyItem(QString::fromLatin1(passwordGroup), QString::fromLatin1(passwordKey), password);
    // Fills the local variable above, to which the item holds a reference.
    legacyItem.readConfig(config);
    // Opens the group anew because this may run from the keyring's callback, after the method has
    // returned. The sync writes the removal to disk at once.
    const auto removeFromFile = [config] {
        KConfigGroup group(config, passwordGroup);
        group.deleteEntry(passwordKey);
        config->sync();
    };
    // An empty password leaves nothing to move, and handing it to write() would delete the entry
    // the server may already have in the keyring.
    if (password.isEmpty()) {
        removeFromFile();
        finished(false);
        return;
    }
    if (key.isEmpty()) {
        // Without a server the password belongs to none yet: it waits in the file.
        finished(false);
        return;
    }
    // The store itself is the context, not the caller's object: the file has to be cleaned up, or
    // the password kept for this run, even if the caller is gone by then. The caller's guard is
    // checked inside finished().
    write(key, password, this, [this, key, removeFromFile, password, finished](Status status) {
        const bool moved = status == Status::Found;
        if (moved) {
            // The file loses its password after the keyring has confirmed it. On failure it stays
            // there, so a later migration can try again, and the session copy serves until then.
            removeFromFile();
            qCInfo(VISTREL_UPLOAD) << "Moved the upload password from the configuration file into the keyring";
        } else {
            setSessionPassword(key, password);
        }
        finished(moved);
    });
}

// Runs three jobs in a row, each started from the end of the one before: read the old entry, write
// it under the new key, delete the old one. Deleting comes last so that a failed write leaves the
// old entry in place.
void UploadPasswordStore::moveLegacyEntry(const QString &key, const std::function<void(bool moved)> &done)
{
    auto job = new QKeychain::ReadPasswordJob(serviceName(), this);
    job->setKey(legacyKeyName());
    job->setInsecureFallback(false);
    connect(job, &QKeychain::Job::finished, this, [this, job, key, done] {
        // Also the ordinary way out when there is no old entry to move.
        if (job->error() != QKeychain::NoError) {
            done(false);
            return;
        }
        const QString password = job->textData();
        write(key, password, this, [this, done](Status status) {
            if (status != Status::Found) {
                done(false);
                return;
            }
            auto removal = new QKeychain::DeletePasswordJob(serviceName(), this);
            removal->setKey(legacyKeyName());
            removal->setInsecureFallback(false);
            // Reports a move whatever the deletion returned, since the password is under its new
            // key by now.
            connect(removal, &QKeychain::Job::finished, this, [done] {
                qCInfo(VISTREL_UPLOAD) << "Moved the upload password to the entry of its server";
                done(true);
            });
            removal->start();
        });
    });
    job->start();
}
