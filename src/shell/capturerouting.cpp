// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "capturerouting.h"

#include "capturebackend.h"
#include "capturecountdown.h"
#include "directcapture.h"
#include "lastregion.h"
#include "shellnotification.h"

#include <KLocalizedString>
#include <KMessageBox>
#include <KNotification>

#include <QPixmap>

// Decides what becomes of a capture request: it waits out a delay, asks for the overlay, or takes
// a picture directly and hands it on with its position. Delayed and immediate requests meet in
// captureNow(), so the checks there are made when the wait ends, not when the request comes in.
// One direct capture runs at a time, and directCapture marks it as under way until its result
// arrives.
CaptureRouting::CaptureRouting(const OverlayShown &overlayShown, QObject *parent)
    : QObject(parent)
    , overlayShown(overlayShown)
    , countdown(new CaptureCountdown(this))
{
    connect(countdown, &CaptureCountdown::secondsLeftChanged, this, &CaptureRouting::secondsLeftChanged);
    connect(countdown, &CaptureCountdown::finished, this, [this] {
        Q_EMIT secondsLeftChanged(0);
        captureNow(delayedRequest);
    });
}

void CaptureRouting::request(const CaptureRequest &request)
{
    // A request while a delayed capture waits calls the wait off.
    if (countdown->isRunning()) {
        cancelCountdown();
        // The new request is dropped along with the waiting one, even if it has no delay.
        return;
    }
    if (request.delay.count() > 0) {
        delayedRequest = request;
        countdown->start(request.delay);
        return;
    }
    captureNow(request);
}

void CaptureRouting::cancelCountdown()
{
    countdown->cancel();
    // Cancelling does not emit finished(), so the 0 that ends the display of the countdown has to
    // be sent here.
    Q_EMIT secondsLeftChanged(0);
    // The tray icon's countdown is gone; without this a click leaves no trace of what it did.
    ShellNotification::make(QStringLiteral("capturecancelled"), i18n("The delayed capture has been called off."), KNotification::CloseOnTimeout, this)
        ->sendEvent();
}

void CaptureRouting::captureNow(const CaptureRequest &request)
{
    if (request.interactive) {
        Q_EMIT overlayRequested();
        return;
    }
    if (!request.area) {
        return;
    }
    // The overlay itself is not what anyone wants captured; nor is a second
    // picture while the window system still sends the first.
    if (overlayShown() || directCapture) {
        return;
    }
    // Checked before the picture is taken, as a capture without a remembered region would have
    // nothing to be cut to.
    if (request.lastRegion && !LastRegion::rect()) {
        Q_EMIT lastRegionMissing();
        return;
    }
    CaptureBackend *backend = CaptureBackend::instance();
    const QString unavailable = backend->unavailableReason();
    if (!unavailable.isEmpty()) {
        KMessageBox::error(nullptr, unavailable, QString());
        return;
    }
    directCapture = backend->capture(*request.area, this);
    connect(directCapture, &DirectCapture::finished, this, [this, capture = directCapture.data(), lastRegion = request.lastRegion](bool captured) {
        // Deletion waits for the event loop, so the error text and the picture can still be read
        // from the capture below.
        capture->deleteLater();
        // Cleared before a message box opens, since the box runs its own event loop and a request
        // arriving meanwhile would otherwise be ignored.
        directCapture.clear();
        if (!captured) {
            KMessageBox::error(nullptr, capture->errorString(), QString());
            return;
        }
        if (lastRegion) {
            const LastRegion::Cut cut = LastRegion::cut(capture);
            if (!cut.error.isEmpty()) {
                KMessageBox::error(nullptr, cut.error, QString());
                return;
            }
            // this-> is needed because the lambda's bool parameter hides the signal of the same
            // name.
            Q_EMIT this->captured(QPixmap::fromImage(cut.picture), cut.topLeft);
            return;
        }
        Q_EMIT this->captured(QPixmap::fromImage(capture->takePicture()), capture->topLeft());
    });
    // Started only after connecting, so that a result delivered during start() is not missed.
    directCapture->start();
}
