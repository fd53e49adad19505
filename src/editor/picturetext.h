// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>

class SnapshotCanvas;

/// The part of the editor's picture whose text Copy Text reads.
namespace PictureText
{
/// The picture without annotations, cut to the area of the selected boxes
/// where any is selected; null when the canvas has no picture.
QImage pictureToRead(const SnapshotCanvas *canvas);
}
