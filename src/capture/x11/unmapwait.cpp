// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "unmapwait.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
// The longest wait: what a capture used to wait in any case.
constexpr qint64 boundMs = 50;
// The longest wait for a compositor's frame, and how long a hidden window counts as lately hidden.
constexpr qint64 compositorBoundMs = 300;
// Used twice: eventFilter() drops older areas from the list, and compositorRepainted() ignores
// those that have grown too old since.
constexpr qint64 lateMs = 1000;
// The pause between two checks, each of which may ask the X server again.
constexpr int retryMs = 2;

}

// A compositing manager owns the selection _NET_WM_CM_Sn of its screen, _NET_WM_CM_S0 for screen
// 0. Both questions wait for the server's reply, and a missing reply counts as no compositor.
bool UnmapWait::compositorRuns()
{
    xcb_connection_t *connection = QX11Info::connection();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, name.size(), name.constData()), nullptr),
        &std::free);
    if (!atom) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Needs a rect in device pixels that lies inside the root window, as the server refuses one that
// reaches outside. A null image means the pixels could not be read.
QImage UnmapWait::screenPixels(const QRect &rect)
{
    xcb_connection_t *connection = QX11Info::connection();
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(connection,
                                                                                                 xcb_get_image(connection,
                                                                                                               XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                                                                               QX11Info::appRootWindow(),
                                                                                                               int16_t(rect.x()),
                                                                                                               int16_t(rect.y()),
                                                                                                               uint16_t(rect.width()),
                                                                                                               uint16_t(rect.height()),
                                                                                                               ~0u),
                                                                                                 nullptr),
                                                                             &std::free);
    // The length check makes sure of 4 bytes per pixel without row padding, which the indexing
    // below relies on: 200 x 100 pixels must give 80000 bytes.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != rect.width() * rect.height() * 4) {
        return QImage();
    }
    QImage image(rect.size(), QImage::Format_RGB32);
    const auto *data = reinterpret_cast<const quint32 *>(xcb_get_image_data(reply.get()));
    for (int y = 0; y < rect.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            line[x] = data[y * rect.width() + x] | 0xff000000;
        }
    }
    return image;
}

UnmapWait::UnmapWait(QObject *parent)
    : HiddenWindowWait(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &UnmapWait::check);
    // Decided once, with the platform tested first because compositorRuns() needs an X connection.
    // The destructor goes by the same flag.
    compositing = QX11Info::isPlatformX11() && compositorRuns();
    if (compositing) {
        qApp->installEventFilter(this);
    }
}

UnmapWait::~UnmapWait()
{
    if (compositing) {
        qApp->removeEventFilter(this);
    }
}

void UnmapWait::setOwnWidget(const QWidget *widget)
{
    ownWidget = widget;
}

// Notes what the screen shows where a window is about to vanish, for compositorRepainted() to
// compare with later. It returns false on each path, so the event goes on to its window.
bool UnmapWait::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWindowType()) {
        return false;
    }
    auto *window = static_cast<QWindow *>(watched);
    // The grabber hides itself before it ever shows on the screen.
    if (!window->handle() || (ownWidget && ownWidget->windowHandle() == window && ownWidget->testAttribute(Qt::WA_DontShowOnScreen))) {
        return false;
    }
    // Sent before the window goes: the screen shows it still.
    const qreal ratio = window->devicePixelRatio();
    const QRect logical = window->geometry();
    const QRect screen(QPoint(0, 0), window->screen() ? window->screen()->virtualSize() * ratio : QSize());
    // Scaled to device pixels and cut to the screen: at a ratio of 2, a window of 300 x 200 at
    // (100, 50) becomes 600 x 400 at (200, 100).
    const QRect pixels = QRect(logical.topLeft() * ratio, logical.size() * ratio).intersected(screen);
    if (pixels.isEmpty()) {
        return false;
    }
    // Areas are otherwise cleared only when a wait finishes, so windows hidden with no wait
    // following would pile up here.
    hiddenAreas.erase(std::remove_if(hiddenAreas.begin(),
                                     hiddenAreas.end(),
                                     [](const HiddenArea &area) {
                                         return area.since.elapsed() > lateMs;
                                     }),
                      hiddenAreas.end());
    // The pixels are read before the clock starts, so the time for reading them does not count
    // towards the area's age.
    HiddenArea area{pixels, screenPixels(pixels), {}};
    area.since.start();
    hiddenAreas.push_back(std::move(area));
    return false;
}

void UnmapWait::start()
{
    waited.start();
    // From the event loop: a window shown and hidden in one go is mapped,
    // if at all, once the show has run to its end.
    timer.start(0);
}

// No finished() follows. The recorded areas stay and count for the next wait until they are too
// old.
void UnmapWait::cancel()
{
    timer.stop();
}

// Runs in two stages, both timed from start(): the windows must be unmapped, or 50 ms over, before
// the screen is compared at all; then the pixels must have changed, or 300 ms be over. Windows
// unmapped after 4 ms and repainted after 20 ms end the wait at the first check after that.
void UnmapWait::check()
{
    const bool unmapped = hiddenWindowsUnmapped() || waited.elapsed() >= boundMs;
    if (unmapped && (compositorRepainted() || waited.elapsed() >= compositorBoundMs)) {
        // Cleared before the signal, so that a slot which starts a new wait does not meet the old
        // areas again.
        hiddenAreas.clear();
        Q_EMIT finished();
        return;
    }
    timer.start(retryMs);
}

// An area counts as repainted once its pixels differ at all from those recorded. If what lay
// behind the window looks the same, only the time limit in check() ends the wait. Without a
// compositor the list is empty and the answer is true at once.
bool UnmapWait::compositorRepainted()
{
    bool repainted = true;
    for (const HiddenArea &area : hiddenAreas) {
        // The cheap tests come first, so areas that are too old or were never read cost no trip to
        // the server.
        if (area.since.elapsed() <= lateMs && !area.shown.isNull() && screenPixels(area.pixels) == area.shown) {
            repainted = false;
        }
    }
    return repainted;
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
        // The handle is tested first because winId() would create a native window for one that has
        // none.
        if (window->handle() && !window->isVisible()) {
            queries.push_back(xcb_get_window_attributes(connection, xcb_window_t(window->winId())));
        }
    }
    bool unmapped = true;
    // The queries were all sent before the first reply is awaited, so they share about one round
    // trip. The loop does not stop at a mapped window, as the remaining replies still have to be
    // fetched and freed.
    for (const xcb_get_window_attributes_cookie_t &query : queries) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, query, nullptr);
        // Without a reply, as for a window that is already destroyed, the window counts as
        // unmapped.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            unmapped = false;
        }
        std::free(attributes);
    }
    return unmapped;
}
