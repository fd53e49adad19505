// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "waylanddesktop.h"

#include "capture_debug.h"

#include <KLocalizedString>
#include <KWayland/Client/output.h>
#include <KWayland/Client/plasmavirtualdesktop.h>
#include <KWayland/Client/plasmawindowmanagement.h>
#include <KWayland/Client/registry.h>
#include <KWayland/Client/xdgoutput.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace KWayland::Client;

namespace
{
// A window that was announced and closed before it was described.
constexpr int windowsBoundMs = 2000;

// A read takes two roundtrips. The first is answered after the registry has announced its globals,
// the second after the bound globals have sent their first state, since a compositor handles
// requests in order. synced() moves from one stage to the next, then checkWindows() waits until
// the windows are described, and finish() emits ready().
enum Stage { GlobalsAnnounced = 1, BoundAnswered = 2 };
}

struct WaylandDesktop::Connection {
    ~Connection()
    {
        // The proxies go before the display they belong to.
        for (wl_callback *callback : callbacks) {
            // Callbacks still unanswered; those that were answered took themselves off the list in
            // sync().
            wl_callback_destroy(callback);
        }
        // The notifier watches the display's descriptor, which wl_display_disconnect() closes.
        // Below, the xdg outputs go before the manager and the outputs they were made from.
        notifier.reset();
        virtualDesktops.reset();
        windowManagement.reset();
        xdgOutputs.clear();
        xdgOutputManager.reset();
        outputs.clear();
        registry.reset();
        if (display) {
            wl_display_disconnect(display);
        }
    }

    wl_display *display = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<wl_callback *> callbacks;
    std::unique_ptr<Registry> registry;
    std::vector<std::unique_ptr<Output>> outputs;
    std::unique_ptr<XdgOutputManager> xdgOutputManager;
    // Entry i describes outputs[i]; empty when the compositor has no xdg-output manager.
    std::vector<std::unique_ptr<XdgOutput>> xdgOutputs;
    std::unique_ptr<PlasmaWindowManagement> windowManagement;
    std::unique_ptr<PlasmaVirtualDesktopManagement> virtualDesktops;
};

namespace
{
// What a sync callback needs to know; allocated in sync() and deleted by its listener.
struct SyncData {
    WaylandDesktop *desktop;
    int stage;
};
}

WaylandDesktop::WaylandDesktop(QObject *parent)
    : QObject(parent)
{
    windowsBound.setSingleShot(true);
    windowsBound.setInterval(windowsBoundMs);
    connect(&windowsBound, &QTimer::timeout, this, [this] {
        qCWarning(VISTREL_CAPTURE) << "the compositor did not describe every window it announced";
        // An empty message is a success: the read ends with the windows described so far, and
        // windows() leaves the others out.
        finish(QString());
    });
}

WaylandDesktop::~WaylandDesktop() = default;

void WaylandDesktop::start()
{
    if (connection && !done) {
        // ready() is on its way.
        return;
    }
    done = false;
    // The connection is kept when the last read went well and the outputs are still the ones bound
    // then; its objects follow changes by themselves. Otherwise everything below is built anew.
    if (connection && error.isEmpty() && outputsRead && !outputsChanged()) {
        // One roundtrip brings every change since the last time.
        sync(BoundAnswered);
        flush();
        return;
    }
    // The described windows belong to the old connection, so they are forgotten with it.
    connection.reset();
    described.clear();
    error.clear();
    globalsBound = false;
    outputsRead = false;
    connection = std::make_unique<Connection>();
    Connection &c = *connection;
    c.display = wl_display_connect(nullptr);
    if (!c.display) {
        // wl_display_connect(nullptr) goes by the same variable and falls back to the same name.
        const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0") : qEnvironmentVariable("WAYLAND_DISPLAY");
        // From the event loop, as every answer.
        QTimer::singleShot(0, this, [this, name] {
            finish(i18n("Cannot connect to the Wayland display \"%1\".", name));
        });
        return;
    }
    c.notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(c.display), QSocketNotifier::Read);
    connect(c.notifier.get(), &QSocketNotifier::activated, this, &WaylandDesktop::dispatch);
    // KWayland sends some requests from the event loop: they leave before it waits.
    connect(QCoreApplication::eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this, &WaylandDesktop::flush);
    c.registry = std::make_unique<Registry>();
    c.registry->create(c.display);
    c.registry->setup();
    sync(GlobalsAnnounced);
    flush();
}

