// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

/**
 * A start with --output: captures an area and writes it to a file or to
 * standard output, without the running instance, the tray, the overlay or
 * the editor. It needs no more than the X connection.
 */
namespace CaptureToFile
{
/// Handles the whole command line and ends the process, with status 0 only
/// when the picture was written.
[[noreturn]] void run(int argc, char **argv);
}
