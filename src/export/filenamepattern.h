// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

/**
 * The file names a pattern gives: its text with placeholders for the parts
 * of the date and time (%Y, %y, %m, %d, %H, %M, %S), a counter (%n, or %3n
 * for at least three digits) and the title of the window picked (%t).
 */
namespace FileNamePattern
{
/// The pattern of the names that captures had before names had a pattern:
/// "screen_" and the date and time, as in screen_20260102-030405.
QString defaultPattern();

/// What the placeholders stand for.
struct Values {
    QDateTime when;
    int counter = 1;
    /// Empty for a capture of no window in particular.
    QString windowTitle;
};

/// The name @p pattern gives for @p values, cleaned as ImageFileName::sanitized():
/// what no file name may hold is replaced. A pattern that gives no name
/// gives the default pattern's.
QString expand(const QString &pattern, const Values &values);

/// Whether @p pattern holds the counter.
bool usesCounter(const QString &pattern);
}
