// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "saveimagedirselectdialog.h"

#include "modaldialoganswerer.h"
#include "settings.h"
#include "testsettings.h"
#include "xdotool.h"

#include <KConfig>
#include <KConfigGroup>

#include <KFileFilterCombo>
#include <KFileWidget>
#include <KUrlComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Tests the dialog that asks for a folder to save in, both as an object and through the static
// selectDirectory(), which blocks until the dialog closes. For the blocking call a test first
// queues a lambda on a ModalDialogAnswerer; the lambda gets the open dialog, steers it and closes
// it, after which selectDirectory() returns and the test checks the result. Values needed after
// the dialog is gone are copied into locals of the test. Settings are reset before each test,
// while the temporary folder is shared by them all.
class SaveImageDirSelectDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }

    void init()
    {
        TestSettings::reset();
    }

    void offersTheDontAskBox()
    {
        SaveImageDirSelectDialog dialog(QUrl::fromLocalFile(dir.path()), false, nullptr);
        // The dialog is built but not run, so the box can be examined without an answerer.
        auto box = dialog.findChild<QCheckBox *>(QStringLiteral("dontAskCheckBox"));
        QVERIFY(box);
        // The ampersand marks the keyboard accelerator and is taken out before the texts are
        // compared.
        QCOMPARE(box->text().remove(QLatin1Char('&')), QStringLiteral("Don't ask me again"));
        QVERIFY(box->toolTip().startsWith(QStringLiteral("This option will set the choosen directoy as default")));
        QVERIFY(!box->isChecked());
        QVERIFY(!dialog.dontAskMeAgain());
        box->setChecked(true);
        QVERIFY(dialog.dontAskMeAgain());
    }

    void selectDirectory_data()
    {
        // The default is stored when both columns are true; each of the other two rows leaves out
        // one condition.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted with the box ticked stores the default") << true << true;
        QTest::newRow("accepted without the box stores nothing") << false << true;
        QTest::newRow("cancelled with the box ticked stores nothing") << true << false;
    }
    void selectDirectory()
    {
        QFETCH(bool, tick);
        QFETCH(bool, accept);
        const QString target = dir.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(target));

        ModalDialogAnswerer answerer;
        // Queued before selectDirectory() is called, since that call does not return while the
        // dialog is open. The lambda may capture by reference because the locals outlive the call.
        answerer.expect([&](QWidget *widget) {
            auto dialog = qobject_cast<SaveImageDirSelectDialog *>(widget);
            QVERIFY(dialog);
            showFolder(dialog, target);
            dialog->findChild<QCheckBox *>(QStringLiteral("dontAskCheckBox"))->setChecked(tick);
            if (accept) {
                // The folder shown is chosen with the dialog's own button.
                QVERIFY(ModalDialogAnswerer::clickButton(dialog, QStringLiteral("Save Here")));
            } else {
                // The box was ticked before this, so the row shows that a cancelled dialog drops
                // the choice.
                dialog->reject();
            }
        });
        const QUrl chosen = SaveImageDirSelectDialog::selectDirectory(QUrl::fromLocalFile(dir.path()), false, nullptr, QStringLiteral("Where to?"));
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.seen.first().startsWith(QStringLiteral("Where to? |")));

        if (!accept) {
            QVERIFY(chosen.isEmpty());
        } else {
            // A folder's URL may come with or without a final slash, and QUrl treats the two as
            // different, so the slash is stripped before comparing.
            QCOMPARE(chosen.adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(target));
        }

        const KConfig stored(QStringLiteral("vistrelrc"));
        const KConfigGroup general = stored.group("general");
        if (tick && accept) {
            QCOMPARE(general.readEntry("DontAskSaveLocation", false), true);
            QCOMPARE(QUrl(general.readEntry("DefaultSaveLocationUrl", QString())).adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(target));
        } else {
            // hasKey() tells an absent entry from one stored as false, which readEntry() with a
            // default of false would not.
            QVERIFY(!general.hasKey("DontAskSaveLocation"));
            QVERIFY(!general.hasKey("DefaultSaveLocationUrl"));
        }
    }

    // What the save's prompt shows says what it asks: a folder to save the
    // image in, chosen with Save Here, and no filter of file names.
    void wordedForWhatItAsks()
    {
        QString title;
        QStringList buttons;
        QStringList labels;
        // Starts as true so that the check below fails if the lambda never got as far as reading
        // the real state.
        bool filterShown = true;
        ModalDialogAnswerer answerer;
        answerer.expect([&](QWidget *widget) {
            auto dialog = qobject_cast<SaveImageDirSelectDialog *>(widget);
            QVERIFY(dialog);
            QTest::qWait(300);
            // The texts are collected here and compared after the dialog has closed. A failed
            // check in the lambda would return from it before reject() and leave the dialog open.
            title = dialog->windowTitle();
            const auto shownButtons = dialog->findChildren<QPushButton *>();
            for (QPushButton *button : shownButtons) {
                if (button->isVisible() && !button->text().isEmpty()) {
                    buttons << button->text().remove(QLatin1Char('&'));
                }
            }
            const auto shownLabels = dialog->findChildren<QLabel *>();
            for (QLabel *label : shownLabels) {
                if (label->isVisible() && !label->text().isEmpty()) {
                    labels << label->text().remove(QLatin1Char('&'));
                }
            }
            filterShown = dialog->fileWidget()->filterWidget()->isVisible();
            dialog->reject();
        });
        // With an empty title the dialog falls back to its own, which is checked next.
        SaveImageDirSelectDialog::selectDirectory(QUrl::fromLocalFile(dir.path()), false, nullptr, QString());
        QVERIFY(answerer.allAnswered());
        QCOMPARE(title, QStringLiteral("Save Image Into Folder"));
        QVERIFY2(buttons.contains(QStringLiteral("Save Here")), qPrintable(buttons.join(QLatin1Char(','))));
        QVERIFY2(!buttons.contains(QStringLiteral("Open")), qPrintable(buttons.join(QLatin1Char(','))));
        QVERIFY(!filterShown);
        QVERIFY2(!labels.contains(QStringLiteral("Filter:")), qPrintable(labels.join(QLatin1Char(','))));
        QVERIFY2(labels.contains(QStringLiteral("Folder:")), qPrintable(labels.join(QLatin1Char(','))));
    }

    // Return in the empty name line, typed through the X server, chooses
    // the folder shown, as Save Here does.
    void returnWithAnEmptyNameChoosesTheFolderShown()
    {
        const QString target = dir.filePath(QStringLiteral("by-return"));
        QVERIFY(QDir().mkpath(target));
        bool nameLineWasEmpty = false;
        ModalDialogAnswerer answerer;
        answerer.expect([&](QWidget *widget) {
            auto dialog = qobject_cast<SaveImageDirSelectDialog *>(widget);
            QVERIFY(dialog);
            showFolder(dialog, target);
            KUrlComboBox *nameLine = dialog->fileWidget()->locationEdit();
            // Read before the key is pressed, as the test is about Return on an empty line.
            nameLineWasEmpty = nameLine->currentText().isEmpty();
            const QPoint at = nameLine->mapToGlobal(nameLine->rect().center());
            // Xdotool sends real X events, which arrive later and go to whatever holds the focus.
            // So the line is clicked and its focus awaited before the key is sent.
            Xdotool::click(at);
            QTRY_VERIFY(nameLine->lineEdit()->hasFocus());
            Xdotool::key(QStringLiteral("Return"));
            // Still open after a while: the key did nothing.
            if (!QTest::qWaitFor(
                    [dialog] {
                        return !dialog->isVisible();
                    },
                    3000)) {
                // Closes the dialog so that selectDirectory() returns; the comparison of the
                // chosen folder then fails instead of the test hanging.
                dialog->reject();
            }
        });
        const QUrl chosen = SaveImageDirSelectDialog::selectDirectory(QUrl::fromLocalFile(dir.path()), false, nullptr, QString());
        QVERIFY(answerer.allAnswered());
        QVERIFY(nameLineWasEmpty);
        QCOMPARE(chosen.adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(target));
    }

private:
    /// Lets the dialog settle and shows @p folder in it.
    static void showFolder(SaveImageDirSelectDialog *dialog, const QString &folder)
    {
        // The first wait lets the dialog finish opening, the second lets the new folder load
        // before the caller uses the dialog.
        QTest::qWait(300);
        dialog->setUrl(QUrl::fromLocalFile(folder));
        QTest::qWait(300);
    }

    // Not emptied between tests, so those that need a folder of their own make differently named
    // ones; mkpath() also succeeds when the folder is already there.
    QTemporaryDir dir;
};

QTEST_MAIN(SaveImageDirSelectDialogTest)

#include "saveimagedirselectdialogtest.moc"
