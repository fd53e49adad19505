// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "windowpicking.h"

#include <KWindowInfo>
#include <KWindowSystem>
#include <KX11Extras>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

// A top-level window in one colour, managed by the window manager.
class TestWindow : public QWidget
{
public:
    // The geometry is that of the client area, without the frame. The window stays hidden until
    // showManaged() is called.
    TestWindow(const QColor &color, const QRect &geometry, const QString &title = QStringLiteral("test window"))
        : color(color)
    {
        setWindowTitle(title);
        setGeometry(geometry);
    }

    // Shows the window and waits until the window manager has framed it.
    bool showManaged()
    {
        show();
        if (!QTest::qWaitForWindowExposed(this)) {
            return false;
        }
        return waitForFrame();
    }

    // Polls for about two seconds. A window without a frame has equal frame and client geometry,
    // so it runs into the timeout and gives false.
    bool waitForFrame()
    {
        for (int i = 0; i < 100; ++i) {
            const KWindowInfo info(winId(), NET::WMFrameExtents | NET::WMGeometry);
            // All three must hold: the window manager lists the window, its properties could be
            // read, and the frame adds something to the client area.
            if (KX11Extras::stackingOrder().contains(winId()) && info.valid() && info.frameGeometry() != info.geometry()) {
                QTest::qWait(50);
                return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    // Raises the window and waits until it is the top-most one and repainted.
    bool raiseOnTop()
    {
        KX11Extras::forceActiveWindow(winId());
        KWindowSystem::raiseWindow(winId());
        const bool onTop = QTest::qWaitFor([this] {
            // On an empty list the index is -1, for which value() gives 0, and that matches no
            // window's id.
            return KX11Extras::stackingOrder().value(KX11Extras::stackingOrder().size() - 1) == winId();
        });
        QTest::qWait(100);
        if (!onTop) {
            qWarning() << "stacking" << KX11Extras::stackingOrder() << "me" << winId();
        }
        return onTop;
    }

    KWindowInfo info() const
    {
        // Read anew on each call, so a caller can poll it until a request to the window manager
        // has taken effect.
        return KWindowInfo(winId(), WindowPicking::windowProperties());
    }

    // In device pixels, as the window system gives them.
    QRect clientRect() const
    {
        return info().geometry();
    }

    QRect frameRect() const
    {
        return info().frameGeometry();
    }

    QColor color;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), color);
    }
};

// Input as the window system delivers it to the widget.
namespace Input
{
// sendEvent() delivers at once, so the widget has handled the event when this returns.
inline void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void move(QWidget *w, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    // A move has no button of its own; the ones held down go into buttons.
    send(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

inline void press(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void release(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons are those still held after the event, hence none.
    send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void click(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    press(w, pos, button);
    release(w, pos, button);
}

inline void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    move(w, from);
    press(w, from);
    // The halfway point makes the drag more than one jump: from (0, 0) to (100, 60) it passes (50,
    // 30).
    move(w, (from + to) / 2, Qt::LeftButton);
    move(w, to, Qt::LeftButton);
    release(w, to);
}
}
