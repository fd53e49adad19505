// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QTemporaryDir>

/**
 * The private folder of the files that pictures dragged out of the editor
 * carry: readable by the user only, made at the first drag and removed with
 * everything in it when the program quits.
 *
 * Each file gets a subfolder of its own, so a later drag under the same name
 * never overwrites a file another program may still be reading.
 */
class DragOutFolder : public QObject
{
    Q_OBJECT

public:
    /// The application's folder, removed with the application object.
    static DragOutFolder *instance();

    explicit DragOutFolder(QObject *parent = nullptr);
    ~DragOutFolder() override;

    QString path() const;

    /// Writes @p contents as @p fileName; the file's path, or empty with @p error set.
    QString write(const QByteArray &contents, const QString &fileName, QString *error);

private:
    QTemporaryDir folder;
    int written = 0;
};
