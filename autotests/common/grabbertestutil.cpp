// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabbertestutil.h"

#include "desktopgrab.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace GrabberTestUtil
{
// Drives a real grabber and compares pictures pixel by pixel. A test starts the grabber here, ends
// it with confirm(), and checks the result against desktopNow() or a picture worked out by
// veiled(). Null means the overlay did not become visible and exposed in time.
std::unique_ptr<Grabber> startGrabber()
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

// On a null result topLeft is left untouched, so check the picture first.
QPixmap confirm(Grabber *grabber, QPoint *topLeft)
{
    QSignalSpy spy(grabber, &Grabber::regionGrabbed);
    QTest::keyClick(grabber, Qt::Key_Return);
    // The signal may already have come during the key click; waiting then would look for a second
    // one.
    if (spy.isEmpty() && !spy.wait(2000)) {
        return QPixmap();
    }
    *topLeft = spy.first().at(1).toPoint();
    return spy.first().at(0).value<QPixmap>();
}

QImage desktopNow()
{
    return DesktopGrab::grabDesktop().toImage().convertToFormat(QImage::Format_RGB32);
}

// Asks a separate magnifier, given the same font, picture and pointer position, where it would
// place itself. The inputs are set before placement() is read.
OverlayMagnifier::Geometry magnifierPlacement(const QFont &overlayFont, const QImage &desktop, const QPoint &pixel)
{
    OverlayMagnifier magnifier;
    magnifier.setFont(overlayFont);
    magnifier.setPicture(desktop, OverlayMagnifier::monitors());
    magnifier.moveTo(true, pixel);
    return magnifier.placement();
}

// Zero means equal pictures, so a difference in size needs its own value.
int differingPixels(const QImage &a, const QImage &b)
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
            // The mask drops the top byte, which carries no colour in Format_RGB32.
            if ((p[col] & 0xffffff) != (q[col] & 0xffffff)) {
                ++n;
            }
        }
    }
    return n;
}

QImage veiled(const QImage &desktop)
{
    QImage image(desktop.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, desktop.convertToFormat(QImage::Format_Grayscale8));
    // Black at alpha 160 of 255 leaves 95/255 of the grey beneath: white, 255, comes out as about
    // 95.
    painter.fillRect(image.rect(), QColor(0, 0, 0, 160));
    return image;
}

// The loops run over a's size and read b at the same places, so b must not be smaller.
int differingOutside(const QImage &a, const QImage &b, const QRegion &leftOut, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // Every channel has to be within the tolerance: with 1, a red of 100 matches 101 but
            // not 102.
            const bool near = qAbs(qRed(p[col]) - qRed(q[col])) <= tolerance && qAbs(qGreen(p[col]) - qGreen(q[col])) <= tolerance
                && qAbs(qBlue(p[col]) - qBlue(q[col])) <= tolerance;
            // The region is only searched for pixels that differ, which keeps the costlier lookup
            // rare.
            if (!near && !leftOut.contains(QPoint(col, row))) {
                ++n;
            }
        }
    }
    return n;
}
}
