// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A pattern whose every pixel is known, repeating every 256 pixels.
QRgb patternAt(int x, int y);
QImage pattern(const QSize &size);

/// A window showing the pattern from its top-left corner.
class PatternWindow : public QWidget
{
public:
    PatternWindow();

    /// Shows the window there and waits until it is painted.
    bool showAt(const QPoint &topLeft);
    /// After @p delayMs the window shows @p color all over instead of the
    /// pattern; an invalid colour brings the pattern back.
    void coverLater(const QColor &color, int delayMs);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor cover;
};
