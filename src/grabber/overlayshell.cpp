// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlayshell.h"

#include "overlayshellintegration.h"

#include <LayerShellQt/Window>

#include <QWindow>
#include <QtPlugin>

// Picks the Wayland shell integration for the process and turns single windows into layer
// surfaces. install() names the integration in an environment variable, which has to happen before
// the application object is made. makeOverlaySurface() loads the integration, then reads the
// shared flag that setLayerShellAvailable() writes, and marks the windows it converts with a
// property that isOverlaySurface() reads back.
Q_IMPORT_PLUGIN(OverlayShellIntegrationPlugin)

namespace
{
bool layerShell = false;
const char *const overlayProperty = "vistrelOverlaySurface";
}

namespace OverlayShell
{
QString integrationKey()
{
    return QStringLiteral("vistrel-overlay-shell");
}

void install()
{
    // A choice made outside stays.
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_SHELL_INTEGRATION")) {
        qputenv("QT_WAYLAND_SHELL_INTEGRATION", integrationKey().toLatin1());
    }
}

bool layerShellAvailable()
{
    return layerShell;
}

void setLayerShellAvailable(bool available)
{
    layerShell = available;
}

bool isOverlaySurface(const QWindow *window)
{
    return window->property(overlayProperty).toBool();
}

bool makeOverlaySurface(QWindow *window)
{
    OverlayShellIntegration::load();
    if (!layerShell) {
        return false;
    }
    // Set only past the check above, so a window that was refused has no such property and
    // isOverlaySurface() reads false for it.
    window->setProperty(overlayProperty, true);
    LayerShellQt::Window *layer = LayerShellQt::Window::get(window);
    layer->setLayer(LayerShellQt::Window::LayerOverlay);
    layer->setAnchors(LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorTop | LayerShellQt::Window::AnchorBottom | LayerShellQt::Window::AnchorLeft
                                                    | LayerShellQt::Window::AnchorRight));
    layer->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityExclusive);
    // Over panels too, moving nothing aside.
    layer->setExclusiveZone(-1);
    layer->setScope(QStringLiteral("vistrel-overlay"));
    layer->setDesiredOutput(window->screen());
    return true;
}
}
