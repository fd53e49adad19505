// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later
//
// The least a Qt 5 widget program costs for what the whole-process figures
// time, so that a figure can be read against what the toolkit and the X
// server leave: the same harness drives it as it drives Vistrel.
//
//   qtfloor drag          a screen-sized override-redirect window that paints
//                         a 10 x 10 square under the pointer on each move,
//                         through Qt's backing store (the event and paint path)
//   qtfloor drag-server   the same window drawn by the X server: no backing
//                         store, a selection from the press to the pointer
//                         copied from server pixmaps, its two moving edges, the
//                         cross lines, a magnifier and a size box put or filled
//                         per move (what an overlay drawn there would send)
//   qtfloor editor        a veiled screen-sized picture; Return hides it and
//                         opens a new window painting the cut from 10 % to
//                         90 % of the screen with a margin around it, as the
//                         editor shows a capture; the picture is #1f7a4d
// Any other key quits.
//
// Build: see Makefile (Qt5Widgets, Qt5X11Extras, xcb).

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstring>

namespace
{
const QColor pictureColor(0x1f, 0x7a, 0x4d);

class Overlay : public QWidget
{
public:
    Overlay()
    {
        setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        qApp->quit();
    }
};

class PaintedDrag : public Overlay
{
protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        update(square());
        pointer = event->pos();
        update(square());
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (const QRect &part : event->region()) {
            painter.fillRect(part, part.intersects(square()) ? Qt::red : Qt::gray);
        }
    }

private:
    QRect square() const
    {
        return QRect(pointer - QPoint(5, 5), QSize(10, 10));
    }
    QPoint pointer;
};

