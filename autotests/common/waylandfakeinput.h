// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "sessioninput.h"

#include <QVector>

#include <memory>

struct wl_display;
namespace KWayland::Client
{
class FakeInput;
class Registry;
}

/**
 * Input through KWin's fake-input protocol (org_kde_kwin_fake_input), on a
 * Wayland connection of its own: KWin delivers it as it delivers a mouse's
 * and a keyboard's. KWin offers the protocol to tests with its permission
 * checks off, or to a program whose desktop file lists it.
 */
class WaylandFakeInput : public SessionInput
{
public:
    WaylandFakeInput();
    ~WaylandFakeInput() override;

    bool isValid() const override;
    void movePointer(const QPoint &position) override;
    void pressButton(int button) override;
    void releaseButton(int button) override;
    void key(const QString &combination) override;

    /// The Linux key codes of a combination, modifiers first; empty for an unknown name.
    static QVector<quint32> keyCodes(const QString &combination);

private:
    // Until KWin has handled everything sent.
    void sync();

    wl_display *display = nullptr;
    std::unique_ptr<KWayland::Client::Registry> registry;
    std::unique_ptr<KWayland::Client::FakeInput> input;
};
