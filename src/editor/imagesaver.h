// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class PictureWriter;

/**
 * The save flow of the Save button: where to (the default folder, the
 * picture's own or one the user picks), the overwrite question, the write
 * and its error message, the remembered folder and the notification.
 */
class ImageSaver : public QObject
{
    Q_OBJECT

public:
    using NameSource = std::function<QString()>;

    /// @p fileName gives the file's name with its extension; @p writer
    /// writes the picture; message boxes are put on @p window.
    ImageSaver(QWidget *window, const NameSource &fileName, PictureWriter *writer);
    ~ImageSaver() override;

    /// The whole save flow: the revision of the picture written, none when
    /// the user cancelled or the file could not be written.
    std::optional<int> saveToChosenLocation();

    /// The folder of the file the picture was opened from, empty for a
    /// capture. Save writes there when it asks for no folder and the folder
    /// is writable, and the folder prompt starts there.
    void setOwnFolder(const QUrl &folder);

Q_SIGNALS:
    /// The save flow wrote @p file.
    void saved(const QUrl &file);

private:
    /// The folder to save into, asked for or from the settings; empty when there is none.
    QUrl chosenDirectory();

    QWidget *window;
    NameSource fileName;
    PictureWriter *writer;
    QUrl ownFolder;
    bool saving = false;
};
