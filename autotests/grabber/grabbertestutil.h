// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "desktopgrab.h"
#include "grabber.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace GrabberTestUtil
{
// A grabber shown as the tray shows it, once its overlay is up.
inline std::unique_ptr<Grabber> startGrabber()
{
    auto grabber = std::make_unique<Grabber>(nullptr);
    grabber->show();
    if (!QTest::qWaitFor([&] {
            return grabber->isVisible() && grabber->width() > 0;
        })) {
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(grabber.get())) {
        return nullptr;
    }
    return grabber;
}

// The X screen as it is now, in device pixels.
inline QImage desktopNow()
{
    return DesktopGrab::grabDesktop().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb rgb(const QImage &image, const QPoint &p)
{
    return image.pixel(p) | 0xff000000;
}

// The number of pixels whose colour differs.
inline int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) {
        return -1;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if ((p[col] & 0xffffff) != (q[col] & 0xffffff)) {
                ++n;
            }
        }
    }
    return n;
}
}