class ServerDrag : public Overlay
{
public:
    ServerDrag()
    {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QPaintEngine *paintEngine() const override
    {
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        prepare();
        for (const QRect &part : event->region()) {
            copy(veil, part);
        }
        xcb_flush(connection);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        anchor = event->pos();
        pressed = true;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        prepare();
        const QPoint pointer = event->pos();
        const QRect choice = pressed ? QRect(anchor, pointer).normalized() : QRect();
        const QRect inside = choice.adjusted(3, 3, -3, -3);
        const QRect magnifier(pointer + QPoint(20, 20), QSize(180, 180));
        const QRect vertical(pointer.x() - 1, 0, 2, height());
        const QRect horizontal(0, pointer.y() - 1, width(), 2);
        // What the last move drew and this one does not: back from the pictures.
        const QRegion drawn = QRegion(shownChoice) + shownMagnifier + shownVertical + shownHorizontal;
        const QRegion covered = QRegion(inside) + magnifier + vertical + horizontal;
        for (const QRect &part : drawn - covered) {
            copy(part.intersects(choice) ? colour : veil, part);
        }
        for (const QRect &part : QRegion(inside) - QRegion(shownInside) - magnifier - vertical - horizontal) {
            copy(colour, part);
        }
        fill(vertical);
        fill(horizontal);
        if (!choice.isEmpty()) {
            put(QRect(choice.right() - 2, choice.top(), 6, choice.height()));
            put(QRect(choice.left(), choice.bottom() - 2, choice.width(), 6));
            put(QRect(pointer + QPoint(15, -30), QSize(110, 24)));
        }
        put(magnifier);
        xcb_flush(connection);
        shownChoice = choice;
        shownInside = inside;
        shownMagnifier = magnifier;
        shownVertical = vertical;
        shownHorizontal = horizontal;
    }

private:
    void prepare()
    {
        if (connection) {
            return;
        }
        connection = QX11Info::connection();
        window = xcb_window_t(winId());
        const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
        const uint16_t w = uint16_t(width());
        const uint16_t h = uint16_t(height());
        colour = xcb_generate_id(connection);
        veil = xcb_generate_id(connection);
        gc = xcb_generate_id(connection);
        xcb_create_pixmap(connection, 24, colour, window, w, h);
        xcb_create_pixmap(connection, 24, veil, window, w, h);
        const uint32_t mode[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
        xcb_create_gc(connection, gc, window, XCB_GC_SUBWINDOW_MODE, mode);
        xcb_copy_area(connection, root, colour, gc, 0, 0, 0, 0, w, h);
        setForeground(0x303030);
        const xcb_rectangle_t all{0, 0, w, h};
        xcb_poly_fill_rectangle(connection, veil, gc, 1, &all);
        setForeground(0x71cf42);
        piece = QImage(width(), 256, QImage::Format_RGB32);
        piece.fill(0x71cf42);
    }
    void setForeground(uint32_t pixel)
    {
        xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &pixel);
    }
    void copy(xcb_pixmap_t from, const QRect &part)
    {
        if (!part.isEmpty()) {
            xcb_copy_area(connection,
                          from,
                          window,
                          gc,
                          int16_t(part.x()),
                          int16_t(part.y()),
                          int16_t(part.x()),
                          int16_t(part.y()),
                          uint16_t(part.width()),
                          uint16_t(part.height()));
        }
    }
    void fill(const QRect &part)
    {
        const xcb_rectangle_t rectangle{int16_t(part.x()), int16_t(part.y()), uint16_t(part.width()), uint16_t(part.height())};
        xcb_poly_fill_rectangle(connection, window, gc, 1, &rectangle);
    }
    // Pixels made here and sent, as the antialiased and text parts would be.
    void put(const QRect &part)
    {
        const QRect inside = part.intersected(rect());
        for (int top = inside.top(); top <= inside.bottom(); top += piece.height()) {
            const int rows = std::min(piece.height(), inside.bottom() + 1 - top);
            QImage rowsPiece(inside.width(), rows, QImage::Format_RGB32);
            for (int y = 0; y < rows; ++y) {
                std::memcpy(rowsPiece.scanLine(y), piece.constScanLine(y), size_t(inside.width()) * 4);
            }
            xcb_put_image(connection,
                          XCB_IMAGE_FORMAT_Z_PIXMAP,
                          window,
                          gc,
                          uint16_t(inside.width()),
                          uint16_t(rows),
                          int16_t(inside.x()),
                          int16_t(top),
                          0,
                          24,
                          uint32_t(rowsPiece.sizeInBytes()),
                          rowsPiece.constBits());
        }
    }

    xcb_connection_t *connection = nullptr;
    xcb_window_t window = 0;
    xcb_pixmap_t colour = 0;
    xcb_pixmap_t veil = 0;
    xcb_gcontext_t gc = 0;
    QImage piece;
    QPoint anchor;
    bool pressed = false;
    QRect shownChoice, shownInside, shownMagnifier, shownVertical, shownHorizontal;
};

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QImage &picture)
        : picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(picture.size() + QSize(2 * margin.x(), 2 * margin.y()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(margin, picture);
    }

private:
    static constexpr QPoint margin{60, 33};
    QImage picture;
};

class EditorOpening : public Overlay
{
public:
    EditorOpening()
    {
        const QSize size = QGuiApplication::primaryScreen()->size();
        desktop = QImage(size, QImage::Format_RGB32);
        desktop.fill(pictureColor);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect(), desktop, event->rect());
        painter.fillRect(event->rect(), QColor(0, 0, 0, 160));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Return) {
            Overlay::keyPressEvent(event);
            return;
        }
        hide();
        const QRect cut(desktop.width() / 10, desktop.height() / 10, desktop.width() * 8 / 10, desktop.height() * 8 / 10);
        (new PictureWindow(desktop.copy(cut)))->show();
    }

private:
    QImage desktop;
};
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QWidget *overlay = nullptr;
    if (mode == QLatin1String("drag")) {
        overlay = new PaintedDrag;
    } else if (mode == QLatin1String("drag-server")) {
        overlay = new ServerDrag;
    } else if (mode == QLatin1String("editor")) {
        overlay = new EditorOpening;
    } else {
        qWarning("usage: qtfloor drag|drag-server|editor");
        return 2;
    }
    overlay->setGeometry(QGuiApplication::primaryScreen()->geometry());
    overlay->show();
    overlay->activateWindow();
    const int status = application.exec();
    delete overlay;
    return status;
}
