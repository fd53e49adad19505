// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pickablewindow.h"

// Plain value holder: the handle, title and both rectangles are fixed at construction and returned
// unchanged, without checking that the client area lies inside the frame.
PickableWindow::PickableWindow(WId win, const QString &iconName, const QRect &frame, const QRect &client)
    : handle(win)
    , name(iconName)
    , frame(frame)
    , client(client)
{
}

WId PickableWindow::win() const
{
    return handle;
}

QString PickableWindow::iconName() const
{
    return name;
}

QRect PickableWindow::frameRect() const
{
    return frame;
}

QRect PickableWindow::clientRect() const
{
    return client;
}
