// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "scalepropertytooleditor.h"

#include "scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace
{
// The size row of the property tool bar: a slider 1 to 9 at 5 in its own widget.
struct SizeRow {
    // The slider gets row as its parent, so it is destroyed together with it and needs no delete.
    SizeRow()
        : slider(new QSlider(Qt::Vertical, &row))
    {
        auto layout = new QHBoxLayout(&row);
        layout->addWidget(slider);
        slider->setRange(1, 9);
        slider->setValue(5);
    }
    // Has to stay ahead of slider: members are built in the order of declaration, and the slider's
    // constructor is given the address of row.
    QWidget row;
    QSlider *slider;
};

// Builds a scale in one expression, for use in comparisons and data rows.
Scale scale(double min, double max, double pivot, double value)
{
    Scale s(min, max, pivot);
    s.setValue(value);
    return s;
}
}

class ScalePropertyToolEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void startsFromTheSlider()
    {
        SizeRow size;
        ScalePropertyToolEditor editor(size.slider);
        // The editor is given the slider but hands out the slider's parent, so the whole row goes
        // into the tool bar.
        QCOMPARE(editor.widget(), &size.row);
        QCOMPARE(editor.value().value<Scale>(), scale(1, 9, 5, 5));
    }

    void sliderMoveIsAnnounced()
    {
        SizeRow size;
        size.row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&size.row));
        ScalePropertyToolEditor editor(size.slider);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        size.slider->setFocus();
        // The End key takes the slider to its maximum in one step, which makes exactly one
        // announcement.
        QTest::keyClick(size.slider, Qt::Key_End);
        QCOMPARE(size.slider->value(), 9);

        QCOMPARE(changed.count(), 1);
        const Scale announced = changed.at(0).at(0).value<Scale>();
        QCOMPARE(announced.min(), 1.0);
        QCOMPARE(announced.max(), 9.0);
        // The pivot stays at 5 while the value moves to 9.
        QCOMPARE(announced.pivot(), 5.0);
        QCOMPARE(announced.value(), 9.0);
        QCOMPARE(editor.value().value<Scale>(), announced);
    }

    void valueSetMovesTheSliderWithoutEcho_data()
    {
        QTest::addColumn<Scale>("incoming");
        QTest::addColumn<int>("position");
        // Both sides of the pivot are carried over separately: 8.5 is (8.5 - 5) / (12 - 5) = 0.5
        // of the way from pivot to maximum, and half way from 5 to 9 is 7.
        QTest::newRow("pen width 8.5 of 3-12 is position 7") << scale(3, 12, 5, 8.5) << 7;
        QTest::newRow("pen width 3 of 3-12 is position 1") << scale(3, 12, 5, 3) << 1;
        QTest::newRow("6.9 in the slider's range truncates to 6") << scale(1, 9, 5, 6.9) << 6;
        // (8.325 - 5) / 7 = 0.475, and 5 + 0.475 * 4 = 6.9; the slider drops the fraction instead
        // of rounding to 7.
        QTest::newRow("6.9 carried from 3-12 truncates to 6") << scale(3, 12, 5, 8.325) << 6;
        QTest::newRow("diameter 80 of 25-80 is position 9") << scale(25, 80, 52.5, 80) << 9;
    }

    void valueSetMovesTheSliderWithoutEcho()
    {
        QFETCH(Scale, incoming);
        QFETCH(int, position);

        SizeRow size;
        ScalePropertyToolEditor editor(size.slider);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);
        QSignalSpy set(&editor, &PropertyToolEditor::valueSet);

        editor.setValue(QVariant::fromValue(incoming));

        QCOMPARE(set.count(), 1);
        // sliderPosition() is where the handle is drawn and value() what the slider reports; both
        // have to follow.
        QCOMPARE(size.slider->sliderPosition(), position);
        QCOMPARE(size.slider->value(), position);
        QCOMPARE(changed.count(), 0);
        // The incoming value is kept as it came, not as the slider shows it.
        QCOMPARE(editor.value().value<Scale>(), incoming);
    }

    // The label beside the slider shows its position, moved by the user or
    // set from a selection, as the screen shows it.
    void valueLabelShowsThePosition()
    {
        SizeRow size;
        auto label = new QLabel(&size.row);
        size.row.layout()->addWidget(label);
        ScalePropertyToolEditor editor(size.slider);
        editor.showValueIn(label);
        size.row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&size.row));
        const auto shown = [label] {
            QCoreApplication::processEvents();
            const QPoint origin = label->mapToGlobal(QPoint(0, 0));
            return label->screen()->grabWindow(0, origin.x(), origin.y(), label->width(), label->height()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(label->text(), QStringLiteral("5"));
        // The window's grey around the digit's dark pixels, once a compositing window manager shows the window.
        const QRgb window = size.row.palette().color(QPalette::Window).rgb();
        QImage five;
        QTRY_VERIFY((five = shown()).pixel(0, 0) == window && std::any_of(five.constBits(), five.constBits() + five.sizeInBytes(), [](uchar channel) {
                        return channel < 100;
                    }));

        size.slider->setFocus();
        QTest::keyClick(size.slider, Qt::Key_End);
        QCOMPARE(label->text(), QStringLiteral("9"));
        QTRY_VERIFY(shown() != five);
        const QImage nine = shown();

        // A value set from a selection moves the slider without a signal: the label follows all the same.
        editor.setValue(QVariant::fromValue(scale(3, 12, 5, 8.5)));
        QCOMPARE(label->text(), QStringLiteral("7"));
        QTRY_VERIFY(shown() != nine && shown() != five);
        editor.setValue(QVariant::fromValue(scale(1, 9, 5, 5)));
        QTRY_COMPARE(shown(), five);
    }

    void valueWithoutScaleLeavesTheSlider_data()
    {
        QTest::addColumn<QVariant>("incoming");
        QTest::newRow("a text") << QVariant(QStringLiteral("big"));
        // A default Scale has the right type but gives no range to convert from.
        QTest::newRow("a scale without range") << QVariant::fromValue(Scale());
    }

    void valueWithoutScaleLeavesTheSlider()
    {
        QFETCH(QVariant, incoming);
        SizeRow size;
        ScalePropertyToolEditor editor(size.slider);
        editor.setValue(incoming);
        QCOMPARE(size.slider->value(), 5);
    }
};

QTEST_MAIN(ScalePropertyToolEditorTest)
#include "scalepropertytooleditortest.moc"
