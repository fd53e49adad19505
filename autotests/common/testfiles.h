// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

#include <memory>

class QRect;
class QWidget;

/// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &contents);
/// Everything in the folder, hidden files included.
QStringList folderEntries(const QString &folder);

/// A red window without a frame over rect that comes up after delayMs, while
/// something waits for the desktop to change.
std::unique_ptr<QWidget> redCoverLater(const QRect &rect, int delayMs);
