// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QSize>

#include <vector>

class QFont;
class QImage;
class QString;

/**
 * The light pixels of a picture: the text of the overlay's boxes on their
 * dark ground, as the screen shows it or as it is expected.
 */
struct LightMask {
    explicit LightMask(const QImage &image);

    /// One line of text, light on black, at the given device pixel ratio.
    static LightMask ofText(const QString &line, const QFont &font, qreal devicePixelRatio);

    bool at(int x, int y) const
    {
        return light[y * size.width() + x];
    }

    /// The fewest pixels in which text differs from this mask wherever it is placed inside it.
    int bestMatch(const LightMask &text) const;

    QSize size;
    std::vector<bool> light;
};
