// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "ellipsegraphicsitem.h"

#include <QGraphicsScene>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

/// The benchmarks' picture: a 3840×2160 capture and the annotations drawn on it.
namespace AnnotatedCapture
{
// Builds the same input on each run from fixed arithmetic: desktopLikePicture() paints the
// picture, and annotate() adds items to a scene without touching the picture's pixels.
inline const QSize captureSize(3840, 2160);
constexpr int itemCount = 50;

/// Something like a desktop: gradients, panels and lines of text.
inline QImage desktopLikePicture()
{
    QImage image(captureSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, captureSize.width(), captureSize.height());
    background.setColorAt(0, QColor(30, 60, 110));
    background.setColorAt(1, QColor(120, 160, 200));
    // QImage does not initialise its pixels, so this fill has to cover the whole image before
    // anything else is drawn.
    painter.fillRect(image.rect(), background);
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows; the last panel starts at (2870, 1470) and ends at (3730,
        // 2090), inside the image.
        const QRect panel(80 + (i % 4) * 930, 90 + (i / 4) * 690, 860, 620);
        painter.fillRect(panel, QColor(245, 245, 245));
        painter.fillRect(panel.adjusted(0, 0, 0, -590), QColor(60, 90, 140));
        painter.setPen(Qt::black);
        for (int line = 0; line < 24; ++line) {
            painter.drawText(panel.left() + 20, panel.top() + 60 + line * 22, QStringLiteral("Line %1 of a window with some text in it, 0123456789").arg(line));
        }
    }
    return image;
}

/// Boxes, ellipses and arrows spread over the picture.
inline void annotate(QGraphicsScene *scene)
{
    for (int i = 0; i < itemCount; ++i) {
        VistrelGraphicsItem *item = nullptr;
        switch (i % 3) {
        case 0:
            item = new BoxGraphicsItem;
            break;
        case 1:
            item = new EllipseGraphicsItem;
            break;
        default:
            item = new ArrowGraphicsItem;
            break;
        }
        // The factors scatter the start points without randomness. Every shape's corners stay
        // inside the picture: item 47 reaches furthest right, to x 3822, and item 29 furthest
        // down, to y 2147.
        const QPointF from(100 + (i * 73) % 3500, 100 + (i * 131) % 1900);
        item->createShape(from, from + QPointF(150 + i * 3, 90 + i * 2));
        item->setZValue(i);
        // The scene takes ownership of the item.
        scene->addItem(item);
    }
}
}
