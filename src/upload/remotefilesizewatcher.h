// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class KJob;
class QTimer;
class QWidget;

namespace KIO
{
class StatJob;
}

/**
 * Asks a server, a few times a second on a connection of its own, how large
 * a file it is receiving has grown.
 *
 * An FTP server says nothing while it stores a file, and the transfer's
 * worker counts the bytes the system took from it, which the sockets buffer
 * by the megabyte: what arrived is known only from the server's listing.
 */
class RemoteFileSizeWatcher : public QObject
{
    Q_OBJECT

public:
    /// Questions of the connection go to @p window's answers, which decline them.
    RemoteFileSizeWatcher(const QUrl &file, QWidget *window, QObject *parent);
    ~RemoteFileSizeWatcher() override;

    void start();
    void stop();

Q_SIGNALS:
    /// The server holds @p size bytes of the file.
    void sizeKnown(qint64 size);
    /// The server cannot be asked (it takes no second connection, say).
    void unavailable();

private:
    void ask();
    void answered(KJob *job);

    QUrl file;
    QWidget *window;
    QTimer *timer;
    QPointer<KIO::StatJob> question;
};
