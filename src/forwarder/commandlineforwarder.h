// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * Hands a command line to the running instance of the program over the
 * session bus, as a second start of a single-instance application does, but
 * without loading any GUI library.
 */
class CommandLineForwarder
{
public:
    CommandLineForwarder(const QStringList &arguments, const QString &workingDirectory);

    /// The exit status for the command line, the instance's (or 1, said on
    /// the standard error, when it took the command line but never answered);
    /// none when no instance took it: none runs, or it sent it back.
    std::optional<int> forward() const;

private:
    QStringList arguments;
    QString workingDirectory;
};
