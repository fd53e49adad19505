// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QPixmap>

/**
 * Pictures of the whole X screen, every monitor included, in device pixels.
 */
namespace DesktopGrab
{
// Sets up the shared memory a grab of the current screen size reads into, so
// that the first grab does not pay for it.
void prepare();

// The root window read through the X shared-memory extension; a null image
// when the extension, the connection or the visual does not allow it.
QImage grabRootWindowShm();

// The root window through Qt's own screen grab, over the virtual desktop.
QPixmap grabRootWindowQt();

// The fast grab with Qt's grab as the fallback; the picture's device pixel
// ratio is the screen's.
QPixmap grabDesktop();
}
