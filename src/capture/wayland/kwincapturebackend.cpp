// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwincapturebackend.h"

QString KWinCaptureBackend::unavailableReason()
{
    return QStringLiteral("todo");
}
MonitorList KWinCaptureBackend::monitors()
{
    return {};
}
DirectCapture *KWinCaptureBackend::capture(CaptureArea, QObject *)
{
    return nullptr;
}
DirectCapture *KWinCaptureBackend::captureDesktop(QObject *)
{
    return nullptr;
}
QImage KWinCaptureBackend::cut(const QPixmap &, const QRect &)
{
    return {};
}
QImage KWinCaptureBackend::screenPixels(const QRect &)
{
    return {};
}
bool KWinCaptureBackend::compositorShowsChangesLater()
{
    return true;
}
HiddenWindowWait *KWinCaptureBackend::hiddenWindowWait(QObject *)
{
    return nullptr;
}
WindowList KWinCaptureBackend::pickableWindows()
{
    return {};
}
bool KWinCaptureBackend::windowExists(WId)
{
    return false;
}
void KWinCaptureBackend::raiseWindow(WId)
{
}
QPixmap KWinCaptureBackend::windowIcon(WId, int)
{
    return {};
}
