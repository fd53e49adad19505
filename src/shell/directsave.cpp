// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "directsave.h"

#include "picturefile.h"
#include "proposedfilename.h"
#include "recentcaptures.h"
#include "savelocation.h"
#include "settings.h"
#include "shell_debug.h"
#include "writtenfilenotification.h"

#include <KLocalizedString>
#include <KMessageBox>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QUrl>

namespace
{
// Gives both the file's suffix and the format handed to the writer, so the two cannot disagree.
const QByteArray format = QByteArrayLiteral("png");
constexpr int mostNumbers = 999;

/// @p name in @p folder with the suffix, or with the first number after it that no file has.
QUrl freeFile(const QUrl &folder, const QString &name)
{
    const QString suffix = QLatin1Char('.') + QString::fromLatin1(format);
    QUrl file = SaveLocation::fileInDirectory(folder, name + suffix);
    // Each pass tests the candidate made before it: with shot.png and shot-1.png present, the
    // result is shot-2.png.
    for (int number = 1; number <= mostNumbers && PictureFile::exists(file, nullptr); ++number) {
        file = SaveLocation::fileInDirectory(folder, QStringLiteral("%1-%2").arg(name).arg(number) + suffix);
    }
    return file;
}
}

DirectSave::DirectSave(QObject *parent)
    : QObject(parent)
{
}

// Either reads the configured folder or asks for one; save() treats an invalid or empty result as
// the end of the attempt.
QUrl DirectSave::folder()
{
    Settings *settings = Settings::self();
    if (!settings->defaultSaveLocationUrl().isEmpty()) {
        QString problem;
        const QUrl folder = SaveLocation::defaultFolder(settings->defaultSaveLocationUrl(), &problem);
        // The problem has been shown by the time the invalid URL is returned, so save() can stop
        // without a message of its own.
        if (!folder.isValid()) {
            KMessageBox::error(nullptr, problem, i18n("Invalid location"), KMessageBox::Notify);
        }
        return folder;
    }
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(nullptr, i18nc("@title:window", "Folder for Saved Images"), QUrl::fromLocalFile(QDir::homePath()));
    // Cancelling the dialog leaves the setting untouched, and the next save asks again.
    if (chosen.isEmpty()) {
        return QUrl();
    }
    // The next captures go there without asking; the settings can change it.
    settings->setDefaultSaveLocationUrl(chosen.toDisplayString(QUrl::PreferLocalFile));
    settings->save();
    return chosen;
}

void DirectSave::save(const QImage &picture, const QString &windowTitle)
{
    // The prompts run event loops of their own.
    if (saving || picture.isNull()) {
        return;
    }
    // Puts the flag back on every way out, including the early returns below; left set, it would
    // block all later saves.
    const QScopedValueRollback<bool> savingGuard(saving, true);
    const QUrl directory = folder();
    // Both tests are needed for the two outcomes of folder(): a configured location that is
    // unusable, and a dialog that was cancelled.
    if (!directory.isValid() || directory.isEmpty()) {
        return;
    }
    const ProposedFileName name = ProposedFileName::make(Settings::filenamePattern(), windowTitle);
    const QUrl file = freeFile(directory, name.name());
    QString error;
    if (!PictureFile::write(picture, file, format, nullptr, &error)) {
        qCInfo(VISTREL_SHELL) << "Saving to" << file.toDisplayString() << "failed:" << error;
        KMessageBox::error(nullptr, SaveLocation::unableToSaveText(file, error), i18n("Unable to Save Image"), KMessageBox::Notify);
        // Leaves before name.written(), so a failed write is not counted and appears neither among
        // the recent captures nor in a notification.
        return;
    }
    // The count went into the name, numbered after it or not.
    name.written(name.name());
    // A picture written to a remote location is announced below but does not join the recent
    // captures.
    if (file.isLocalFile()) {
        RecentCaptures::self()->addSaved(file, picture);
    }
    WrittenFileNotification::saved(file, QPixmap::fromImage(picture));
}
