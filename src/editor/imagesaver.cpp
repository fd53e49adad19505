// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "imagesaver.h"

#include "editor_debug.h"
#include "picturefile.h"
#include "picturewriter.h"
#include "recentcaptures.h"
#include "saveimagedirselectdialog.h"
#include "savelocation.h"
#include "settings.h"
#include "writtenfilenotification.h"

#include <KLocalizedString>
#include <KMessageBox>

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

using namespace SaveLocation;

// Runs one save from start to finish: settle on a folder, build the file's address from it and the
// current name, confirm an overwrite, write, then remember the folder and announce the file. Each
// step that fails or is cancelled ends the run with no revision, before any setting is changed
// here or the saved signal is sent. The saving flag spans the whole run, since the prompts let
// other events in.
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
    // Cleared again on every return path below, so a cancelled or failed save does not block the
    // next one.
    const QScopedValueRollback<bool> savingGuard(saving, true);
    const QUrl directory = chosenDirectory();
    if (directory.isEmpty()) {
        return std::nullopt;
    }

    // Asked for only after the folder prompt has closed, so the file gets the name as it stands
    // then.
    const QString name = fileName();
    const QUrl fileUrl = fileInDirectory(directory, name);

    if (PictureFile::exists(fileUrl, window)) {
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
        KMessageBox::error(window, unableToSaveText(fileUrl, writer->errorString()), i18n("Unable to Save Image"), KMessageBox::Notify);
        return std::nullopt;
    }

    Settings *settings = Settings::self();
    // The password is stripped because this address goes into the settings. The folder prompt
    // starts here next time, unless the picture has a folder of its own.
    settings->setLastSaveLocationUrl(directory.toString(QUrl::RemovePassword));
    settings->save();
    const QPixmap picture = writer->lastWritten().pixmap;
    if (fileUrl.isLocalFile()) {
        RecentCaptures::self()->addSaved(fileUrl, picture.toImage());
    }
    WrittenFileNotification::saved(fileUrl, picture);
    Q_EMIT saved(fileUrl);
    return writer->lastWritten().revision;
}

QUrl ImageSaver::chosenDirectory()
{
    Settings *settings = Settings::self();
    // An opened file is saved beside itself, under its own name, unless its folder takes no files.
    const bool ownFolderWritable = ownFolder.isLocalFile() && QFileInfo(ownFolder.toLocalFile()).isWritable();
    // A remote or write-protected folder of the picture's own falls through to the default folder
    // instead.
    if (settings->dontAskSaveLocation() && ownFolderWritable) {
        return ownFolder;
    }
    if (settings->dontAskSaveLocation()) {
        QString problem;
        const QUrl directory = defaultFolder(settings->defaultSaveLocationUrl(), &problem);
        if (!directory.isValid()) {
            KMessageBox::error(window, problem, i18n("Invalid location"), KMessageBox::Notify);
        }
        return directory;
    }
    QString start = ownFolder.isEmpty() ? settings->lastSaveLocationUrl() : ownFolder.toString();
    if (start.isEmpty()) {
        start = QDir::homePath();
    }
    // False lets remote folders be chosen too, and the null caption keeps the dialog's own title.
    // Ticking its check box turns on the setting tested above, so later saves skip this prompt.
    return SaveImageDirSelectDialog::selectDirectory(urlFromSetting(start), false, window, QString());
}
