// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "lastregion.h"

#include "devicepixels.h"
#include "directcapture.h"

#include <KConfigGroup>
#include <KLocalizedString>
#include <KSharedConfig>

namespace
{
// Keeps one rectangle in the state config and cuts that part out of a full-screen capture.
// remember() writes it, rect() reads it back, and cut() clips it to the captured desktop before
// copying. Both keys must stay as they are, or a stored region is lost.
const QString stateGroup = QStringLiteral("LastRegion");
const QString rectKey = QStringLiteral("Rect");

KConfigGroup state()
{
    return KSharedConfig::openStateConfig()->group(stateGroup);
}
}

namespace LastRegion
{
void remember(const QRect &pixels)
{
    // An invalid rectangle leaves the earlier region in place.
    if (!pixels.isValid()) {
        return;
    }
    KConfigGroup group = state();
    group.writeEntry(rectKey, pixels);
    group.sync();
}

std::optional<QRect> rect()
{
    // Written by another process, or another run.
    KSharedConfig::openStateConfig()->reparseConfiguration();
    // A missing entry yields the default QRect(), which is invalid, so it too ends as nullopt.
    const QRect pixels = state().readEntry(rectKey, QRect());
    if (!pixels.isValid()) {
        return std::nullopt;
    }
    return pixels;
}

QString missingText()
{
    return i18n("No region has been chosen yet: choose one with Capture Region first, then Capture Last Region takes it again.");
}

Cut cut(DirectCapture *fullScreen)
{
    Cut cut;
    const std::optional<QRect> pixels = rect();
    if (!pixels) {
        cut.error = missingText();
        return cut;
    }
    const QRect desktop = fullScreen->deviceRect();
    const QRect inside = pixels->intersected(desktop);
    // A region partly off the desktop is trimmed; only one wholly outside is an error.
    if (inside.isEmpty()) {
        cut.error = i18n("The last region chosen is no longer on the screen.");
        return cut;
    }
    // copy() counts from the picture's own corner: on a desktop starting at (-1920, 0), a region
    // at (-1800, 50) is copied from (120, 50).
    cut.picture = fullScreen->picture().copy(inside.translated(-desktop.topLeft()));
    cut.topLeft = DevicePixels::toOverlayRect(inside, fullScreen->overlayRatio()).topLeft();
    return cut;
}
}
