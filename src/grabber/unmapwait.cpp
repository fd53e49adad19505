// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "unmapwait.h"

#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace
{
// The longest wait: what a capture used to wait in any case.
constexpr qint64 boundMs = 50;
constexpr int retryMs = 2;
}

UnmapWait::UnmapWait(QObject *parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &UnmapWait::check);
}

void UnmapWait::start()
{
    waited.start();
    // From the event loop: a window shown and hidden in one go is mapped,
    // if at all, once the show has run to its end.
    timer.start(0);
}

void UnmapWait::cancel()
{
    timer.stop();
}

void UnmapWait::check()
{
    if (hiddenWindowsUnmapped() || waited.elapsed() >= boundMs) {
        Q_EMIT finished();
        return;
    }
    timer.start(retryMs);
}

bool UnmapWait::hiddenWindowsUnmapped()
{
    if (!QX11Info::isPlatformX11()) {
        return true;
    }
    xcb_connection_t *connection = QX11Info::connection();
    std::vector<xcb_get_window_attributes_cookie_t> queries;
    const auto windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (window->handle() && !window->isVisible()) {
            queries.push_back(xcb_get_window_attributes(connection, xcb_window_t(window->winId())));
        }
    }
    bool unmapped = true;
    for (const xcb_get_window_attributes_cookie_t &query : queries) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, query, nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            unmapped = false;
        }
        std::free(attributes);
    }
    return unmapped;
}
