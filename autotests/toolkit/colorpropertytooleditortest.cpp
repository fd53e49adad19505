// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "colorpropertytooleditor.h"

#include <KColorButton>

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Drives a colour editor and its KColorButton from both sides: a colour set on the editor has to
// show on the button without being reported back, and a colour picked in the button's dialog has
// to come out as valueChanged. The button exists first, red at the start, because the editor takes
// its first value from it. Spies on valueSet and valueChanged keep the program's changes apart
// from the user's.
class ColorPropertyToolEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends QStandardPaths to separate test directories, so that a run leaves the user's own
        // settings alone.
        QStandardPaths::setTestModeEnabled(true);
    }

    void startsWithTheButtonColour()
    {
        KColorButton button(QColor(255, 0, 0));
        ColorPropertyToolEditor editor(&button);
        QCOMPARE(editor.value().value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(editor.widget(), &button);
    }

    void valueSetIsShownWithoutEcho()
    {
        KColorButton button(QColor(255, 0, 0));
        ColorPropertyToolEditor editor(&button);
        QSignalSpy set(&editor, &PropertyToolEditor::valueSet);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);
        QSignalSpy buttonChanged(&button, &KColorButton::changed);

        editor.setValue(QColor(0, 128, 0));
        // The same colour again is no change, so two calls give one valueSet.
        editor.setValue(QColor(0, 128, 0));

        QCOMPARE(set.count(), 1);
        QCOMPARE(button.color(), QColor(0, 128, 0));
        QCOMPARE(buttonChanged.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void userPickIsAnnounced_data()
    {
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<int>("announcements");
        QTest::newRow("a new colour is announced") << QColor(0, 0, 255) << 1;
        // Red is what the button starts with, so accepting it changes nothing.
        QTest::newRow("the stored colour is not announced") << QColor(255, 0, 0) << 0;
    }

    void userPickIsAnnounced()
    {
        QFETCH(QColor, picked);
        QFETCH(int, announcements);

        KColorButton button(QColor(255, 0, 0));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        ColorPropertyToolEditor editor(&button);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        // The button opens its colour dialog on a click; pick in it and accept.
        QTest::mouseClick(&button, Qt::LeftButton);
        QColorDialog *dialog = nullptr;
        // The dialog may come up after the click returns, so this polls; the assignment inside the
        // condition leaves the found dialog in the pointer.
        QTRY_VERIFY((dialog = findDialog()));
        dialog->setCurrentColor(picked);
        dialog->accept();

        QTRY_COMPARE(button.color(), picked);
        QCOMPARE(changed.count(), announcements);
        QCOMPARE(editor.value().value<QColor>(), picked);
        // Without an announcement the spy is empty and at(0) would be out of range.
        if (announcements) {
            QCOMPARE(changed.at(0).at(0).value<QColor>(), picked);
        }
    }

private:
    static QColorDialog *findDialog()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            // A closed dialog can still be listed as a top-level widget, so visibility is checked
            // too.
            if (auto dialog = qobject_cast<QColorDialog *>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
};

QTEST_MAIN(ColorPropertyToolEditorTest)
#include "colorpropertytooleditortest.moc"
