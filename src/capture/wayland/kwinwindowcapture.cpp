// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinwindowcapture.h"

#include "kwinscreenshot.h"

#include <utility>

// Captures one window by its uuid: begin() starts a KWinScreenshot request, and its answer goes to
// succeed() with the picture or to fail() with the request's error.
KWinWindowCapture::KWinWindowCapture(const QByteArray &uuid, bool withDecoration, QObject *parent)
    : DirectCapture(parent)
    , uuid(uuid)
    , withDecoration(withDecoration)
{
}

void KWinWindowCapture::begin()
{
    const QVariantMap options{{QStringLiteral("include-decoration"), withDecoration}, {QStringLiteral("include-shadow"), false}};
    auto screenshot = new KWinScreenshot(QStringLiteral("CaptureWindow"), {QString::fromLatin1(uuid)}, options, this);
    connect(screenshot, &KWinScreenshot::finished, this, [this, screenshot](bool captured) {
        screenshot->deleteLater();
        if (!captured) {
            fail(screenshot->errorString());
            return;
        }
        QImage picture = screenshot->takePicture();
        const qreal ratio = picture.devicePixelRatio();
        // The ratio is handed to succeed() separately. With the picture's own reset to 1, the
        // picture and its rectangle are both in device pixels.
        picture.setDevicePixelRatio(1.0);
        const QRect rect(QPoint(0, 0), picture.size());
        succeed(std::move(picture), rect, ratio);
    });
    screenshot->start();
}
