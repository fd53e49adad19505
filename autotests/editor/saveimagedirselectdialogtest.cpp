// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "saveimagedirselectdialog.h"

#include "modaldialoganswerer.h"
#include "settings.h"

#include <KConfig>
#include <KConfigGroup>

#include <KFileWidget>
#include <KUrlComboBox>
#include <QCheckBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vistrelrc"));
        Settings::self()->config()->reparseConfiguration();
        Settings::self()->read();
    }

    void offersTheDontAskBox()
    {
        SaveImageDirSelectDialog dialog(QUrl::fromLocalFile(dir.path()), false, nullptr);
        auto box = dialog.findChild<QCheckBox *>(QStringLiteral("dontAskCheckBox"));
        QVERIFY(box);
        QCOMPARE(box->text().remove(QLatin1Char('&')), QStringLiteral("Don't ask me again"));
        QVERIFY(box->toolTip().startsWith(QStringLiteral("This option will set the choosen directoy as default")));
        QVERIFY(!box->isChecked());
        QVERIFY(!dialog.dontAskMeAgain());
        box->setChecked(true);
        QVERIFY(dialog.dontAskMeAgain());
    }

    void selectDirectory_data()
    {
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
        answerer.expect([&](QWidget *widget) {
            auto dialog = qobject_cast<SaveImageDirSelectDialog *>(widget);
            QVERIFY(dialog);
            QTest::qWait(300);
            dialog->setUrl(QUrl::fromLocalFile(target));
            QTest::qWait(300);
            dialog->findChild<QCheckBox *>(QStringLiteral("dontAskCheckBox"))->setChecked(tick);
            if (accept) {
                // The folder shown is chosen with the dialog's own button.
                QVERIFY(ModalDialogAnswerer::clickButton(dialog, QStringLiteral("Open")));
            } else {
                dialog->reject();
            }
        });
        const QUrl chosen = SaveImageDirSelectDialog::selectDirectory(QUrl::fromLocalFile(dir.path()), false, nullptr, QStringLiteral("Where to?"));
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.seen.first().startsWith(QStringLiteral("Where to? |")));

        if (!accept) {
            QVERIFY(chosen.isEmpty());
        } else {
            QCOMPARE(chosen.adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(target));
        }

        const KConfig stored(QStringLiteral("vistrelrc"));
        const KConfigGroup general = stored.group("general");
        if (tick && accept) {
            QCOMPARE(general.readEntry("DontAskSaveLocation", false), true);
            QCOMPARE(QUrl(general.readEntry("DefaultSaveLocationUrl", QString())).adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(target));
        } else {
            QVERIFY(!general.hasKey("DontAskSaveLocation"));
            QVERIFY(!general.hasKey("DefaultSaveLocationUrl"));
        }
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(SaveImageDirSelectDialogTest)

#include "saveimagedirselectdialogtest.moc"
