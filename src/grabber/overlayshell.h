// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QWindow;

/**
 * How the overlay's surfaces lie above everything in a Wayland session: as
 * layer surfaces of the layer-shell protocol (the overlay layer, every edge
 * anchored, the keyboard theirs alone) where the compositor offers it,
 * otherwise as full-screen windows. Only the overlay's surfaces take the
 * layer shell; the program's other windows stay ordinary ones.
 */
namespace OverlayShell
{
/// Sets the program's windows up for this before the application object is
/// made; without it the overlay is made of full-screen windows.
void install();

/// Whether the overlay's surfaces are layer surfaces.
bool layerShellAvailable();
/// Makes @p window, not yet shown, a layer surface on its screen above
/// everything, taking the keyboard; false where there is no layer shell.
bool makeOverlaySurface(QWindow *window);
bool isOverlaySurface(const QWindow *window);

/// Qt's name for the shell integration install() chooses.
QString integrationKey();
void setLayerShellAvailable(bool available);
}
