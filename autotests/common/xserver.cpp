// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "xserver.h"

#include <QTest>

#include <cstdlib>
#include <utility>

// Asks the X server directly for pixels, window rectangles and window manager properties, over a
// connection that lives as long as the object. The screen is set only when the connection works,
// so isValid() must hold before the other methods are called, as they use the root window.
// activeWindow(), clientOf() and the frame part of windowRect() all rest on property(). Each reply
// is allocated by xcb and freed here by hand.
XServer::XServer()
    : connection(xcb_connect(nullptr, nullptr))
{
    if (!xcb_connection_has_error(connection)) {
        // The screen data belongs to the connection and must not be freed.
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }
}

XServer::~XServer()
{
    // xcb_connect() returns an object even when it fails, so there is always something to
    // disconnect.
    xcb_disconnect(connection);
}

bool XServer::isValid() const
{
    return screen;
}

QRect XServer::rootRect() const
{
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

QImage XServer::read(const QRect &rect)
{
    xcb_get_image_reply_t *reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, rect.x(), rect.y(), rect.width(), rect.height(), ~0u),
                            nullptr);
    // Only four bytes per pixel are accepted, so 10 x 5 pixels need 200 bytes. There is no reply
    // when the rectangle reaches beyond the root window.
    if (!reply || xcb_get_image_data_length(reply) != rect.width() * rect.height() * 4) {
        free(reply);
        return {};
    }
    QImage image(rect.size(), QImage::Format_RGB32);
    const auto *data = reinterpret_cast<const quint32 *>(xcb_get_image_data(reply));
    for (int y = 0; y < rect.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            // The fourth byte carries no colour at depth 24; setting it lets images be compared
            // whole.
            line[x] = data[y * rect.width() + x] | 0xff000000;
        }
    }
    free(reply);
    return image;
}

xcb_window_t XServer::activeWindow()
{
    return property(screen->root, "_NET_ACTIVE_WINDOW").value(0);
}

QImage XServer::readStill(const QRect &rect)
{
    // Ends when two reads 100 ms apart are equal. If the picture keeps changing until the wait
    // runs out, the latest read is returned.
    QImage before = read(rect);
    (void)QTest::qWaitFor([&] {
        QTest::qWait(100);
        QImage now = read(rect);
        const bool still = now == before;
        before = std::move(now);
        return still;
    });
    return before;
}

QRect XServer::windowRect(xcb_window_t window, bool withFrame)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    // The window's own x and y are relative to its parent, which is often the frame, so its corner
    // is translated to the root instead.
    xcb_translate_coordinates_reply_t *origin =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    QRect rect;
    if (geometry && origin) {
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }
    free(geometry);
    free(origin);
    // Left, right, top, bottom.
    const QVector<quint32> extents = property(window, "_NET_FRAME_EXTENTS");
    if (withFrame && extents.size() == 4) {
        // With extents 4, 4, 30, 4 a client area of 200 x 50 at (100, 100) becomes 208 x 84 at
        // (96, 70).
        rect.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    return rect;
}

xcb_window_t XServer::clientOf(qint64 pid)
{
    const QVector<quint32> clients = property(screen->root, "_NET_CLIENT_LIST");
    for (quint32 client : clients) {
        if (property(client, "_NET_WM_PID").value(0) == quint32(pid)) {
            return client;
        }
    }
    return 0;
}

QVector<quint32> XServer::property(xcb_window_t window, const char *name)
{
    // With true the server creates no atom; an unknown name leads to a failed property request and
    // so to an empty list.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, qstrlen(name), name), nullptr);
    QVector<quint32> values;
    if (atom) {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(connection, xcb_get_property(connection, false, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
            // The length is in bytes, four to a value here. The request above stops at 1024
            // values.
            values = QVector<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    free(atom);
    return values;
}
