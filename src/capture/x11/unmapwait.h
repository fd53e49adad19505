// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "hiddenwindowwait.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <vector>

class QWidget;

/**
 * Waits until the X server has taken the program's hidden windows off the
 * screen, so that a grab right after them shows none of them.
 *
 * The server handles a connection's requests in order: once the answer to a
 * query sent after a hide says the window is unmapped, it is. Under a
 * compositing window manager an unmapped window stays on the screen until the
 * compositor paints the next frame: the wait goes on until the screen where
 * a window was hidden shortly before changes. Each wait ends after a bound
 * in any case.
 */
class UnmapWait : public HiddenWindowWait
{
    Q_OBJECT

public:
    explicit UnmapWait(QObject *parent = nullptr);
    ~UnmapWait() override;

    void setOwnWidget(const QWidget *widget) override;
    void start() override;
    void cancel() override;

    /// Whether the server shows none of the program's hidden windows now.
    static bool hiddenWindowsUnmapped();
    /// Whether a compositing manager paints the screen: an unmapped window
    /// stays on it until the compositor's next frame.
    static bool compositorRuns();
    /// The screen's pixels in rect (device pixels) as the server holds them, opaque.
    static QImage screenPixels(const QRect &rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HiddenArea {
        QRect pixels;
        QImage shown;
        QElapsedTimer since;
    };

    void check();
    bool compositorRepainted();

    QTimer timer;
    QElapsedTimer waited;
    const QWidget *ownWidget = nullptr;
    bool compositing = false;
    // What the screen showed where windows were hidden lately, while a compositor runs.
    std::vector<HiddenArea> hiddenAreas;
};
