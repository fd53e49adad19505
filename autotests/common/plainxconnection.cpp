// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "plainxconnection.h"

#include <QTest>

#include <cstdlib>

// Holds one XCB connection for the object's lifetime and uses it to create windows, follow them
// into the window manager's frame and read pixels back. When the connection fails, screen stays
// null and isValid() is false; the methods that use the root window need it to be true. Both
// public ways to create a window go through createUnmapped() and then showFramed(), and destroy
// the window if it was not framed.
PlainXConnection::PlainXConnection()
    : connection(xcb_connect(nullptr, nullptr))
{
    if (!xcb_connection_has_error(connection)) {
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }
}

PlainXConnection::~PlainXConnection()
{
    // xcb_connect() returns an object to be released even when connecting failed.
    xcb_disconnect(connection);
}

bool PlainXConnection::isValid() const
{
    return screen;
}

QImage PlainXConnection::read(const QRect &rect)
{
    // The reply is null when the server refuses the request, as it does for a rectangle reaching
    // beyond the screen.
    xcb_get_image_reply_t *reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, rect.x(), rect.y(), rect.width(), rect.height(), ~0u),
                            nullptr);
    // The copy below relies on four bytes a pixel and rows without padding; any other layout gives
    // a null image.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply) != rect.width() * rect.height() * 4) {
        free(reply);
        return {};
    }
    QImage image(rect.size(), QImage::Format_RGB32);
    const auto *data = reinterpret_cast<const quint32 *>(xcb_get_image_data(reply));
    for (int y = 0; y < rect.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            // In a rectangle 10 pixels wide, pixel (2, 1) is data[12].
            line[x] = data[y * rect.width() + x] | 0xff000000;
        }
    }
    free(reply);
    return image;
}

void PlainXConnection::setRootBackground(quint32 pixel)
{
    // Since 0 selects the default, a background pixel of value 0 cannot be set here.
    const uint32_t background[] = {pixel ? pixel : uint32_t(XCB_BACK_PIXMAP_NONE)};
    xcb_change_window_attributes(connection, screen->root, pixel ? XCB_CW_BACK_PIXEL : XCB_CW_BACK_PIXMAP, background);
    // A new background shows only once the area is cleared; a width and height of 0 reach to the
    // window's far edges.
    xcb_clear_area(connection, false, screen->root, 0, 0, 0, 0);
    sync();
}

xcb_window_t PlainXConnection::createWindow(const QRect &geometry, quint32 pixel, const QByteArray &title)
{
    const xcb_window_t window = createUnmapped(geometry, pixel, title);
    if (!showFramed(window)) {
        destroyWindow(window);
        return 0;
    }
    return window;
}

xcb_window_t PlainXConnection::createUnmapped(const QRect &geometry, quint32 pixel, const QByteArray &title)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {pixel};
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      window,
                      screen->root,
                      int16_t(geometry.x()),
                      int16_t(geometry.y()),
                      uint16_t(geometry.width()),
                      uint16_t(geometry.height()),
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL,
                      values);
    // The properties are set before the window is mapped, so that the window manager finds them
    // when it handles the map request.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.constData());
    // WM_NORMAL_HINTS with a position and size the user asked for, which the
    // window manager keeps.
    constexpr uint32_t userPositionAndSize = 1 | 2;
    // The 13 elements not listed are zero; the flags in the first tell which of the others count.
    uint32_t hints[18] = {userPositionAndSize, uint32_t(geometry.x()), uint32_t(geometry.y()), uint32_t(geometry.width()), uint32_t(geometry.height())};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    return window;
}

xcb_window_t PlainXConnection::createShadowedWindow(const QRect &geometry, const QMargins &shadow, quint32 shadowPixel, quint32 pixel, const QByteArray &title)
{
    const xcb_window_t window = createUnmapped(geometry, shadowPixel, title);
    const uint32_t visiblePixel[] = {pixel};
    // Relative to the outer window: 300 x 200 with margins of 20 on each side leaves 260 x 160 at
    // (20, 20).
    const QRect visible = QRect(QPoint(0, 0), geometry.size()).marginsRemoved(shadow);
    const xcb_window_t inside = xcb_generate_id(connection);
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      inside,
                      window,
                      int16_t(visible.x()),
                      int16_t(visible.y()),
                      uint16_t(visible.width()),
                      uint16_t(visible.height()),
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL,
                      visiblePixel);
    // The inner window stays unseen until its parent is mapped, so both appear together.
    xcb_map_window(connection, inside);
    // Left, right, top, bottom.
    const uint32_t extents[] = {uint32_t(shadow.left()), uint32_t(shadow.right()), uint32_t(shadow.top()), uint32_t(shadow.bottom())};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
    // _MOTIF_WM_HINTS: decorations given, none.
    const uint32_t motif[] = {2, 0, 0, 0, 0};
    const xcb_atom_t motifHints = atom("_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32, 5, motif);
    // This still waits for a parent other than the root, even though no decorations are wanted.
    if (!showFramed(window)) {
        destroyWindow(window);
        return 0;
    }
    return window;
}

bool PlainXConnection::showFramed(xcb_window_t window)
{
    xcb_map_window(connection, window);
    sync();
    // Mapping alone is not enough: the window must be viewable and reparented away from the root,
    // or the wait runs out.
    const bool framed = QTest::qWaitFor([&] {
        return clientArea(window).isValid() && parentOf(window) != screen->root;
    });
    // Until the window manager has placed and painted the frame.
    QTest::qWait(200);
    return framed;
}

xcb_atom_t PlainXConnection::atom(const char *name)
{
    // With only_if_exists false the server creates an atom it does not know yet.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, qstrlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

void PlainXConnection::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(connection, window);
    sync();
}

QRect PlainXConnection::clientArea(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // A mapped window with an unmapped ancestor is not viewable either.
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    // A framed window's own geometry is relative to its frame, so its origin is translated to the
    // root; only the size comes from the geometry.
    xcb_translate_coordinates_reply_t *origin =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    QRect area;
    if (viewable && geometry && origin) {
        area = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }
    // Replies may be null if the window is gone, which free() accepts.
    free(geometry);
    free(origin);
    return area;
}

QRect PlainXConnection::frameArea(xcb_window_t window)
{
    xcb_window_t top = window;
    // Climbs to the ancestor directly below the root. A window without a frame yields its own
    // area, and a failed query ends the climb.
    for (xcb_window_t parent = parentOf(top); parent != screen->root && parent != XCB_WINDOW_NONE; parent = parentOf(top)) {
        top = parent;
    }
    return clientArea(top);
}

void PlainXConnection::movePointer(const QPoint &global)
{
    xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, global.x(), global.y());
    // No reply is awaited here, so without the flush the request could stay in the output buffer.
    xcb_flush(connection);
}

void PlainXConnection::sync()
{
    // The server handles a connection's requests in order, so the reply to this one shows that the
    // earlier ones are done.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_window_t PlainXConnection::parentOf(xcb_window_t window)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    // The root has no parent, so it gives XCB_WINDOW_NONE just as a failed query does.
    const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    free(tree);
    return parent;
}
