// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "capturebackend.h"

#include "kwincapturebackend.h"
#include "x11capturebackend.h"

#include <memory>

CaptureBackend::~CaptureBackend() = default;

CaptureBackend *CaptureBackend::instance()
{
    // The program may run on XWayland, whose X root shows none of the
    // Wayland windows: the session decides, not Qt's platform.
    static const std::unique_ptr<CaptureBackend> backend =
        isWaylandSession() ? std::unique_ptr<CaptureBackend>(std::make_unique<KWinCaptureBackend>()) : std::make_unique<X11CaptureBackend>();
    return backend.get();
}

bool CaptureBackend::isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

void CaptureBackend::prepare()
{
}

DirectCapture *CaptureBackend::captureWindowAlone(WId, bool, QObject *)
{
    return nullptr;
}
