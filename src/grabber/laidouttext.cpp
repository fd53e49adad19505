// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "laidouttext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <cmath>

namespace
{
// No line is ever wrapped.
constexpr qreal unbounded = 0x01000000;

// The text as drawText() lays it out: a line break starts a line, a tab or
// carriage return is a space.
QString laidOutForm(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\n')) {
            c = QChar::LineSeparator;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

// Up to which line drawText() lays out into a rectangle of height, and how
// tall those lines are: it stops after the first that reaches the bottom.
struct ShownLines {
    int count = 0;
    qreal height = 0;
    qreal width = 0;
};

// The resolution a font measures at when no paint device is given.
QPoint defaultDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        return QPoint(96, 96);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        return QPoint(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    }
    return QPoint(100, 100);
}

// A painter's font takes the families to fall back on from its device's
// font; a family of its own comes first all the same.
bool drawsInTheSameFont(QFont painterFont, QFont font)
{
    const QStringList families = painterFont.families();
    if (!families.isEmpty() && families.constFirst() != font.family()) {
        return false;
    }
    painterFont.setFamilies({});
    font.setFamilies({});
    return painterFont == font;
}

ShownLines shownLines(const QTextLayout &layout, qreal height)
{
    ShownLines shown;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        shown.count = i + 1;
        shown.height = line.position().y() + line.ascent() + line.descent();
        shown.width = std::max(shown.width, line.naturalTextWidth());
        if (shown.height >= height) {
            break;
        }
    }
    return shown;
}
}

LaidOutText::LaidOutText() = default;

LaidOutText::LaidOutText(const QString &text, const QFont &font)
    : original(text)
    , font(font)
    , dpi(defaultDpi())
{
    // Length variants are left to drawText().
    if (text.isEmpty() || text.contains(QChar(ushort(0x9c)))) {
        measured = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft, text).size();
        return;
    }
    layout = std::make_shared<QTextLayout>(laidOutForm(text), font);
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(unbounded);
        // Lines start on whole pixels.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    layout->endLayout();
    measured = QRectF(0, 0, width, height).toAlignedRect().size();
}

LaidOutText::~LaidOutText() = default;

QSize LaidOutText::size() const
{
    return measured;
}

bool LaidOutText::drawsAsLaidOut(const QPainter *painter, Qt::Alignment alignment) const
{
    const Qt::Alignment across = alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment down = alignment & Qt::AlignVertical_Mask;
    const QPaintDevice *device = painter->device();
    return layout && painter->layoutDirection() == Qt::LeftToRight && (across == Qt::AlignLeft || across == Qt::AlignHCenter)
        && (down == Qt::AlignTop || down == Qt::AlignVCenter) && device && QPoint(device->logicalDpiX(), device->logicalDpiY()) == dpi
        && drawsInTheSameFont(painter->font(), font) && !font.underline() && !font.overline() && !font.strikeOut();
}

void LaidOutText::draw(QPainter *painter, const QRect &rect, Qt::Alignment alignment) const
{
    if (!drawsAsLaidOut(painter, alignment)) {
        painter->save();
        painter->setFont(font);
        painter->drawText(rect, int(alignment), original);
        painter->restore();
        return;
    }
    const QRectF r(rect);
    const ShownLines shown = shownLines(*layout, r.height());
    const qreal down = (alignment & Qt::AlignVCenter) ? (r.height() - shown.height) / 2 : 0;
    const bool centred = alignment & Qt::AlignHCenter;
    const QRectF bounds(r.x() + (centred ? (r.width() - shown.width) / 2 : 0), r.y() + down, shown.width, shown.height);
    const bool clipped = !r.contains(bounds);
    if (clipped) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < shown.count; ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal across = centred ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        line.draw(painter, QPointF(r.x() + across, r.y() + down));
    }
    if (clipped) {
        painter->restore();
    }
}
