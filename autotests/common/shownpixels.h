// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QScreen>
#include <QTest>

#include <cstdlib>

/// What the X server shows, read back from the screen.
namespace ShownPixels
{
/// The screen's pixels where @p view shows @p area of its scene, at one pixel of the screen per unit.
inline QImage areaOnScreen(QGraphicsView *view, const QRectF &area)
{
    QCoreApplication::processEvents();
    const QRect sceneRect = area.toAlignedRect();
    const QPoint origin = view->viewport()->mapToGlobal(view->mapFromScene(sceneRect.topLeft()));
    return view->screen()->grabWindow(0, origin.x(), origin.y(), sceneRect.width(), sceneRect.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

/// The screen's pixels where @p view shows its scene rectangle.
inline QImage sceneOnScreen(QGraphicsView *view)
{
    return areaOnScreen(view, view->sceneRect());
}

/// The pixels @p view paints where it shows its scene rectangle, as the screen shows them once it has caught up.
inline QImage scenePainted(QGraphicsView *view)
{
    QCoreApplication::processEvents();
    const QRect sceneRect = view->sceneRect().toAlignedRect();
    const QRect painted(view->mapFromScene(sceneRect.topLeft()), sceneRect.size());
    return view->viewport()->grab(painted).toImage().convertToFormat(QImage::Format_RGB32);
}

/// The screen's pixels of the whole viewport of @p view, the grey around the scene too.
inline QImage viewportOnScreen(QGraphicsView *view)
{
    QCoreApplication::processEvents();
    QWidget *viewport = view->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    return view->screen()->grabWindow(0, origin.x(), origin.y(), viewport->width(), viewport->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

/// The first pixel where @p shown and @p expected differ by more than @p tolerance in a channel, as text; empty when none does.
inline QString firstDifference(const QImage &shown, const QImage &expected, int tolerance = 0)
{
    if (shown.size() != expected.size()) {
        return QStringLiteral("size %1 x %2 instead of %3 x %4").arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height());
    }
    const QImage wanted = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = wanted.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance || std::abs(qBlue(a) - qBlue(b)) > tolerance) {
                return QStringLiteral("at %1, %2: %3 instead of %4").arg(x).arg(y).arg(QColor(shown.pixel(x, y)).name(), QColor(wanted.pixel(x, y)).name());
            }
        }
    }
    return QString();
}

/// Waits until the screen shows @p expected where @p view shows @p area of its scene; the last difference otherwise.
inline QString waitForArea(QGraphicsView *view, const QRectF &area, const QImage &expected)
{
    QString difference;
    const bool shown = QTest::qWaitFor(
        [&] {
            difference = firstDifference(areaOnScreen(view, area), expected);
            return difference.isEmpty();
        },
        3000);
    return shown ? QString() : difference;
}

/// Waits until the screen shows @p expected where @p view shows its scene; the last difference otherwise.
inline QString waitForScene(QGraphicsView *view, const QImage &expected)
{
    return waitForArea(view, view->sceneRect(), expected);
}
}
