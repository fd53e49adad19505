// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

// File helpers for tests, reading or writing a file in one go and listing a folder, along with a
// red window that shows itself after a delay.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // A short write counts as a failure too. Opening truncates the file, so a failed write does
    // not keep the old contents.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QStringList folderEntries(const QString &folder)
{
    // System makes the list include pipes and sockets on Unix.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

std::unique_ptr<QWidget> redCoverLater(const QRect &rect, int delayMs)
{
    auto cover = std::make_unique<QWidget>(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover->setAutoFillBackground(true);
    cover->setPalette(QPalette(Qt::red));
    cover->setGeometry(rect);
    // The cover is also the timer's context, so destroying it before delayMs has passed cancels
    // the show.
    QTimer::singleShot(delayMs, cover.get(), &QWidget::show);
    return cover;
}
