// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlayshellintegration.h"

#include "grabber_debug.h"
#include "overlayshell.h"

using namespace QtWaylandClient;

// Routes each Wayland window to one of two shell integrations held side by side. The plugin's
// create() returns the router, initialize() fills both members, and integrationFor() then picks
// between them for shell surfaces and native resources. A successful initialize() has to come
// first, since windows is dereferenced without a check.
void OverlayShellIntegration::load()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // The call matters for its side effect, so the result is dropped; the cast relies on the
        // platform name tested above.
        static_cast<QWaylandIntegration *>(QGuiApplicationPrivate::platformIntegration())->shellIntegration();
    }
}

bool OverlayShellIntegration::initialize(QWaylandDisplay *display)
{
    QWaylandShellIntegration::initialize(display);
    windows.reset(QWaylandShellIntegrationFactory::create(QStringLiteral("xdg-shell"), display));
    if (!windows) {
        qCWarning(VISTREL_GRABBER) << "Qt's xdg-shell integration cannot be loaded";
        return false;
    }
    // Null when the plugin is missing or the compositor lacks the protocol.
    overlays.reset(QWaylandShellIntegrationFactory::create(QStringLiteral("layer-shell"), display));
    OverlayShell::setLayerShellAvailable(bool(overlays));
    if (!overlays) {
        qCInfo(VISTREL_GRABBER) << "No layer shell (LayerShellQt's plugin and the compositor's zwlr_layer_shell_v1): the overlay is a full-screen window";
    }
    // A missing layer shell still counts as success, as only xdg-shell is required.
    return true;
}

QWaylandShellIntegration *OverlayShellIntegration::integrationFor(QWindow *window) const
{
    // A null window, or no layer shell, falls back to xdg-shell, so callers need no null check
    // after initialize() succeeded.
    return overlays && window && OverlayShell::isOverlaySurface(window) ? overlays.get() : windows.get();
}

QWaylandShellSurface *OverlayShellIntegration::createShellSurface(QWaylandWindow *window)
{
    return integrationFor(window->window())->createShellSurface(window);
}

void OverlayShellIntegration::handleKeyboardFocusChanged(QWaylandWindow *newFocus, QWaylandWindow *oldFocus)
{
    windows->handleKeyboardFocusChanged(newFocus, oldFocus);
}

void *OverlayShellIntegration::nativeResourceForWindow(const QByteArray &resource, QWindow *window)
{
    return integrationFor(window)->nativeResourceForWindow(resource, window);
}

QWaylandShellIntegration *OverlayShellIntegrationPlugin::create(const QString &key, const QStringList &)
{
    if (key != OverlayShell::integrationKey()) {
        return nullptr;
    }
    // The platform has chosen: programs this one starts get Qt's default.
    if (qgetenv("QT_WAYLAND_SHELL_INTEGRATION") == OverlayShell::integrationKey().toLatin1()) {
        // Only this integration's own key is removed; a different value stays in the environment
        // for child programs.
        qunsetenv("QT_WAYLAND_SHELL_INTEGRATION");
    }
    return new OverlayShellIntegration;
}
