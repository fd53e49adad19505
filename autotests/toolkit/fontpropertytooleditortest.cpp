// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "fontpropertytooleditor.h"

#include "modaldialoganswerer.h"
#include "xdotool.h"

#include <KFontChooser>
#include <KFontChooserDialog>

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

// Checks the font editor behind a push button: its starting font, a value set from the program,
// and the modal dialog that a click opens. The click does not return before the dialog is closed,
// so the dialog tests set up their answer first and click afterwards. The answer runs inside the
// dialog's event loop and leaves its findings in local variables, which are compared once the
// click has returned.
class FontPropertyToolEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps the font dialog's settings apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
    }

    void startsBoldAtTenPoints()
    {
        QPushButton button;
        FontPropertyToolEditor editor(&button);
        const QFont font = editor.value().value<QFont>();
        QCOMPARE(font.weight(), int(QFont::Bold));
        QCOMPARE(font.pointSize(), 10);
        QCOMPARE(editor.widget(), &button);
    }

    void setValueIsOnlyStored()
    {
        QPushButton button(QStringLiteral("font"));
        FontPropertyToolEditor editor(&button);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);
        QFont font;
        font.setPointSize(20);
        editor.setValue(font);
        QCOMPARE(editor.value().value<QFont>(), font);
        // The new font is not shown on the button: its label stays, and valueChanged is kept for
        // choices made in the dialog.
        QCOMPARE(button.text(), QStringLiteral("font"));
        QCOMPARE(changed.count(), 0);
    }

    void dialogOutcome_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("announcements");
        // A size of 24 is entered before the cancel, so the row fails if the editor takes the font
        // from a rejected dialog.
        QTest::newRow("cancel changes nothing") << false << 24 << 0;
        // Size 0 means that the chooser is left as it opened.
        QTest::newRow("accepting the stored font announces nothing") << true << 0 << 0;
        QTest::newRow("accepting a larger font announces it") << true << 24 << 1;
    }

    void dialogOutcome()
    {
        QFETCH(bool, accept);
        QFETCH(int, pointSize);
        QFETCH(int, announcements);

        QPushButton button;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        FontPropertyToolEditor editor(&button);
        const QFont before = editor.value().value<QFont>();
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        bool dialogSeen = false;
        bool startFontShown = false;
        // The dialog runs modally inside the click; answer it from the event loop.
        std::function<void()> answer = [&] {
            // This is null, or some other widget, until the font dialog has become the active
            // modal one.
            auto dialog = qobject_cast<KFontChooserDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                // Tries again in 20 ms. The function names itself here, which is why it is a
                // std::function captured by reference and not a plain auto lambda.
                QTimer::singleShot(20, this, answer);
                return;
            }
            dialogSeen = true;
            auto chooser = dialog->findChild<KFontChooser *>();
            // Read before the chooser is changed, as this checks the font that the editor handed
            // to the dialog.
            startFontShown = chooser && chooser->font().pointSize() == 10 && chooser->font().bold();
            if (chooser && pointSize > 0) {
                QFont font = chooser->font();
                font.setPointSize(pointSize);
                chooser->setFont(font);
            }
            // Either call ends the dialog's own event loop, and with it the mouse click below.
            accept ? dialog->accept() : dialog->reject();
        };
        // Has to be scheduled before the click, which blocks while the dialog is open.
        QTimer::singleShot(20, this, answer);
        QTest::mouseClick(&button, Qt::LeftButton);

        QVERIFY(dialogSeen);
        QVERIFY(startFontShown);
        QCOMPARE(changed.count(), announcements);
        if (announcements) {
            QCOMPARE(editor.value().value<QFont>().pointSize(), pointSize);
            QCOMPARE(changed.at(0).at(0).value<QFont>().pointSize(), pointSize);
        } else {
            // Compares the whole font, so a change of family or weight would show as well as one
            // of size.
            QCOMPARE(editor.value().value<QFont>(), before);
        }
    }

    // The user's road: the dialog as it shows the editor's bold font, another
    // family clicked in its list, Return pressed; clicks and keys go through
    // the X server.
    void boldStaysBoldInTheDialog()
    {
        QPushButton button(QStringLiteral("font"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        FontPropertyToolEditor editor(&button);
        QSignalSpy changed(&editor, &PropertyToolEditor::valueChanged);

        QString styleShown;
        QString styleAfterFamily;
        QString family;
        ModalDialogAnswerer answerer;
        // The answer is registered ahead of the click, as nothing after the click runs while the
        // dialog is open.
        answerer.expect([&](QWidget *dialog) {
            auto families = dialog->findChild<QListWidget *>(QStringLiteral("familyListWidget"));
            auto styles = dialog->findChild<QListWidget *>(QStringLiteral("styleListWidget"));
            // Rejecting lets the blocked click return. The test still fails then, because
            // styleShown stays empty and is compared with Bold further down.
            if (!families || !styles || !styles->currentItem() || !families->currentItem()) {
                qobject_cast<QDialog *>(dialog)->reject();
                return;
            }
            styleShown = styles->currentItem()->text();
            // Takes whichever of the two families is not current, so that the click is a real
            // change: from DejaVu Serif to DejaVu Sans, and from anything else to DejaVu Serif.
            family = families->currentItem()->text() == QLatin1String("DejaVu Serif") ? QStringLiteral("DejaVu Sans") : QStringLiteral("DejaVu Serif");
            const QList<QListWidgetItem *> found = families->findItems(family, Qt::MatchExactly);
            // Without the family there is nothing to click; styleAfterFamily stays empty and fails
            // the comparison with Bold.
            if (found.isEmpty()) {
                qobject_cast<QDialog *>(dialog)->reject();
                return;
            }
            // A row outside the visible part has a rectangle outside the viewport, and the click
            // would miss it.
            families->scrollToItem(found.first());
            // Lets the scrolling finish before the row's position is read.
            QTest::qWait(50);
            // visualItemRect() is in viewport coordinates, while the pointer is moved in screen
            // coordinates.
            const QPoint at = families->viewport()->mapToGlobal(families->visualItemRect(found.first()).center());
            Xdotool::click(at);
            // The click travels through the X server and arrives some time later, so the current
            // row is polled.
            QTRY_COMPARE(families->currentItem()->text(), family);
            // Read after the family has changed, so it is the style that the new family ended up
            // with.
            styleAfterFamily = styles->currentItem() ? styles->currentItem()->text() : QString();
            Xdotool::key(QStringLiteral("Return"));
        });
        QTest::mouseClick(&button, Qt::LeftButton);

        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join(QLatin1Char('\n'))));
        QCOMPARE(styleShown, QStringLiteral("Bold"));
        QCOMPARE(styleAfterFamily, QStringLiteral("Bold"));
        QCOMPARE(changed.count(), 1);
        const QFont chosen = editor.value().value<QFont>();
        // QFontInfo describes the font really used, so a substitute for a family or a missing bold
        // face would be noticed here.
        QCOMPARE(QFontInfo(chosen).family(), family);
        QVERIFY(QFontInfo(chosen).bold());
        QCOMPARE(chosen.pointSize(), 10);
    }
};

QTEST_MAIN(FontPropertyToolEditorTest)
#include "fontpropertytooleditortest.moc"
