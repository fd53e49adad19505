// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QDateTime;

/// File names proposed for and derived from the editor's name line.
namespace ImageFileName
{
/// "screen_" followed by the time stamp of @p when, e.g. "screen_20260102-030405".
QString screenFilename(const QDateTime &when);

/// @p name without blanks around it and with every character that cannot
/// stand in a plain file name (path separators, wildcards, the extension
/// dot, control characters and line breaks) replaced by '_'. Empty for a
/// name of blanks only.
QString sanitized(const QString &name);

/// The editor's format ("png" or "jpg") a file's suffix stands for, whatever
/// its case ("JPG", "jpeg"); empty for any other suffix.
QString formatOfSuffix(const QString &suffix);
}
