// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The language of text recognition on the General page: the desktop's
// language first, then each language installed; the choice stored by OK;
// without data the page names the package to install.

#include "vistrelsettingsdialog.h"

#include "settings.h"
#include "testsettings.h"

#include <KConfig>
#include <KConfigGroup>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Reads the file afresh on each call. "(none)" tells a key that is absent from one stored with an
// empty value.
QString storedLanguage()
{
    const KConfig stored(QStringLiteral("vistrelrc"), KConfig::SimpleConfig);
    return stored.group("general").readEntry("TextRecognitionLanguage", QStringLiteral("(none)"));
}

// The value is written past the Settings object, which must then parse the file again and refill
// its items; otherwise a dialog opened next would show the old language.
void store(const QString &language)
{
    KConfig stored(QStringLiteral("vistrelrc"), KConfig::SimpleConfig);
    stored.group("general").writeEntry("TextRecognitionLanguage", language);
    stored.sync();
    Settings::self()->config()->reparseConfiguration();
    Settings::self()->read();
}

QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i));
    }
    return texts;
}
}

// Each test starts from reset settings and opens one dialog through openDialog(); cleanup()
// deletes it, so no choice or environment variable reaches the next test.
class TextRecognitionSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        TestSettings::reset();
    }

    void cleanup()
    {
        // The QPointer is null if the dialog is already gone, and deleting null does nothing.
        delete dialog.data();
        qunsetenv("TESSDATA_PREFIX");
    }

    void installedLanguagesAreListed()
    {
        QVERIFY(openDialog());
        auto box = languageBox();
        QVERIFY(box);
        // The test session's desktop speaks no language but English; the
        // project's scripts install the English and German data.
        QCOMPARE(entries(box), (QStringList{QStringLiteral("The desktop's language: English (eng)"), QStringLiteral("German (deu)"), QStringLiteral("English (eng)")}));
        // With nothing stored, the entry of the desktop's language is the one chosen.
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("missingLanguageDataLabel")));
    }

    void chosenLanguageIsStoredByOk_data()
    {
        // moves counts key presses in the list: above zero goes down, below zero goes up, and 0
        // presses OK without a change.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("storedAfter");
        // From the desktop's entry at 0, one step down reaches German at 1.
        QTest::newRow("German chosen") << QString() << 1 << "The desktop's language: English (eng)"
                                       << "deu";
        // English stands at 2 in the list, so two steps up end at 0, the desktop's entry, which is
        // stored as an empty text.
        QTest::newRow("back to the desktop's") << "eng" << -2 << "English (eng)"
                                               << "";
        // The missing language gets an entry of its own, so that pressing OK does not replace it
        // with another one.
        QTest::newRow("a language no longer installed is kept") << "ita" << 0 << "ita (not installed)"
                                                                << "ita";
    }
    void chosenLanguageIsStoredByOk()
    {
        QFETCH(QString, stored);
        QFETCH(int, moves);
        QFETCH(QString, shownFirst);
        QFETCH(QString, storedAfter);
        // An empty text means that nothing is stored beforehand, so the key stays absent.
        if (!stored.isEmpty()) {
            store(stored);
        }
        QVERIFY(openDialog());
        auto box = languageBox();
        QCOMPARE(box->currentText(), shownFirst);
        box->setFocus();
        for (int i = 0; i < std::abs(moves); ++i) {
            QTest::keyClick(box, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(Settings::textRecognitionLanguage(), storedAfter);
        // Settings gives an empty text for the desktop's language, while the file then holds no
        // key at all.
        QCOMPARE(storedLanguage(), storedAfter.isEmpty() ? QStringLiteral("(none)") : storedAfter);
    }

    void withoutDataThePackageIsNamed()
    {
        QTemporaryDir empty;
        // Tesseract looks for its data where this variable points, so an empty folder stands for a
        // system without any. It is set before the dialog is built.
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        QVERIFY(openDialog());
        auto box = languageBox();
        QVERIFY(!box->isEnabled());
        auto missing = dialog->findChild<QLabel *>(QStringLiteral("missingLanguageDataLabel"));
        QVERIFY(missing && missing->isVisible());
        // The package's name ends in the code of the desktop's language, here eng.
        QCOMPARE(missing->text(), QStringLiteral("No language data of Tesseract is installed: install the package tesseract-ocr-eng to copy the text in a capture."));
    }

private:
    bool openDialog()
    {
        // The dialog has no parent, so cleanup() has to delete it.
        dialog = new VistrelSettingsDialog(nullptr, QStringLiteral("settings"), Settings::self());
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog);
    }

    QComboBox *languageBox() const
    {
        // KConfigDialog ties a widget to a setting by this name: kcfg_ and then the item's name.
        return dialog->findChild<QComboBox *>(QStringLiteral("kcfg_TextRecognitionLanguage"));
    }

    QPointer<VistrelSettingsDialog> dialog;
};

QTEST_MAIN(TextRecognitionSettingsTest)

#include "textrecognitionsettingstest.moc"
