// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QRect>
#include <QString>
#include <QVector>

/// One monitor of the desktop.
struct Monitor {
    /// The window system's name for it, as a capture of one monitor asks for it.
    QString name;
    /// Where the window system places it, in the coordinates windows are placed in.
    QRect geometry;
    /// Its part of a picture of the whole desktop, in device pixels.
    QRect deviceRect;
    /// Device pixels per unit of geometry.
    qreal scale = 1.0;
};

using MonitorList = QVector<Monitor>;
