// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "windowfit.h"

#include <algorithm>

namespace WindowFit
{
// Fits a framed window into the screen's available area, first its size, then its place. The
// minimum is applied last, so it wins over the room there is.
QSize size(const QSize &wanted, const QSize &minimum, const QMargins &frame, const QRect &available)
{
    const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    return wanted.boundedTo(room).expandedTo(minimum);
}

QPoint position(const QPoint &frameTopLeft, const QSize &frameSize, const QRect &available)
{
    // Width 1000 from 0 and a frame of 1200 give -200, raised to 0: std::clamp needs its bounds in
    // order.
    const int right = std::max(available.left(), available.left() + available.width() - frameSize.width());
    const int bottom = std::max(available.top(), available.top() + available.height() - frameSize.height());
    return QPoint(std::clamp(frameTopLeft.x(), available.left(), right), std::clamp(frameTopLeft.y(), available.top(), bottom));
}
}
