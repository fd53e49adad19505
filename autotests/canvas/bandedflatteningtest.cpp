// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "bandedflattening.h"
#include "itemtext.h"
#include "toolkitwindow.h"

#include <QGraphicsTextItem>
#include <QStandardPaths>

namespace
{
// Where two pictures of one size differ, for the failure message.
QString differences(const QImage &one, const QImage &other)
{
    // The loops below take their bounds from one alone and read both pictures at the same
    // coordinates, so callers must have compared the sizes first, as the test does.
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                // The old value of count is tested, so just the first difference in row order is
                // kept; if the pictures agree, the point stays at -1,-1.
                if (count++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    return QStringLiteral("%1 pixels differ, the first at %2,%3").arg(count).arg(first.x()).arg(first.y());
}
}

// Paints the canvas band by band through startFlattening() and paintBand() and compares the result
// pixel by pixel with finalPixmap(). A second test checks that bands are refused while a text box
// has the keyboard focus.
class BandedFlatteningTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void bandsGiveThePictureFlattenedInOnePiece_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("16 rows") << 16;
        QTest::newRow("37 rows") << 37;
        QTest::newRow("130 rows") << 130;
        // Asks for far more rows than the window's picture has, so the band has to end at the
        // picture's bottom edge.
        QTest::newRow("all at once") << 100000;
    }

    void bandsGiveThePictureFlattenedInOnePiece()
    {
        QFETCH(int, rows);
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        // Edges and blurred shadows across the band edges of every height.
        auto box = window.draw(window.boxBtn, QPointF(40, 90), QPointF(200, 171));
        QVERIFY(box);
        QVERIFY(window.draw(window.ellipseBtn, QPointF(220, 31), QPointF(380, 150)));
        QVERIFY(window.draw(window.arrowBtn, QPointF(400, 60), QPointF(560, 203)));
        QVERIFY(window.draw(window.numberedBtn, QPointF(640, 129), QPointF(640, 129)));
        auto textBox = window.draw(window.textBtn, QPointF(100, 250), QPointF(420, 335));
        QVERIFY(textBox);
        QGraphicsTextItem *text = textOf(textBox);
        QVERIFY(text);
        QTRY_VERIFY(text->hasFocus());
        QTest::keyClicks(window.snapshotCanvas, QStringLiteral("Bands of text, gjpqy ÄÖÜ"));
        // Selecting the box ends the typing; the selection stays on the screen.
        window.input.click(QPointF(120, 130));
        QVERIFY(box->isSelected());

        std::unique_ptr<BandedFlattening> flattening = window.snapshotCanvas->startFlattening();
        QVERIFY(flattening);
        while (!flattening->isFinished()) {
            // A refused band ends the test at once; without this check isFinished() might stay
            // false and the loop would not end.
            QVERIFY(window.snapshotCanvas->paintBand(flattening.get(), rows));
            // The canvas repaints between the bands, as in the editor.
            window.snapshotCanvas->viewport()->update();
            // update() merely schedules a repaint; it takes place here, before the next band.
            QCoreApplication::processEvents();
        }
        QVERIFY(box->isSelected());
        const QImage banded = flattening->takePicture().toImage();
        const QImage whole = window.snapshotCanvas->finalPixmap().toImage();
        // Size and format come first, so that differences() can read both pictures at the same
        // coordinates.
        QCOMPARE(banded.size(), whole.size());
        QCOMPARE(banded.format(), whole.format());
        QVERIFY2(banded == whole, qPrintable(differences(banded, whole)));
    }

    // Opens a text box in the middle of a flattening: the running one must refuse its next band,
    // and a new one must not start.
    void noBandsWhileATextIsTyped()
    {
        ToolkitWindow window;
        QVERIFY(window.showAndActivate());
        auto box = window.draw(window.boxBtn, QPointF(40, 90), QPointF(200, 170));
        QVERIFY(box);
        window.input.click(QPointF(120, 130));
        // A selected box is no obstacle: flattening starts and paints a band, so the refusal below
        // comes from the text box.
        std::unique_ptr<BandedFlattening> flattening = window.snapshotCanvas->startFlattening();
        QVERIFY(flattening);
        QVERIFY(window.snapshotCanvas->paintBand(flattening.get(), 50));

        auto textBox = window.draw(window.textBtn, QPointF(100, 250), QPointF(420, 335));
        QVERIFY(textBox);
        QTRY_VERIFY(textOf(textBox)->hasFocus());
        // Its text cursor would show in the picture.
        QVERIFY(!window.snapshotCanvas->paintBand(flattening.get(), 50));
        QVERIFY(!window.snapshotCanvas->startFlattening());
    }
};

QTEST_MAIN(BandedFlatteningTest)
#include "bandedflatteningtest.moc"
