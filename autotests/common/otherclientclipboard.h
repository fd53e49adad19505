// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

/// The clipboard as another program reads it (xclip), while this process goes on serving it.
namespace OtherClientClipboard
{
/// The clipboard's data of the type @p target, such as "image/png"; its text without one.
QByteArray read(const QString &target = QString());
}
