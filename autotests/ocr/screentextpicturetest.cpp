// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The picture handed to the engine: grey, dark text on light, small text scaled up.

#include "screentextpicture.h"

#include "textpicture.h"

#include <QPainter>
#include <QTest>

// Feeds rendered and hand-painted pictures to ScreenTextPicture and checks the pixels and sizes
// that come back. Light and dark colour schemes must both end as dark text on a light background,
// transparent areas must end white, and the scale factor must follow the line height. Qt Test
// fills the rows from a _data slot, then calls the slot of the same name once per row, where
// QFETCH takes the values. Each test builds its own input, so none relies on another having run.
class ScreenTextPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textBecomesDarkOnLight_data()
    {
        QTest::addColumn<TextPicture::Style>("style");
        QTest::newRow("dark on light stays") << TextPicture::light(QStringLiteral("DejaVu Sans"), 24);
        QTest::newRow("light on dark is inverted") << TextPicture::dark(QStringLiteral("DejaVu Sans"), 24);
        // By qGray the yellow is 215 and the blue 45, so a picture left as it is would fail the
        // background limit of 160 below.
        QTest::newRow("yellow on blue is inverted") << TextPicture::Style{QStringLiteral("DejaVu Sans"), 24, QColor(255, 230, 80), QColor(20, 40, 120)};
        QTest::newRow("blue on yellow stays") << TextPicture::Style{QStringLiteral("DejaVu Sans"), 24, QColor(20, 40, 120), QColor(255, 230, 80)};
    }
    void textBecomesDarkOnLight()
    {
        QFETCH(TextPicture::Style, style);
        const QImage grey = ScreenTextPicture::grey(TextPicture::render(QStringLiteral("Hello"), style));
        QCOMPARE(grey.format(), QImage::Format_Grayscale8);
        // The corner is background; the darkest pixel is in a letter.
        const int background = qGray(grey.pixel(0, 0));
        int darkest = 255;
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                darkest = std::min(darkest, qGray(grey.pixel(x, y)));
            }
        }
        QVERIFY2(background > 160, qPrintable(QString::number(background)));
        QVERIFY2(darkest < 90, qPrintable(QString::number(darkest)));
        QVERIFY(!ScreenTextPicture::hasDarkBackground(grey));
    }

    void transparencyIsWhite()
    {
        QImage picture(40, 20, QImage::Format_ARGB32);
        // Qt::transparent is black with alpha 0, so merely dropping the alpha would give 0 at the
        // corner, not 255.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.fillRect(QRect(10, 5, 10, 10), Qt::black);
        painter.end();
        const QImage grey = ScreenTextPicture::grey(picture);
        QCOMPARE(qGray(grey.pixel(0, 0)), 255);
        QCOMPARE(qGray(grey.pixel(12, 8)), 0);
    }

    void smallTextIsScaledUp_data()
    {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("factor");
        // A height of 0 still gives factor 2. The rows put the step to 1 somewhere between 18 and
        // 22 without fixing where.
        QTest::newRow("no line found") << 0 << 2;
        QTest::newRow("tiny text") << 8 << 2;
        QTest::newRow("a 10-point line") << 15 << 2;
        QTest::newRow("a 16-pixel line") << 18 << 2;
        QTest::newRow("large enough") << 22 << 1;
        QTest::newRow("a heading") << 40 << 1;
    }
    void smallTextIsScaledUp()
    {
        QFETCH(int, lineHeight);
        QFETCH(int, factor);
        QCOMPARE(ScreenTextPicture::scaleFactor(lineHeight), factor);
        QImage grey(30, 10, QImage::Format_Grayscale8);
        grey.fill(200);
        const QImage scaled = ScreenTextPicture::scaledUp(grey, factor);
        QCOMPARE(scaled.size(), grey.size() * factor);
        QCOMPARE(scaled.format(), QImage::Format_Grayscale8);
        // With factor 2 the picture becomes 60 by 20 and this reads pixel 59, 19, so the grey must
        // reach the last corner.
        QCOMPARE(qGray(scaled.pixel(scaled.width() - 1, scaled.height() - 1)), 200);
    }
};

QTEST_MAIN(ScreenTextPictureTest)

#include "screentextpicturetest.moc"
