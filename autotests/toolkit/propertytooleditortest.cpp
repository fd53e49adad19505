// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "propertytooleditor.h"

#include <QColor>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

// Checks what the editors have in common, on the base class alone: storing a value and looking
// after a widget. A new value is signalled by valueSet if it differs from the stored one. At its
// end an editor schedules its widget for deletion if the widget has no parent, and otherwise
// leaves it to the parent; the tests follow this with a QPointer.
class PropertyToolEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void setValueSignalsOnlyRealChanges()
    {
        PropertyToolEditor editor(nullptr);
        QVERIFY(!editor.value().isValid());
        QSignalSpy set(&editor, &PropertyToolEditor::valueSet);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        editor.setValue(QColor(Qt::blue));
        // Equal to the stored colour, so the count stays at one.
        editor.setValue(QColor(Qt::blue));
        QCOMPARE(set.count(), 1);
        QCOMPARE(set.at(0).at(0).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(editor.value().value<QColor>(), QColor(Qt::blue));

        editor.setValue(QColor(Qt::green));
        QCOMPARE(set.count(), 2);
        // valueChanged stays silent for values set by the program, even new ones.
        QCOMPARE(changed.count(), 0);
    }

    void destructorDeletesOnlyDetachedWidgets_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("detached widget is scheduled for deletion") << false << true;
        QTest::newRow("widget in the tool bar is left to its parent") << true << false;
    }

    void destructorDeletesOnlyDetachedWidgets()
    {
        QFETCH(bool, placed);
        QFETCH(bool, deleted);

        QWidget toolbar;
        QPointer<QWidget> widget = new QWidget(placed ? &toolbar : nullptr);
        {
            PropertyToolEditor editor(widget);
            QCOMPARE(editor.widget(), widget.data());
        }
        // deleteLater(), not an immediate delete.
        QVERIFY(widget);
        // Runs the pending deletion now, as no event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(widget.isNull(), deleted);
        // Removes the widget that was left to the tool bar; for the deleted one the pointer is
        // null and this does nothing.
        delete widget;
    }

    void widgetGoneIsNull()
    {
        auto widget = new QWidget;
        PropertyToolEditor editor(widget);
        delete widget;
        // The editor must notice that its widget was destroyed elsewhere and not keep the old
        // address.
        QCOMPARE(editor.widget(), nullptr);
    }
};

QTEST_MAIN(PropertyToolEditorTest)
#include "propertytooleditortest.moc"
