// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "waylandfakeinput.h"

#include <KWayland/Client/fakeinput.h>
#include <KWayland/Client/registry.h>

#include <QHash>
#include <QTest>

#include <linux/input-event-codes.h>
#include <wayland-client.h>

using namespace KWayland::Client;

namespace
{
// Sends pointer and key input to the compositor over a Wayland connection of its own. The
// constructor connects, looks for the fake-input interface and authenticates; without a connection
// or the interface, input stays null, isValid() is false and the input methods send nothing.
// Requests are followed by sync(), so the compositor has handled them before the caller goes on.
// The helpers turn button numbers and key names into Linux codes.
quint32 buttonCode(int button)
{
    switch (button) {
    case 2:
        return BTN_MIDDLE;
    case 3:
        return BTN_RIGHT;
    default:
        return BTN_LEFT;
    }
}

const QHash<QString, quint32> &namedKeys()
{
    static const QHash<QString, quint32> keys = {
        {QStringLiteral("Escape"), KEY_ESC},
        {QStringLiteral("Return"), KEY_ENTER},
        {QStringLiteral("Print"), KEY_SYSRQ},
        {QStringLiteral("super"), KEY_LEFTMETA},
        {QStringLiteral("shift"), KEY_LEFTSHIFT},
        {QStringLiteral("ctrl"), KEY_LEFTCTRL},
        {QStringLiteral("alt"), KEY_LEFTALT},
        {QStringLiteral("Tab"), KEY_TAB},
        {QStringLiteral("space"), KEY_SPACE},
        {QStringLiteral("Left"), KEY_LEFT},
        {QStringLiteral("Right"), KEY_RIGHT},
        {QStringLiteral("Up"), KEY_UP},
        {QStringLiteral("Down"), KEY_DOWN},
        {QStringLiteral("Delete"), KEY_DELETE},
        {QStringLiteral("BackSpace"), KEY_BACKSPACE},
    };
    return keys;
}

quint32 letterCode(QChar letter)
{
    // Key codes follow the rows of the keyboard and not the alphabet, so they need a table.
    static const quint32 codes[26] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
                                      KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    const QChar lower = letter.toLower();
    // Zero stands for no key, as for digits. "A" and "a" give the same code, with no Shift added.
    return lower >= QLatin1Char('a') && lower <= QLatin1Char('z') ? codes[lower.unicode() - 'a'] : 0;
}
}

WaylandFakeInput::WaylandFakeInput()
{
    display = wl_display_connect(nullptr);
    if (!display) {
        return;
    }
    registry = std::make_unique<Registry>();
    registry->create(display);
    registry->setup();
    // The announcements arrive during this round trip; before it the registry would know no
    // interface.
    wl_display_roundtrip(display);
    const Registry::AnnouncedInterface announced = registry->interface(Registry::Interface::FakeInput);
    if (announced.name == 0) {
        return;
    }
    input.reset(registry->createFakeInput(announced.name, announced.version));
    input->authenticate(QStringLiteral("Vistrel tests"), QStringLiteral("The tests drive the pointer and the keys."));
    sync();
}

WaylandFakeInput::~WaylandFakeInput()
{
    // The protocol objects must go while the connection is open; left to the members' own
    // destruction, they would outlive the disconnect.
    input.reset();
    registry.reset();
    if (display) {
        wl_display_disconnect(display);
    }
}

bool WaylandFakeInput::isValid() const
{
    return input && input->isValid();
}

void WaylandFakeInput::sync()
{
    // Blocks until the compositor has answered, and needs an open connection, hence the isValid()
    // checks in the input methods.
    wl_display_roundtrip(display);
    // What KWin made of it reaches this process's windows through the event loop.
    QTest::qWait(20);
}

void WaylandFakeInput::movePointer(const QPoint &position)
{
    if (!isValid()) {
        return;
    }
    input->requestPointerMoveAbsolute(position);
    sync();
}

void WaylandFakeInput::pressButton(int button)
{
    if (!isValid()) {
        return;
    }
    input->requestPointerButtonPress(buttonCode(button));
    sync();
}

void WaylandFakeInput::releaseButton(int button)
{
    if (!isValid()) {
        return;
    }
    input->requestPointerButtonRelease(buttonCode(button));
    sync();
}

QVector<quint32> WaylandFakeInput::keyCodes(const QString &combination)
{
    QVector<quint32> codes;
    const QStringList names = combination.split(QLatin1Char('+'));
    for (const QString &name : names) {
        quint32 code = namedKeys().value(name);
        if (!code && name.size() == 1) {
            code = letterCode(name.at(0));
        }
        if (!code) {
            // One unknown name voids the whole combination, so key() doesn't press half of it.
            return {};
        }
        codes.append(code);
    }
    return codes;
}

void WaylandFakeInput::key(const QString &combination)
{
    const QVector<quint32> codes = keyCodes(combination);
    if (!isValid() || codes.isEmpty()) {
        qWarning() << "cannot press" << combination;
        return;
    }
    for (quint32 code : codes) {
        input->requestKeyboardKeyPress(code);
    }
    // Released in reverse, as on a keyboard: "ctrl+a" presses Ctrl, A and releases A, Ctrl, so the
    // modifier covers the whole stroke.
    for (auto it = codes.crbegin(); it != codes.crend(); ++it) {
        input->requestKeyboardKeyRelease(*it);
    }
    sync();
}
