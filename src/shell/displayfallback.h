// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

/**
 * Lets the application object come up when the X display cannot be opened.
 *
 * Qt aborts when its platform plugin finds no display. Armed, it falls back
 * to its offscreen platform instead, so that help, version and mistakes on
 * the command line are still answered as usual, and a start that needs the
 * display can end with a message naming it. With a display this costs an
 * environment variable and a message handler for the time the application
 * object is made, no X connection of its own.
 */
namespace DisplayFallback
{
/// Before the application object is made; does nothing when another
/// platform than X11 was asked for.
void arm(int argc, char **argv);

/// Right after the application object is made: puts the environment and
/// Qt's messages back as they were, and tells why there is no X display, or
/// nothing when Qt runs on it (or the fallback was not armed).
QString settle();
}
