// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringList>

/**
 * A command line that a start of the program hands to the running instance.
 *
 * The command `vistrel` forwards its whole command line without reading it;
 * what only the starting process can answer (help, version, the about texts,
 * mistakes, captures into files) the instance sends back, and the program is then started for it in that
 * process.
 */
namespace ForwardedCommandLine
{
/// The instance's answer to a command line for the starting process: no exit
/// status a process can have.
constexpr int answerInStartingProcess = -1;

/// Whether the starting process has to answer these arguments (the first one
/// names the program).
bool belongsToStartingProcess(const QStringList &arguments);
}
