// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "qtwaylandclientprivate.h"

#include <memory>

/**
 * Qt's Wayland platform gives every window of a program the same shell:
 * with LayerShellQt's, every window would be a layer surface, the editor
 * too. This one makes the overlay's surfaces layer surfaces and every other
 * window the xdg-shell window it is by default, each through Qt's own
 * integration of that shell.
 */
class OverlayShellIntegration : public QtWaylandClient::QWaylandShellIntegration
{
public:
    /// Has Qt's Wayland platform load its shell integration now, which it
    /// does otherwise when the first window is shown: whether there is a
    /// layer shell is known only then.
    static void load();

    bool initialize(QtWaylandClient::QWaylandDisplay *display) override;
    QtWaylandClient::QWaylandShellSurface *createShellSurface(QtWaylandClient::QWaylandWindow *window) override;
    void handleKeyboardFocusChanged(QtWaylandClient::QWaylandWindow *newFocus, QtWaylandClient::QWaylandWindow *oldFocus) override;
    void *nativeResourceForWindow(const QByteArray &resource, QWindow *window) override;

private:
    QtWaylandClient::QWaylandShellIntegration *integrationFor(QWindow *window) const;

    std::unique_ptr<QtWaylandClient::QWaylandShellIntegration> windows;
    // Null where the compositor offers no layer shell.
    std::unique_ptr<QtWaylandClient::QWaylandShellIntegration> overlays;
};

class OverlayShellIntegrationPlugin : public QtWaylandClient::QWaylandShellIntegrationPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandShellIntegrationFactoryInterface_iid FILE "overlayshell.json")

public:
    QtWaylandClient::QWaylandShellIntegration *create(const QString &key, const QStringList &paramList) override;
};
