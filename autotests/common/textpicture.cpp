// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textpicture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace
{
// Draws text into pictures and brings text into a form that can be compared. render() measures the
// lines first, sizes the image from that, then draws line by line with icons set beside the text;
// dark() and light() supply the same two colours with their roles swapped.
constexpr int iconSize = 22;
constexpr int iconGap = 8;

QPixmap breezeIcon(const QString &name)
{
    return QIcon(QStringLiteral("/usr/share/icons/breeze/actions/22/%1.svg").arg(name)).pixmap(iconSize, iconSize);
}
}

namespace TextPicture
{
Style dark(const QString &family, int pixelSize)
{
    return {family, pixelSize, QColor(239, 240, 241), QColor(35, 38, 41)};
}

Style light(const QString &family, int pixelSize)
{
    return {family, pixelSize, QColor(35, 38, 41), QColor(239, 240, 241)};
}

QImage render(const QString &text, const Style &style, const QList<LineIcons> &icons)
{
    QFont font(style.family);
    font.setPixelSize(style.pixelSize);
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const bool withIcons = !icons.isEmpty();
    // An icon needs 22 + 6 = 28 pixels, so with icons present the lines grow to at least that,
    // including those that have none.
    const int lineHeight = withIcons ? std::max(metrics.lineSpacing(), iconSize + 6) : metrics.lineSpacing();
    const int margin = lineHeight;
    const int iconRoom = withIcons ? iconSize + iconGap : 0;
    int width = 0;
    for (const QString &line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    // Icon room is kept on both sides of the widest line: 100 pixels of text, a line height of 28
    // and icons give 100 + 56 + 60 = 216.
    QImage picture(width + 2 * margin + 2 * iconRoom, lines.size() * lineHeight + 2 * margin, QImage::Format_RGB32);
    picture.fill(style.background);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(style.text);
    for (int i = 0; i < lines.size(); ++i) {
        const int top = margin + i * lineHeight;
        // Centres the text's ascent and descent in the line: with height 28, ascent 12 and descent
        // 4 the baseline lies 18 below the top, leaving 6 free above and below.
        const int baseline = top + (lineHeight + metrics.ascent() - metrics.descent()) / 2;
        const int left = margin + iconRoom;
        painter.drawText(left, baseline, lines.at(i));
        for (const LineIcons &icon : icons) {
            if (icon.line != i) {
                continue;
            }
            const int iconTop = top + (lineHeight - iconSize) / 2;
            if (!icon.before.isEmpty()) {
                painter.drawPixmap(left - iconRoom, iconTop, breezeIcon(icon.before));
            }
            if (!icon.after.isEmpty()) {
                painter.drawPixmap(left + metrics.horizontalAdvance(lines.at(i)) + iconGap, iconTop, breezeIcon(icon.after));
            }
        }
    }
    return picture;
}

bool hasFamily(const QString &family)
{
    return QFontDatabase().families().contains(family);
}

QString normalised(const QString &text)
{
    QStringList lines;
    const QStringList given = text.split(QLatin1Char('\n'));
    for (const QString &line : given) {
        const QString simple = line.simplified();
        // Drops blank lines at the start and after another blank one, so "", " a  b ", "", "", "c"
        // becomes "a b", "", "c".
        if (simple.isEmpty() && (lines.isEmpty() || lines.last().isEmpty())) {
            continue;
        }
        lines.append(simple);
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(QLatin1Char('\n'));
}
}
