// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pinnedpicture.h"

#include "kwinkeepabove.h"
#include "pictureclipboard.h"

#include <KLocalizedString>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace
{
constexpr qreal zoomFactor = 1.25;
constexpr int fewestZoomSteps = -10;
constexpr int mostZoomSteps = 10;
// Tenths of opacity: at most down to a fifth.
constexpr int mostOpacitySteps = 8;
// A wheel's notch, in eighths of a degree.
constexpr int notch = 120;

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int pins = 0;
}

PinnedPicture *PinnedPicture::pin(const QImage &picture, const QPoint &topLeft)
{
    auto pinned = new PinnedPicture(picture);
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen ? screen->availableGeometry() : QRect(topLeft, pinned->size());
    // As near as keeps the picture on the screen, where it fits.
    const int x = std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - pinned->width()));
    const int y = std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - pinned->height()));
    pinned->move(x, y);
    pinned->show();
    pinned->raise();
    pinned->activateWindow();
    return pinned;
}

PinnedPicture::PinnedPicture(const QImage &picture, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , shown(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Apart from the other pins, for the window manager and a screen reader.
    setWindowTitle(i18nc("@title:window", "Pinned Picture %1", ++pins));
    setToolTip(i18n("Wheel: zoom; Ctrl+wheel: translucency; Ctrl+C: copy; Esc or double click: close"));
    setCursor(Qt::OpenHandCursor);
    resize(shownSize());
}

QImage PinnedPicture::picture() const
{
    return shown;
}

qreal PinnedPicture::zoom() const
{
    return std::pow(zoomFactor, zoomStep);
}

QSize PinnedPicture::shownSize() const
{
    // Device pixels: at zoom 1 each pixel of the picture is one of the screen.
    const QSizeF pixels = QSizeF(shown.size()) * zoom() / devicePixelRatioF();
    return QSize(std::max(1, qRound(pixels.width())), std::max(1, qRound(pixels.height())));
}

void PinnedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (zoomStep != 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(rect(), shown);
}

void PinnedPicture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The size in overlay pixels is known once the window is on its screen.
    resize(shownSize());
    if (onWayland() && !keptAbove) {
        keptAbove = true;
        KWinKeepAbove::keepAbove(this);
    }
}

void PinnedPicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // On Wayland only the compositor places windows.
    if (onWayland() && windowHandle() && windowHandle()->startSystemMove()) {
        return;
    }
    dragging = true;
    dragOffset = pos() - event->globalPos();
    setCursor(Qt::ClosedHandCursor);
}

void PinnedPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging) {
        move(event->globalPos() + dragOffset);
    }
}

void PinnedPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && dragging) {
        dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
}

void PinnedPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        close();
    }
}

void PinnedPicture::wheelEvent(QWheelEvent *event)
{
    wheelRest += event->angleDelta().y();
    const int steps = wheelRest / notch;
    wheelRest -= steps * notch;
    if (steps == 0) {
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Up makes it more opaque, down more translucent.
        setOpacityStep(opacityStep - steps);
    } else {
        setZoomStep(zoomStep + steps);
    }
}

void PinnedPicture::setZoomStep(int step)
{
    zoomStep = std::clamp(step, fewestZoomSteps, mostZoomSteps);
    resize(shownSize());
    update();
}

void PinnedPicture::setOpacityStep(int step)
{
    opacityStep = std::clamp(step, 0, mostOpacitySteps);
    setWindowOpacity(1.0 - opacityStep / 10.0);
}

void PinnedPicture::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        PictureClipboard::copy(shown);
        return;
    }
    QWidget::keyPressEvent(event);
}
