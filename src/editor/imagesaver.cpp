// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagesaver.h"

#include "editor_debug.h"
#include "editornotification.h"
#include "picturewriter.h"
#include "saveimagedirselectdialog.h"
#include "savelocation.h"
#include "settings.h"

#include <KIO/StatJob>
#include <KJobWidgets>
#include <KLocalizedString>
#include <KMessageBox>

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

using namespace SaveLocation;

namespace
{
/// An error text for the "Reason: <b>%1</b>." line of a message box.
QString reasonText(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    return reason.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}
}

ImageSaver::ImageSaver(QWidget *window, const NameSource &fileName, PictureWriter *writer)
    : QObject(window)
    , window(window)
    , fileName(fileName)
    , writer(writer)
{
}

ImageSaver::~ImageSaver() = default;

void ImageSaver::setOwnFolder(const QUrl &folder)
{
    ownFolder = folder;
}

std::optional<int> ImageSaver::saveToChosenLocation()
{
    // The prompts and remote transfers below run nested event loops.
    if (saving) {
        return std::nullopt;
    }
    const QScopedValueRollback<bool> savingGuard(saving, true);
    const QUrl directory = chosenDirectory();
    if (directory.isEmpty()) {
        return std::nullopt;
    }

    const QString name = fileName();
    const QUrl fileUrl = fileInDirectory(directory, name);

    bool exists = false;
    if (fileUrl.isLocalFile()) {
        exists = QFileInfo::exists(fileUrl.toLocalFile());
    } else {
        KIO::StatJob *job = KIO::statDetails(fileUrl, KIO::StatJob::DestinationSide, KIO::StatBasic, KIO::HideProgressInfo);
        KJobWidgets::setWindow(job, window);
        exists = job->exec();
    }
    if (exists) {
        const auto answer = KMessageBox::warningContinueCancel(window,
                                                               i18n("<qt>Do you really want to overwrite <b>%1</b>?</qt>", displayText(fileUrl)),
                                                               i18n("File Exists"),
                                                               KGuiItem(i18n("Overwrite")),
                                                               KStandardGuiItem::cancel(),
                                                               QString(),
                                                               KMessageBox::Notify);
        if (answer != KMessageBox::Continue) {
            return std::nullopt;
        }
    }

    if (!writer->writeFile(fileUrl, PictureWriter::formatOfName(name), window)) {
        qCDebug(VISTREL_EDITOR) << "Saving to" << fileUrl.toDisplayString() << "failed:" << writer->errorString();
        KMessageBox::error(
            window,
            i18n("Vistrel was unable to save the image to<br>%1<br><i>Reason: <b>%2</b>.</i>", displayText(fileUrl), reasonText(writer->errorString())),
            i18n("Unable to Save Image"),
            KMessageBox::Notify);
        return std::nullopt;
    }

    Settings *settings = Settings::self();
    settings->setLastSaveLocationUrl(directory.toString(QUrl::RemovePassword));
    settings->save();
    notifySaved(directory);
    return writer->lastWritten().revision;
}

QUrl ImageSaver::chosenDirectory()
{
    Settings *settings = Settings::self();
    // An opened file is saved beside itself, under its own name, unless its folder takes no files.
    const bool ownFolderWritable = ownFolder.isLocalFile() && QFileInfo(ownFolder.toLocalFile()).isWritable();
    if (settings->dontAskSaveLocation() && ownFolderWritable) {
        return ownFolder;
    }
    if (settings->dontAskSaveLocation()) {
        const QString location = settings->defaultSaveLocationUrl();
        const QUrl directory = urlFromSetting(location);
        // A path that is not absolute (~/shots) names no folder: the file
        // would land relative to wherever the program was started, or fail in
        // the network layer with a malformed address.
        const bool relative = directory.isValid() && (directory.isRelative() || (directory.isLocalFile() && !QDir::isAbsolutePath(directory.toLocalFile())));
        if (!directory.isValid() || relative) {
            const QString reason =
                relative ? i18n("The default folder setting is not a valid folder: it must be an absolute path or a URL") : directory.errorString();
            const QString message = directory.isEmpty()
                ? i18n("No location has been choosen, check your settings.")
                : i18n("Choosen location is invalid: <br>%1<br><i>Reason: <b>%2</b>.</i>", location.toHtmlEscaped(), reasonText(reason));
            KMessageBox::error(window, message, i18n("Invalid location"), KMessageBox::Notify);
            return QUrl();
        }
        return directory;
    }
    QString start = ownFolder.isEmpty() ? settings->lastSaveLocationUrl() : ownFolder.toString();
    if (start.isEmpty()) {
        start = QDir::homePath();
    }
    return SaveImageDirSelectDialog::selectDirectory(urlFromSetting(start), false, window, QString());
}

void ImageSaver::notifySaved(const QUrl &directory)
{
    EditorNotification::send(window, QStringLiteral("imagesaved"), savedNotificationText(directory), writer->lastWritten().pixmap);
}
