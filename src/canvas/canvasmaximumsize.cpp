// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvasmaximumsize.h"

#include <QtGlobal>

// Computes a view's size limit from plain values, without needing a widget.
QSize canvasMaximumSize(const QRectF &sceneRect,
                        int frameWidth,
                        const QSize &minimumSize,
                        int scrollBarExtent,
                        bool verticalScrollBarVisible,
                        bool horizontalScrollBarVisible)
{
    int maxWidth = static_cast<int>(sceneRect.width() + 2 * frameWidth);
    int maxHeight = static_cast<int>(sceneRect.height() + 2 * frameWidth);
    // The minimum applies before the scroll bars, whose room is added on top.
    maxWidth = qMax(maxWidth, minimumSize.width());
    maxHeight = qMax(maxHeight, minimumSize.height());
    if (verticalScrollBarVisible) {
        // A vertical bar takes width: scene 800, frame 1, extent 16 give 802 + 18 = 820.
        maxWidth += scrollBarExtent + 2 * frameWidth;
    }
    if (horizontalScrollBarVisible) {
        maxHeight += scrollBarExtent + 2 * frameWidth;
    }
    return QSize(maxWidth, maxHeight);
}
