// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class DirectCapture;

/**
 * The part of the screen the last choice in the overlay took, in device
 * pixels of the desktop, kept in the program's state file: a capture into a
 * file in a process of its own, and the program after a restart, take the
 * same rectangle again.
 */
namespace LastRegion
{
void remember(const QRect &pixels);
std::optional<QRect> rect();

/// The message when there is no region yet (plain text).
QString missingText();

/// The last region cut from a capture of the full screen.
struct Cut {
    QImage picture;
    /// In the overlay's coordinates.
    QPoint topLeft;
    /// Why there is no picture; empty when there is one.
    QString error;
};
Cut cut(DirectCapture *fullScreen);
}
