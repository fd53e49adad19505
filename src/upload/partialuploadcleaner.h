// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QWidget;

/**
 * Removes the partial files that failed uploads leave on their servers.
 *
 * A file that cannot be removed because the server cannot be reached (it
 * went down during the transfer) is remembered in the program's state file
 * and removed at the next upload to that server, in this run or a later one.
 */
class PartialUploadCleaner : public QObject
{
    Q_OBJECT

public:
    /// Questions of the deletions go to @p window's answers, which decline them.
    PartialUploadCleaner(QWidget *window, QObject *parent);
    ~PartialUploadCleaner() override;

    /// Removes @p partial now, or once its server can be reached again.
    void remove(const QUrl &partial);
    /// Removes what is left on the server of @p reachable, with its login.
    void removeLeftOn(const QUrl &reachable);

private:
    void deleteFile(const QUrl &partial);
    void finished(const QUrl &partial, int error);
    static QStringList leftFiles();
    static void setLeftFiles(const QStringList &files);

    QPointer<QWidget> window;
};