bool WaylandDesktop::read()
{
    QEventLoop loop;
    // Connected before start(), so no answer is missed. A quit() before exec() would have no
    // effect, which is why done is tested before the loop runs.
    connect(this, &WaylandDesktop::ready, &loop, &QEventLoop::quit);
    start();
    if (!done) {
        // Clicks and key presses stay queued while this nested loop runs, so the user cannot set
        // off other actions in the middle of the read.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return error.isEmpty();
}

void WaylandDesktop::sync(int stage)
{
    static const wl_callback_listener listener = {[](void *data, wl_callback *callback, uint32_t) {
        auto *sync = static_cast<SyncData *>(data);
        WaylandDesktop *desktop = sync->desktop;
        const int stage = sync->stage;
        delete sync;
        auto &callbacks = desktop->connection->callbacks;
        // Taken off the list and destroyed before synced(), which can end the read and emit
        // ready(). A receiver may then call start(), and a new connection destroys what the old
        // list still holds.
        callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
        wl_callback_destroy(callback);
        desktop->synced(stage);
    }};
    // The compositor answers this after all requests sent before it.
    wl_callback *callback = wl_display_sync(connection->display);
    connection->callbacks.push_back(callback);
    wl_callback_add_listener(callback, &listener, new SyncData{this, stage});
}

void WaylandDesktop::dispatch()
{
    // No notifier means that the connection was lost or never made.
    if (!connection || !connection->notifier) {
        return;
    }
    if (wl_display_dispatch(connection->display) < 0) {
        const QString lost = i18n("The Wayland compositor closed the connection.");
        connection->notifier.reset();
        if (done) {
            // The next start() connects again.
            error = lost;
        } else {
            finish(lost);
        }
        return;
    }
    // Handlers that just ran may have made new requests.
    flush();
}

bool WaylandDesktop::outputsChanged() const
{
    // An output that came or went since bindGlobals() makes the counts differ, for example two
    // announced and one bound.
    return connection->registry->interfaces(Registry::Interface::Output).size() != int(connection->outputs.size());
}

void WaylandDesktop::flush()
{
    if (connection && connection->notifier) {
        // Events already read into the queue do not make the descriptor readable again, so they
        // are handled here before the loop goes to sleep.
        wl_display_dispatch_pending(connection->display);
        wl_display_flush(connection->display);
    }
}

void WaylandDesktop::synced(int stage)
{
    if (done) {
        return;
    }
    if (stage == GlobalsAnnounced) {
        bindGlobals();
        // Sent after the bind requests, so its answer follows the first events of the bound
        // objects.
        sync(BoundAnswered);
        return;
    }
    outputsRead = true;
    checkWindows();
}

void WaylandDesktop::bindGlobals()
{
    Connection &c = *connection;
    const auto outputs = c.registry->interfaces(Registry::Interface::Output);
    for (const Registry::AnnouncedInterface &announced : outputs) {
        c.outputs.emplace_back(c.registry->createOutput(announced.name, announced.version));
    }
    const Registry::AnnouncedInterface xdgOutputManager = c.registry->interface(Registry::Interface::XdgOutputUnstableV1);
    // Name 0 means that the compositor did not announce the interface. The managers below are
    // optional in the same way: their pointers stay null, and the readers test for that.
    if (xdgOutputManager.name != 0) {
        c.xdgOutputManager.reset(c.registry->createXdgOutputManager(xdgOutputManager.name, xdgOutputManager.version));
        for (const auto &output : c.outputs) {
            c.xdgOutputs.emplace_back(c.xdgOutputManager->getXdgOutput(output.get()));
        }
    }
    const Registry::AnnouncedInterface windowManagement = c.registry->interface(Registry::Interface::PlasmaWindowManagement);
    if (windowManagement.name != 0) {
        c.windowManagement.reset(c.registry->createPlasmaWindowManagement(windowManagement.name, windowManagement.version));
        connect(c.windowManagement.get(), &PlasmaWindowManagement::windowCreated, this, [this](PlasmaWindow *window) {
            // The connection outlives a single read, so windows opened later are recorded as well
            // and the next start() finds them described.
            described.insert(window->uuid());
            checkWindows();
        });
    }
    const Registry::AnnouncedInterface virtualDesktops = c.registry->interface(Registry::Interface::PlasmaVirtualDesktopManagement);
    if (virtualDesktops.name != 0) {
        c.virtualDesktops.reset(c.registry->createPlasmaVirtualDesktopManagement(virtualDesktops.name, virtualDesktops.version));
    }
    globalsBound = true;
}

void WaylandDesktop::checkWindows()
{
    // Called after the second roundtrip and for each window described. Before outputsRead is set,
    // the monitors and the stacking order may still be incomplete.
    if (done || !outputsRead) {
        return;
    }
    if (connection->windowManagement) {
        // KWayland describes the announced windows one by one from the event loop.
        const QVector<QByteArray> order = connection->windowManagement->stackingOrderUuids();
        // KWayland reads an empty order as one empty uuid.
        const bool all = std::all_of(order.cbegin(), order.cend(), [this](const QByteArray &uuid) {
            return uuid.isEmpty() || described.contains(uuid);
        });
        if (!all) {
            // Started at the first look that finds a window missing and not restarted by later
            // ones, so the whole wait is limited to windowsBoundMs.
            if (!windowsBound.isActive()) {
                windowsBound.start();
            }
            return;
        }
    }
    finish(QString());
}

void WaylandDesktop::finish(const QString &message)
{
    if (done) {
        return;
    }
    // Set before ready() is emitted, so that a receiver can call start() again at once; while done
    // is false, start() returns without doing anything.
    done = true;
    error = message;
    // A timer left running could end a later read too early.
    windowsBound.stop();
    if (connection) {
        qCDebug(VISTREL_CAPTURE) << "Wayland desktop:" << connection->outputs.size() << "outputs,"
                                 << (connection->windowManagement ? "window list with" : "no window list,")
                                 << (connection->windowManagement ? connection->windowManagement->windows().size() : 0) << "windows";
        const QVector<Window> all = windows();
        for (const Window &window : all) {
            qCDebug(VISTREL_CAPTURE) << "  " << window.uuid << window.title << window.geometry << (window.active ? "active" : "")
                                     << (window.minimized ? "minimised" : "") << (window.onCurrentDesktop ? "" : "elsewhere");
        }
    }
    Q_EMIT ready(error.isEmpty());
}

QString WaylandDesktop::errorString() const
{
    return error;
}

bool WaylandDesktop::hasWindows() const
{
    return connection && connection->windowManagement;
}

MonitorList WaylandDesktop::monitors() const
{
    MonitorList monitors;
    if (!connection) {
        return monitors;
    }
    const Connection &c = *connection;
    for (size_t i = 0; i < c.outputs.size(); ++i) {
        const Output &output = *c.outputs[i];
        Monitor monitor;
        monitor.name = output.name();
        monitor.scale = output.scale();
        // The fallback without xdg-output: the mode's pixels divided by the whole-number scale,
        // which is kept at 1 or more.
        monitor.geometry = QRect(output.globalPosition(), output.pixelSize() / std::max(1, output.scale()));
        // The logical size tells fractional scales, which wl_output rounds up.
        if (i < c.xdgOutputs.size() && !c.xdgOutputs[i]->logicalSize().isEmpty()) {
            const XdgOutput &logical = *c.xdgOutputs[i];
            monitor.geometry = QRect(logical.logicalPosition(), logical.logicalSize());
            if (!logical.name().isEmpty()) {
                monitor.name = logical.name();
            }
            // For example, 2560 pixels across 2048 logical units give 1.25, where wl_output tells
            // 2.
            monitor.scale = qreal(output.pixelSize().width()) / logical.logicalSize().width();
        }
        monitors.append(monitor);
    }
    // One scale serves the whole desktop: the largest of the monitors, and at least 1.
    const qreal scale = std::accumulate(monitors.cbegin(), monitors.cend(), qreal(1.0), [](qreal largest, const Monitor &monitor) {
        return std::max(largest, monitor.scale);
    });
    QRect all;
    for (const Monitor &monitor : std::as_const(monitors)) {
        all |= monitor.geometry;
    }
    for (Monitor &monitor : monitors) {
        // This needs the scale and the bounds of all monitors, hence a second loop. Take 1920 x
        // 1080 at (0, 0) with scale 1 and 2048 x 1152 at (1920, 0) with scale 1.25: at 1.25 the
        // first becomes 2400 x 1350, and the second 2560 x 1440 at (2400, 0). Edges between pixels
        // are rounded outwards.
        const QRectF device(QPointF(monitor.geometry.topLeft() - all.topLeft()) * scale, QSizeF(monitor.geometry.size()) * scale);
        monitor.deviceRect = device.toAlignedRect();
    }
    return monitors;
}

qreal WaylandDesktop::desktopScale() const
{
    // The same figure by which monitors() scales each deviceRect.
    qreal scale = 1.0;
    const MonitorList all = monitors();
    for (const Monitor &monitor : all) {
        scale = std::max(scale, monitor.scale);
    }
    return scale;
}

QRect WaylandDesktop::logicalDesktop() const
{
    // The union of the logical rectangles. Its top left corner need not be (0, 0), so callers that
    // want device positions subtract it first.
    QRect desktop;
    const MonitorList all = monitors();
    for (const Monitor &monitor : all) {
        desktop |= monitor.geometry;
    }
    return desktop;
}

QVector<WaylandDesktop::Window> WaylandDesktop::windows() const
{
    QVector<Window> windows;
    if (!hasWindows()) {
        return windows;
    }
    const Connection &c = *connection;
    // Stays empty without the virtual desktop protocol or an active desktop; each window then
    // counts as being on the current one.
    QString currentDesktop;
    if (c.virtualDesktops) {
        const auto desktops = c.virtualDesktops->desktops();
        for (const PlasmaVirtualDesktop *desktop : desktops) {
            if (desktop->isActive()) {
                currentDesktop = desktop->id();
            }
        }
    }
    const QVector<QByteArray> order = c.windowManagement->stackingOrderUuids();
    for (const QByteArray &uuid : order) {
        const PlasmaWindow *plasma = plasmaWindow(uuid);
        // The stacking order can name windows that are gone or not described yet; their title and
        // geometry would not be meaningful.
        if (!plasma || !plasma->isValid() || !described.contains(uuid)) {
            continue;
        }
        Window window;
        window.uuid = uuid;
        window.title = plasma->title();
        window.geometry = plasma->geometry();
        window.minimized = plasma->isMinimized();
        const QStringList desktops = plasma->plasmaVirtualDesktops();
        // A window that names no desktop counts as being on the current one.
        window.onCurrentDesktop = plasma->isOnAllDesktops() || currentDesktop.isEmpty() || desktops.isEmpty() || desktops.contains(currentDesktop);
        window.active = plasma->isActive();
        window.pid = plasma->pid();
        window.appId = plasma->appId();
        windows.append(window);
    }
    return windows;
}

std::optional<WaylandDesktop::Window> WaylandDesktop::activeWindow() const
{
    const QVector<Window> all = windows();
    // The first active window in stacking order; none when the compositor gives no window list.
    for (const Window &window : all) {
        if (window.active) {
            return window;
        }
    }
    return std::nullopt;
}

PlasmaWindow *WaylandDesktop::plasmaWindow(const QByteArray &uuid) const
{
    if (!hasWindows()) {
        return nullptr;
    }
    // Looked up anew on each call, since the objects belong to the window management and go away
    // with their window or the connection.
    const QList<PlasmaWindow *> known = connection->windowManagement->windows();
    for (PlasmaWindow *window : known) {
        if (window->uuid() == uuid) {
            return window;
        }
    }
    return nullptr;
}

void WaylandDesktop::activate(const QByteArray &uuid)
{
    if (PlasmaWindow *window = plasmaWindow(uuid)) {
        window->requestActivate();
        // Sent at once rather than when the event loop next goes to sleep. A uuid that is not
        // known is ignored.
        wl_display_flush(connection->display);
    }
}

QPixmap WaylandDesktop::icon(const QByteArray &uuid, int size) const
{
    const PlasmaWindow *window = plasmaWindow(uuid);
    // An unknown window gives a null pixmap.
    return window ? window->icon().pixmap(size, size) : QPixmap();
}
