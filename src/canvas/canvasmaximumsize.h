// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QRectF>
#include <QSize>

// Largest useful size of a view on sceneRect: the scene with the frame, never
// below the minimum size, plus room for each scroll bar that is shown.
QSize canvasMaximumSize(const QRectF &sceneRect,
                        int frameWidth,
                        const QSize &minimumSize,
                        int scrollBarExtent,
                        bool verticalScrollBarVisible,
                        bool horizontalScrollBarVisible);
