// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowpicking.h"

#include "capturebackend.h"

namespace WindowPicking
{
// Gets the window list from the capture backend and finds the window under a pixel by walking that
// list from its end.
WindowList pickableWindows()
{
    return CaptureBackend::instance()->pickableWindows();
}

PointedWindow windowAt(const WindowList &windows, const QPoint &pixel, const QRect &bounds)
{
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QRect frame = it->frameRect();
        if (!frame.contains(pixel)) {
            continue;
        }
        const QRect client = it->clientRect();
        const QRect rect = client.contains(pixel) ? client : frame;
        // The pointer refers into windows, so the caller's list must outlive the result unchanged.
        return {&*it, rect.intersected(bounds)};
    }
    return {};
}
}
