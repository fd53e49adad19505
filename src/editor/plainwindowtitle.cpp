// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "plainwindowtitle.h"

#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
// Writes a window's title straight into its X11 properties, replacing what they held. The two
// atoms are looked up by name first, each with a round trip to the server, and a failed lookup
// ends the work before any property changes.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, qstrlen(name), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
}

void showPlainWindowTitle(QWidget *window)
{
    // The native window must already exist, because winId would otherwise create one as a side
    // effect.
    if (!QX11Info::isPlatformX11() || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    xcb_connection_t *connection = QX11Info::connection();
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    if (utf8String == XCB_ATOM_NONE || netWmName == XCB_ATOM_NONE) {
        return;
    }
    const QByteArray title = window->windowTitle().toUtf8();
    const auto id = xcb_window_t(window->winId());
    // The same properties and types Qt writes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8String, 8, title.size(), title.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, utf8String, 8, title.size(), title.constData());
    // Requests wait in a buffer on this side; the flush sends them now instead of with some later
    // request.
    xcb_flush(connection);
}
