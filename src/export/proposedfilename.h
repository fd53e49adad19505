// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/**
 * The name the file-name pattern proposes for a new capture, with the count
 * it took. The count is the one after the last that a written file used,
 * kept in the program's state file: a name proposed and never written
 * leaves it to the next capture.
 */
class ProposedFileName
{
public:
    /// No name.
    ProposedFileName() = default;
    /// The name @p pattern gives at @p when for a capture of the window titled @p windowTitle.
    static ProposedFileName make(const QString &pattern, const QString &windowTitle, const QDateTime &when = QDateTime::currentDateTime());

    QString name() const;
    /// A file was written under @p writtenName (without its extension): the
    /// count moves on when that is this name and the name holds the count.
    void written(const QString &writtenName) const;

    /// The count the next name gets.
    static int nextCount();

private:
    QString proposed;
    std::optional<int> count;
};
