// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"

#include "grabber_debug.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace
{
constexpr int initDelayMs = 50;
}

Grabber::Grabber(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    resetGrabberState();
    setMouseTracking(true);
    resize(0, 0);
}

Grabber::~Grabber() = default;

void Grabber::resetGrabberState()
{
    initializing = false;
}

void Grabber::init()
{
    resetGrabberState();
    initializing = true;

    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen->virtualGeometry();
    desktopPixmap = screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
    grayDesktopPixmap = QPixmap::fromImage(desktopPixmap.toImage().convertToFormat(QImage::Format_Grayscale8));

    resize(desktopPixmap.size() / desktopPixmap.devicePixelRatio());
    move(0, 0);
    setCursor(Qt::CrossCursor);
    show();
    initializing = false;
    grabMouse();
    grabKeyboard();
}

void Grabber::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT quitRequested();
        return;
    }
    event->ignore();
}

void Grabber::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, desktopPixmap);
}

void Grabber::showEvent(QShowEvent *event)
{
    if (!initializing) {
        hide();
        QTimer::singleShot(initDelayMs, this, &Grabber::init);
    }
    QWidget::showEvent(event);
}

void Grabber::hideEvent(QHideEvent *event)
{
    if (!initializing) {
        releaseKeyboard();
        releaseMouse();
    }
    QWidget::hideEvent(event);
}
