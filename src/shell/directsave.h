// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>

class QImage;
class QUrl;

/**
 * A capture saved without the editor, from the overlay: as a PNG named by
 * the file-name pattern, into the default folder. Where no default folder is
 * set the user is asked for one once, and it becomes the default. A file of
 * that name already there is kept: the new one gets a number after its name.
 */
class DirectSave : public QObject
{
    Q_OBJECT

public:
    explicit DirectSave(QObject *parent);

    /// Saves @p picture, a capture of the window titled @p windowTitle (empty for a rectangle).
    void save(const QImage &picture, const QString &windowTitle);

private:
    /// The default folder, asked for when there is none; empty when there is none after all.
    QUrl folder();

    bool saving = false;
};
