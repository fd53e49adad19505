// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

/// A file a capture was saved or uploaded as.
struct RecentCapture {
    enum class Kind { Saved, Uploaded };

    Kind kind = Kind::Saved;
    /// A local file; for an upload, the file on the server, without a password.
    QUrl file;
    /// Of an upload: what Copy Link copies.
    QString link;
    /// Small enough for a menu entry.
    QImage thumbnail;

    QString name() const;
};

/**
 * The last files saved or uploaded, newest first, kept in the program's
 * state file across runs. A saved file that has gone since is dropped when
 * the list is read. No password is ever kept.
 */
class RecentCaptures : public QObject
{
    Q_OBJECT

public:
    static constexpr int kept = 10;
    /// The largest side of a thumbnail, in pixels.
    static constexpr int thumbnailSize = 64;

    static RecentCaptures *self();

    /// The captures, newest first, those saved and gone since left out (and forgotten).
    QList<RecentCapture> entries();

    void addSaved(const QUrl &file, const QImage &picture);
    void addUploaded(const QUrl &file, const QString &link, const QImage &picture);

Q_SIGNALS:
    void changed();

private:
    explicit RecentCaptures(QObject *parent);
    void add(RecentCapture capture, const QImage &picture);
    QList<RecentCapture> read() const;
    void write(const QList<RecentCapture> &captures);
};
