// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "overlaysurface.h"

#include "overlayshell.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

// Shows one monitor's part of a larger overlay and stands between that monitor and the overlay
// widget. Painting comes in through a callback that draws in overlay coordinates, with shift
// converting between those and the surface's own. Input goes out: mouse events are shifted and
// sent to the overlay widget, key events are sent on as they are. showOverlay() arms
// firstPaintPending, and the next paint turns it into one firstPainted().
OverlaySurface::OverlaySurface(QScreen *screen, const QPoint &offset, Painting painting, QWidget *overlay)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , screenShown(screen)
    , shift(offset)
    , painting(std::move(painting))
    , overlay(overlay)
{
    // Not the name of any other window, so that the window list can leave it out.
    setWindowTitle(QStringLiteral("Vistrel overlay"));
    setMouseTracking(true);
    // Qt erases nothing before a paint, so the painting callback has to cover every pixel of the
    // region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(screen->geometry());
    // windowHandle() is null until the native window exists, and makeOverlaySurface() wants that
    // window before it is shown.
    create();
    windowHandle()->setScreen(screen);
    if (!OverlayShell::makeOverlaySurface(windowHandle())) {
        setWindowState(Qt::WindowFullScreen);
    }
}

QScreen *OverlaySurface::monitor() const
{
    return screenShown;
}

QPoint OverlaySurface::offset() const
{
    return shift;
}

void OverlaySurface::showOverlay()
{
    firstPaintPending = true;
    keepPaintMemory();
    if (OverlayShell::isOverlaySurface(windowHandle())) {
        show();
    } else {
        showFullScreen();
    }
    raise();
    activateWindow();
}

void OverlaySurface::updateOverlay(const QRegion &region)
{
    // With an offset of (1920, 0), overlay columns 1900 to 1999 become -20 to 79 here, and the
    // clip leaves 0 to 79.
    const QRegion here = region.translated(-shift).intersected(rect());
    if (!here.isEmpty()) {
        update(here);
    }
}

void OverlaySurface::keepPaintMemory()
{
    QBackingStore *store = backingStore();
    if (store && store->size() != size()) {
        store->resize(size());
    }
}

void OverlaySurface::releasePaintMemory()
{
    QBackingStore *store = backingStore();
    // A visible surface keeps its memory, as it is still painted from it. After a release,
    // showOverlay() restores the full size through keepPaintMemory().
    if (!isVisible() && store && store->size() != QSize(1, 1)) {
        store->resize(QSize(1, 1));
    }
}

bool OverlaySurface::event(QEvent *event)
{
    // As the overlay's own window: activation changes nothing it paints.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        return true;
    }
    return QWidget::event(event);
}

void OverlaySurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(-shift);
    painting(&painter, event->region().translated(shift));
    if (firstPaintPending) {
        // Cleared before the signal goes out, so that a repaint set off by a slot cannot emit it
        // twice.
        firstPaintPending = false;
        // A first paint of the whole surface makes an update still queued for it redundant. After
        // a partial paint the queued one stays, as it may hold the rest.
        if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
            QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
        }
        Q_EMIT firstPainted();
    }
}

void OverlaySurface::forward(QMouseEvent *event)
{
    if (!overlay) {
        return;
    }
    // On a surface at (1920, 0), a press at (10, 20) reaches the overlay as (1930, 20); the screen
    // position needs no shift.
    const QPointF by(shift);
    // A drag that leaves the monitor stays with the surface it began on, at
    // positions beyond its edges: in the overlay, on the next monitor.
    QMouseEvent moved(event->type(),
                      event->localPos() + by,
                      event->windowPos() + by,
                      event->screenPos(),
                      event->button(),
                      event->buttons(),
                      event->modifiers(),
                      event->source());
    QCoreApplication::sendEvent(overlay, &moved);
    // The overlay accepts or ignores the copy, so the result is carried back to the event Qt is
    // delivering.
    event->setAccepted(moved.isAccepted());
}

void OverlaySurface::mousePressEvent(QMouseEvent *event)
{
    forward(event);
}

void OverlaySurface::mouseReleaseEvent(QMouseEvent *event)
{
    forward(event);
}

void OverlaySurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    forward(event);
}

void OverlaySurface::mouseMoveEvent(QMouseEvent *event)
{
    forward(event);
}

void OverlaySurface::keyPressEvent(QKeyEvent *event)
{
    if (overlay) {
        QCoreApplication::sendEvent(overlay, event);
    }
}

void OverlaySurface::keyReleaseEvent(QKeyEvent *event)
{
    if (overlay) {
        QCoreApplication::sendEvent(overlay, event);
    }
}

void OverlaySurface::enterEvent(QEvent *event)
{
    // Where the pointer is when the surface comes up under it: a Wayland
    // client learns of the pointer only over its own surfaces.
    const auto *enter = static_cast<QEnterEvent *>(event);
    QMouseEvent move(QEvent::MouseMove, enter->localPos(), enter->windowPos(), enter->screenPos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    forward(&move);
    QWidget::enterEvent(event);
}

void OverlaySurface::hideEvent(QHideEvent *event)
{
    firstPaintPending = false;
    QWidget::hideEvent(event);
}
