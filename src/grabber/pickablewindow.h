// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <KWindowInfo>

#include <QMargins>
#include <QRect>

/**
 * A window as the user sees it on the screen.
 *
 * A window that draws its own decorations and shadow (GTK programs, browsers,
 * ...) tells the width of its shadow in _GTK_FRAME_EXTENTS; the window
 * manager gives it no frame, and its geometry includes the shadow. The
 * rectangles here leave the shadow out. Device pixels, as the window system
 * measures them.
 */
class PickableWindow
{
public:
    // Reads the window's information with @p properties and its shadow.
    PickableWindow(WId id, NET::Properties properties);
    PickableWindow(const KWindowInfo &info, const QMargins &shadow);

    const KWindowInfo &info() const;
    WId win() const;
    QString iconName() const;
    QMargins shadow() const;

    // The window with the window manager's decorations.
    QRect frameRect() const;
    // The window without them.
    QRect clientRect() const;

    // The shadow margins a window announces; none when it announces none.
    static QMargins readShadow(WId id);

private:
    KWindowInfo windowInfo;
    QMargins shadowMargins;
};
