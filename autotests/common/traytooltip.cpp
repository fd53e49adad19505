// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "traytooltip.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QtEndian>

namespace
{
// Reads a tray item's properties over D-Bus and unpacks them by hand. itemProperty() makes a
// blocking Get call and takes the argument out of the variant; its valid flag tells the callers
// whether to unpack it or return an empty result. The tool tip and icon readers share
// readPixmaps(), as both properties hold an array of pictures.
QDBusArgument itemProperty(const QString &service, const QString &name, bool *valid)
{
    QDBusInterface properties(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierItem"), name);
    *valid = reply.isValid();
    return *valid ? reply.value().variant().value<QDBusArgument>() : QDBusArgument();
}

// Reads an array of (width, height, ARGB32 in network byte order), keeping the largest.
QImage readPixmaps(const QDBusArgument &pixmaps)
{
    QImage largest;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width;
        int height;
        QByteArray pixels;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> pixels;
        pixmaps.endStructure();
        // The structure is closed by now, so skipping leaves the array at the next picture. Widths
        // 22, 48, 32 leave 48, and of equal widths the first stays; 22 by 22 pixels must come with
        // 1936 bytes.
        if (width <= largest.width() || pixels.size() != width * height * 4) {
            continue;
        }
        largest = QImage(width, height, QImage::Format_ARGB32);
        const auto *source = reinterpret_cast<const quint32 *>(pixels.constData());
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(largest.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // Swaps bytes on little-endian machines: FF 10 20 30 becomes 0xFF102030, the order
                // QRgb has.
                line[x] = qFromBigEndian(source[y * width + x]);
            }
        }
    }
    pixmaps.endArray();
    return largest;
}
}

TrayToolTip trayToolTip(const QDBusArgument &toolTip)
{
    TrayToolTip read;
    toolTip.beginStructure();
    // The argument is read in sequence, so the pictures have to be read, though dropped, to reach
    // the title.
    toolTip >> read.iconName;
    (void)readPixmaps(toolTip);
    toolTip >> read.title >> read.subTitle;
    toolTip.endStructure();
    return read;
}

TrayToolTip trayToolTipOf(const QString &service)
{
    bool valid = false;
    const QDBusArgument toolTip = itemProperty(service, QStringLiteral("ToolTip"), &valid);
    return valid ? trayToolTip(toolTip) : TrayToolTip();
}

QString toolTipSubTitle(const QDBusArgument &toolTip)
{
    return trayToolTip(toolTip).subTitle;
}

QString trayToolTipSubTitle(const QString &service)
{
    return trayToolTipOf(service).subTitle;
}

QImage trayIconPixmap(const QString &service)
{
    bool valid = false;
    const QDBusArgument pixmaps = itemProperty(service, QStringLiteral("IconPixmap"), &valid);
    return valid ? readPixmaps(pixmaps) : QImage();
}
