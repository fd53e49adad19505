// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "numberpropertytooleditor.h"

#include "numberselector.h"
#include "valueusedeventtype.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace
{
// Queues the event that tells an editor its value has been used. postEvent takes ownership, so the
// event has to be created on the heap, and the editor sees it once the event loop runs.
void postValueUsed(QObject *editor)
{
    QCoreApplication::postEvent(editor, new QEvent(valueUsedEventType));
}

// Types a number over the old one as a user would: Ctrl+A selects the text, and the first digit
// replaces it. The spin box may take on values in between, such as 9 on the way to 98, so a spy
// that counts changes should be created after this call.
void setNumberByKeyboard(QSpinBox *spinBox, int number)
{
    spinBox->setFocus();
    QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spinBox, QString::number(number));
}
}

// Checks the editor that brings its own widget, a selector counting from 1 to 99. Its number moves
// when the user types or when a value-used event arrives, but not through setValue().
class NumberPropertyToolEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void startsAtOneWithItsOwnSelector()
    {
        NumberPropertyToolEditor editor;
        QCOMPARE(editor.value().toInt(), 1);
        auto selector = qobject_cast<NumberSelector *>(editor.widget());
        QVERIFY(selector);
        // The selector has no parent until a tool bar takes it in.
        QCOMPARE(selector->parent(), nullptr);
        QCOMPARE(selector->number(), 1);
        auto spinBox = selector->findChild<QSpinBox *>();
        QCOMPARE(spinBox->minimum(), 1);
        QCOMPARE(spinBox->maximum(), 99);
        QVERIFY(!spinBox->hasFrame());
        QVERIFY(!spinBox->toolTip().isEmpty());
    }

    void valueUsedAdvancesTheNumber_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("announcements");
        QTest::newRow("1 becomes 2") << 1 << 2 << 1;
        QTest::newRow("98 becomes 99") << 98 << 99 << 1;
        // 99 is the spin box's maximum, so the number stays and there is no change to announce.
        QTest::newRow("99 stays 99") << 99 << 99 << 0;
    }

    void valueUsedAdvancesTheNumber()
    {
        QFETCH(int, start);
        QFETCH(int, expected);
        QFETCH(int, announcements);

        NumberPropertyToolEditor editor;
        auto selector = qobject_cast<NumberSelector *>(editor.widget());
        selector->show();
        QVERIFY(QTest::qWaitForWindowExposed(selector));
        // The selector starts at 1, so that row needs no typing.
        if (start != 1) {
            setNumberByKeyboard(selector->findChild<QSpinBox *>(), start);
        }
        QCOMPARE(editor.value().toInt(), start);
        // Created after the typing, so that it counts only what the value-used event causes.
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        postValueUsed(&editor);
        // Delivered by the event loop, not at posting.
        QCOMPARE(selector->number(), start);
        // Delivers the queued event, which moves the number on.
        QCoreApplication::processEvents();

        QCOMPARE(selector->number(), expected);
        QCOMPARE(editor.value().toInt(), expected);
        QCOMPARE(changed.count(), announcements);
        if (announcements) {
            QCOMPARE(changed.at(0).at(0).toInt(), expected);
        }
    }

    void otherEventsDoNotAdvance()
    {
        NumberPropertyToolEditor editor;
        // registerEventType() hands out an unused type, so this event is a custom one but not the
        // value-used one.
        QCoreApplication::postEvent(&editor, new QEvent(static_cast<QEvent::Type>(QEvent::registerEventType())));
        QCoreApplication::processEvents();
        QCOMPARE(editor.value().toInt(), 1);
    }

    void setValueIsIgnored()
    {
        NumberPropertyToolEditor editor;
        QSignalSpy set(&editor, &PropertyToolEditor::valueSet);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);
        // The number belongs to the selector: a value from outside is dropped, and neither signal
        // is sent.
        editor.setValue(7);
        QCOMPARE(editor.value().toInt(), 1);
        QCOMPARE(qobject_cast<NumberSelector *>(editor.widget())->number(), 1);
        QCOMPARE(set.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void userEditIsAnnounced()
    {
        NumberPropertyToolEditor editor;
        auto selector = qobject_cast<NumberSelector *>(editor.widget());
        selector->show();
        QVERIFY(QTest::qWaitForWindowExposed(selector));
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);
        setNumberByKeyboard(selector->findChild<QSpinBox *>(), 5);
        QCOMPARE(editor.value().toInt(), 5);
        // Looks at the last announcement, as typing may cause more than one.
        QCOMPARE(changed.last().at(0).toInt(), 5);
    }

    void selectorLifetime_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::newRow("detached selector goes with its editor") << false;
        QTest::newRow("selector in the tool bar stays with the tool bar") << true;
    }

    void selectorLifetime()
    {
        QFETCH(bool, placed);
        QWidget toolbar;
        auto layout = new QVBoxLayout(&toolbar);
        // Turns null when the selector is destroyed, so the test can look at it after the editor
        // has gone.
        QPointer<QWidget> selector;
        {
            NumberPropertyToolEditor editor;
            selector = editor.widget();
            if (placed) {
                // Adding it to the layout makes the tool bar its parent.
                layout->addWidget(selector);
            }
        }
        // The editor is gone by now. A deletion asked for with deleteLater() is still waiting and
        // is carried out here, without a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Parentless, the selector has to be gone; in the tool bar it has to be alive still.
        QCOMPARE(selector.isNull(), !placed);
    }
};

QTEST_MAIN(NumberPropertyToolEditorTest)
#include "numberpropertytooleditortest.moc"
