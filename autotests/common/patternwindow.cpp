// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "patternwindow.h"

#include <QPainter>
#include <QTest>
#include <QTimer>

// Computes a picture whose pixels follow from their position alone and paints it in a widget until
// a cover colour replaces it. coverLater() stores the colour when its timer fires and asks for a
// repaint; paintEvent() then chooses by whether that colour is valid.
QRgb patternAt(int x, int y)
{
    // At 100, 60 this gives red 44, green 44 and blue 220.
    return qRgb((x * 3) % 256, (y * 5) % 256, (x + 2 * y) % 256);
}

QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, patternAt(x, y));
        }
    }
    return image;
}

PatternWindow::PatternWindow()
{
    // Qt clears no background with this attribute, so paintEvent() has to fill the whole widget in
    // both its cases.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(520, 400);
}

bool PatternWindow::showAt(const QPoint &topLeft)
{
    move(topLeft);
    show();
    if (!QTest::qWaitForWindowExposed(this)) {
        return false;
    }
    QTest::qWait(200);
    return true;
}

void PatternWindow::coverLater(const QColor &color, int delayMs)
{
    // With this as the context, the timer does nothing once the window is destroyed.
    QTimer::singleShot(delayMs, this, [this, color] {
        cover = color;
        update();
    });
}

void PatternWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (cover.isValid()) {
        painter.fillRect(rect(), cover);
        return;
    }
    painter.drawImage(0, 0, pattern(size()));
}
