// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwintestdesktop.h"

#include "kwinscreen.h"
#include "kwinscript.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace
{
// KWin's geometry is logical; the pictures are at the monitors' scale.
qreal desktopScale()
{
    // The largest ratio counts: monitors at 1 and 2 give 2. Starting from 1.0 also covers an empty
    // screen list.
    qreal scale = 1.0;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        scale = std::max(scale, screen->devicePixelRatio());
    }
    return scale;
}

// The united screens may begin away from (0, 0), for instance when a monitor lies left of the
// primary one, which is why devicePixels() subtracts this corner.
QRect logicalDesktop()
{
    QRect all;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        all |= screen->geometry();
    }
    return all;
}

// Members that are missing read as 0, so a value that is no object gives an empty rectangle at the
// origin.
QRect rectOf(const QJsonValue &value)
{
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(),
                 rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt());
}

// Shifts the rectangle so that the desktop's corner is (0, 0), as in the pictures, then scales it
// and rounds outwards to whole pixels. At scale 1.5, a 1x1 rectangle at (1, 1) spans 1.5 to 3 and
// becomes 2x2 at (1, 1).
QRect devicePixels(const QRect &logical)
{
    const qreal scale = desktopScale();
    return QRectF(QPointF(logical.topLeft() - logicalDesktop().topLeft()) * scale, QSizeF(logical.size()) * scale).toAlignedRect();
}

// Makes a JavaScript string literal of the text. Backslashes are doubled first; the other way
// round, those put before the quotes would be doubled too and the quotes would end the literal.
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A window KWin decorates has its client, its buffer, inside the frame; one
// that draws its own decorations has a buffer larger than the frame (its shadow).
const QString windowsScript = QStringLiteral(R"(
const found = [];
const clients = workspace.clientList();
for (const c of clients) {
    found.push({id: c.internalId.toString(), caption: c.caption, pid: c.pid, frame: c.frameGeometry, buffer: c.bufferGeometry,
                active: c === workspace.activeClient, minimized: c.minimized});
}
answer(found);
)");
}

bool KWinTestDesktop::isValid()
{
    return !KWinScreen::workspace().isNull();
}

// In device pixels from (0, 0), the same space devicePixels() maps windows into; empty when there
// is no picture.
QRect KWinTestDesktop::rect()
{
    return QRect(QPoint(0, 0), KWinScreen::workspace().size());
}

QImage KWinTestDesktop::read(const QRect &rect)
{
    // A picture of the whole desktop cut to the rectangle, as a capture's,
    // once KWin has drawn the last frame of what changed: a decoration's
    // shadow follows an activation for a few frames.
    QImage before = KWinScreen::workspace();
    (void)QTest::qWaitFor([&] {
        // Two captures 100 ms apart that are equal count as a finished picture. If the screen
        // keeps changing until qWaitFor gives up, the latest capture is used.
        QTest::qWait(100);
        QImage now = KWinScreen::workspace();
        const bool still = now == before;
        before = std::move(now);
        return still;
    });
    return before.copy(rect);
}

QVector<TestDesktop::Window> KWinTestDesktop::windows()
{
    QVector<Window> windows;
    // A run without an answer becomes an empty array here, so callers see no windows rather than
    // an error.
    const QJsonArray found = KWinScript::run(windowsScript).toArray();
    for (const QJsonValue &value : found) {
        const QJsonObject window = value.toObject();
        const QRect frame = rectOf(window.value(QStringLiteral("frame")));
        const QRect buffer = rectOf(window.value(QStringLiteral("buffer")));
        // A frame of 800x630 at (0, 0) with a buffer of 800x600 at (0, 30) gives the buffer; with
        // a buffer of 840x640 at (-20, -20) it is not contained, and the frame itself is the
        // client.
        const QRect client = frame.contains(buffer) ? buffer : frame;
        windows.append({window.value(QStringLiteral("id")).toString(),
                        window.value(QStringLiteral("caption")).toString(),
                        qint64(window.value(QStringLiteral("pid")).toDouble()),
                        devicePixels(frame),
                        devicePixels(client),
                        window.value(QStringLiteral("active")).toBool()});
    }
    return windows;
}

QVector<TestDesktop::Window> KWinTestDesktop::windowsOf(qint64 pid)
{
    QVector<Window> all = windows();
    all.erase(std::remove_if(all.begin(),
                             all.end(),
                             [pid](const Window &window) {
                                 return window.pid != pid;
                             }),
              all.end());
    return all;
}

// Empty when KWin reports no window as active, and also when the script gave no answer.
std::optional<TestDesktop::Window> KWinTestDesktop::activeWindow()
{
    const QVector<Window> all = windows();
    const auto active = std::find_if(all.cbegin(), all.cend(), [](const Window &window) {
        return window.active;
    });
    return active == all.cend() ? std::nullopt : std::make_optional(*active);
}

// Polls because a widget just shown may not be in KWin's list yet. The title is compared as a
// prefix, so a caption with something appended still matches; among several matches the last in
// the list is taken.
std::optional<TestDesktop::Window> KWinTestDesktop::own(QWidget *window)
{
    std::optional<Window> found;
    (void)QTest::qWaitFor([&] {
        const QVector<Window> mine = windowsOf(QCoreApplication::applicationPid());
        for (const Window &candidate : mine) {
            if (candidate.caption.startsWith(window->windowTitle())) {
                found = candidate;
            }
        }
        return found.has_value();
    });
    return found;
}

bool KWinTestDesktop::place(QWidget *window, const QPoint &topLeft)
{
    const std::optional<Window> mine = own(window);
    return mine && place(mine->id, topLeft);
}

// The script answers true even if no window has the id, so success is judged by asking for the
// windows again until the frame is where it should be. The size is kept.
bool KWinTestDesktop::place(const QString &id, const QPoint &topLeft)
{
    KWinScript::run(QStringLiteral(R"(
for (const c of workspace.clientList()) {
    if (c.internalId.toString() === %1) {
        const g = c.frameGeometry;
        c.frameGeometry = {x: %2, y: %3, width: g.width, height: g.height};
    }
}
answer(true);
)")
                        .arg(quoted(id))
                        .arg(topLeft.x())
                        .arg(topLeft.y()));
    // Sent through the same conversion as the frames in windows(), so both round alike: at scale
    // 1.5 with the desktop at (0, 0), x = 101 becomes 151 in both.
    const QPoint wanted = devicePixels(QRect(topLeft, QSize(1, 1))).topLeft();
    return QTest::qWaitFor([&] {
        const QVector<Window> all = windows();
        return std::any_of(all.cbegin(), all.cend(), [&](const Window &moved) {
            return moved.id == id && moved.frame.topLeft() == wanted;
        });
    });
}

bool KWinTestDesktop::activate(QWidget *window)
{
    const std::optional<Window> mine = own(window);
    return mine && activate(mine->id);
}

// An unknown id leaves the active window as it is, and the wait then ends in false.
bool KWinTestDesktop::activate(const QString &id)
{
    KWinScript::run(QStringLiteral(R"(
for (const c of workspace.clientList()) {
    if (c.internalId.toString() === %1) {
        workspace.activeClient = c;
    }
}
answer(true);
)")
                        .arg(quoted(id)));
    const bool active = QTest::qWaitFor([&] {
        const std::optional<Window> now = activeWindow();
        return now && now->id == id;
    });
    // The compositor draws the active window's decoration a frame later.
    QTest::qWait(100);
    return active;
}
