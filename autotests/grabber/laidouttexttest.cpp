// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "laidouttext.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace
{
// Holds LaidOutText to what Qt itself does with the same text and font. Each data row gives a
// text, an alignment, a kind of rectangle and a resolution. The test first compares the laid out
// size with the one QFontMetrics gives, then paints the text once with QPainter::drawText() and
// once with LaidOutText::draw() and compares the two images pixel for pixel. Both images start
// from canvas() and both painters from prepare(), so a difference comes from how the text is
// drawn.
const QColor textColor(218, 218, 218);

// Just the family comes from the system, so the text's size in pixels can differ between machines.
// The test therefore holds no fixed sizes and compares with what Qt measures in the same run.
QFont boxFont()
{
    return QFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), 8, QFont::Bold, false);
}

// At the resolution fonts are measured at, as a window's pixels are, unless
// dpi is given.
QImage canvas(int dpi = 0)
{
    QImage image(420, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 60, 80));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const bool standard = QCoreApplication::testAttribute(Qt::AA_Use96Dpi);
    // QImage keeps its resolution in dots per metre, and an inch is 0.0254 m: 96 dpi becomes 3780
    // and 144 dpi becomes 5669. A dpi of 0 means 96 under Qt::AA_Use96Dpi, else the screen's
    // logical resolution.
    image.setDotsPerMeterX(qRound((dpi ? dpi : standard ? 96 : screen->logicalDotsPerInchX()) / 0.0254));
    image.setDotsPerMeterY(qRound((dpi ? dpi : standard ? 96 : screen->logicalDotsPerInchY()) / 0.0254));
    return image;
}

// As a window's painter is in a left-to-right language.
void prepare(QPainter *painter, const QFont &font)
{
    painter->setLayoutDirection(Qt::LeftToRight);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setFont(font);
    painter->setPen(QPen(textColor, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
}
}

class LaidOutTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresAndDrawsWhatQtDoes_data();
    void measuresAndDrawsWhatQtDoes();
};

void LaidOutTextTest::measuresAndDrawsWhatQtDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("dpi");

    const QList<std::pair<const char *, QString>> texts = {
        {"size", QStringLiteral("3840 x 2160")},
        {"size and window", QStringLiteral("1280 x 720\nKonsole — ~/src")},
        {"magnifier label", QStringLiteral("1919, 1079\n#1f7a4d")},
        {"three lines", QStringLiteral("Click on a window\nPress Enter key when done\nPress Esc key to exit")},
        {"tabs and returns", QStringLiteral("a\tb\rc")},
        {"spaces at the ends", QStringLiteral("  both ends  ")},
        {"right to left", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 42")},
        {"one character", QStringLiteral("x")},
    };
    const QList<std::pair<const char *, int>> alignments = {
        {"left, centred down", Qt::AlignLeft | Qt::AlignVCenter},
        {"centred", Qt::AlignCenter},
        {"top left", Qt::AlignLeft | Qt::AlignTop},
    };
    // Drawn as drawText() draws at a resolution other than the one measured at.
    QTest::newRow("size, at another resolution") << texts.first().second << int(Qt::AlignLeft | Qt::AlignVCenter) << QStringLiteral("measured") << 144;
    for (const auto &[textName, text] : texts) {
        for (const auto &[alignmentName, alignment] : alignments) {
            for (const char *room : {"measured", "roomy", "too short", "too narrow"}) {
                QTest::addRow("%s, %s, %s", textName, alignmentName, room) << text << alignment << QString::fromLatin1(room) << 0;
            }
        }
    }
}

void LaidOutTextTest::measuresAndDrawsWhatQtDoes()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QString, room);
    QFETCH(int, dpi);

    const QFont font = boxFont();
    const LaidOutText laidOut(text, font);
    // Neither Qt::TextSingleLine nor Qt::TextWordWrap is set, so a newline starts a new line and
    // the empty rectangle wraps nothing.
    const QSize size = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft, text).size();
    QCOMPARE(laidOut.size(), size);

    QRect rect(QPoint(17, 23), size);
    if (room == QLatin1String("roomy")) {
        rect.adjust(0, 0, 61, 37);
    } else if (room == QLatin1String("too short")) {
        // Half the measured size makes the text overflow its rectangle, so the row also compares
        // what is cut off and where.
        rect.setHeight(size.height() / 2);
    } else if (room == QLatin1String("too narrow")) {
        rect.setWidth(size.width() / 2);
    }
    QImage expected = canvas(dpi);
    {
        // The inner scope ends the painter before the image is compared.
        QPainter painter(&expected);
        prepare(&painter, font);
        painter.drawText(rect, alignment, text);
    }
    QImage drawn = canvas(dpi);
    {
        QPainter painter(&drawn);
        prepare(&painter, font);
        // Twice, as a box drawn in pieces draws it more than once.
        painter.setClipRect(QRect(0, 0, 60, 160));
        laidOut.draw(&painter, rect, Qt::Alignment(alignment));
        // The two clips cover columns 0 to 59 and 60 to 419, the whole canvas without overlap. A
        // shared column would have its antialiased edges blended twice and differ from the single
        // drawText().
        painter.setClipRect(QRect(60, 0, 360, 160));
        laidOut.draw(&painter, rect, Qt::Alignment(alignment));
    }
    // Had drawText() painted nothing, two blank images would compare equal and the row would prove
    // nothing.
    QVERIFY(expected != canvas(dpi));
    QCOMPARE(drawn, expected);
}

QTEST_MAIN(LaidOutTextTest)

#include "laidouttexttest.moc"
