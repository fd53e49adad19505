// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "generalsettingspage.h"

#include "config-ocr.h"
#include "filenamepattern.h"
#include "proposedfilename.h"
#include "ui_generalsettingspage.h"

#if VISTREL_WITH_OCR
#include "recognitionlanguagebox.h"
#include "recognitionlanguages.h"
#endif

#include <KLocalizedString>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>

// Sets up the page for the save folder and the file name pattern, and adds the choice of the
// recognition language in builds with text recognition. Editing the pattern refreshes an example
// name below it, and the folder button writes the folder picked back into its text field. The
// fields named "kcfg_" are bound to the settings by the dialog, so the code here changes the
// widgets and leaves saving to the dialog.
GeneralSettingsPage::GeneralSettingsPage(QWidget *parent)
    : QWidget(parent)
    , form(std::make_unique<Ui_GeneralSettingsPage>())
{
    form->setupUi(this);
    form->selectDefaultSaveLocationButton->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    connect(form->selectDefaultSaveLocationButton, &QPushButton::clicked, this, &GeneralSettingsPage::selectDefaultSaveLocationUrl);
    // The placeholders are arguments: the translation system reads %1 to %99 as its own.
    KLocalizedString placeholders = ki18nc("@info the placeholders of the file name pattern",
                                           "%1 year, %2 year in two digits, %3 month, %4 day, %5 hour, %6 minute, %7 second, "
                                           "%8 counter (%9: at least three digits), %10 title of the window picked");
    for (const char *placeholder : {"%Y", "%y", "%m", "%d", "%H", "%M", "%S", "%n", "%3n", "%t"}) {
        // subs() returns a new string object, so the result has to be assigned back. The list must
        // keep the order of the numbers in the text: the ninth, %3n, fills %9 and the tenth, %t,
        // fills %10.
        placeholders = placeholders.subs(QString::fromLatin1(placeholder));
    }
    form->filenamePlaceholdersLabel->setText(placeholders.toString());
    // As the pattern is typed, and as the dialog fills the field from the settings.
    connect(form->kcfg_FilenamePattern, &QLineEdit::textChanged, this, &GeneralSettingsPage::showFilenamePreview);
    // The label needs a first text even if the field is never changed afterwards, as textChanged
    // comes only with a change.
    showFilenamePreview();
#if VISTREL_WITH_OCR
    addTextRecognitionSettings();
#endif
}

// Expands the pattern with the present time, the next count and a sample window title. It runs
// when the pattern changes, not by a clock, so the time in the example is that of the last change.
void GeneralSettingsPage::showFilenamePreview()
{
    const FileNamePattern::Values values{QDateTime::currentDateTime(),
                                         ProposedFileName::nextCount(),
                                         i18nc("a window title in the example of a file name", "Window Title")};
    const QString name = FileNamePattern::expand(form->kcfg_FilenamePattern->text(), values);
    form->filenamePreviewLabel->setText(i18nc("@info the file name a pattern gives now", "Example: %1", name + QLatin1String(".png")));
}

#if VISTREL_WITH_OCR
// Built in code rather than in the form, as it exists only where text recognition is compiled in.
// The box gets its "kcfg_" name within the page's constructor, before the dialog adds the page and
// looks for widgets to bind.
void GeneralSettingsPage::addTextRecognitionSettings()
{
    auto group = new QGroupBox(i18nc("@title:group", "Text recognition"), this);
    group->setObjectName(QStringLiteral("TextRecognitionGrp"));
    auto layout = new QFormLayout(group);
    const QString folder = RecognitionLanguages::dataFolder();
    auto languages = new RecognitionLanguageBox(folder, group);
    languages->setObjectName(QStringLiteral("kcfg_TextRecognitionLanguage"));
    layout->addRow(i18nc("@label:listbox", "Language:"), languages);
    // Without language data there is nothing to choose from: the note names a package to install,
    // and the box is disabled but keeps its value.
    if (RecognitionLanguages::installed(folder).isEmpty()) {
        auto missing = new QLabel(i18nc("@info %1 is a package name",
                                        "No language data of Tesseract is installed: install the package %1 to copy the text in a capture.",
                                        RecognitionLanguages::suggestedPackage(RecognitionLanguages::desktopLanguages())),
                                  group);
        missing->setObjectName(QStringLiteral("missingLanguageDataLabel"));
        missing->setWordWrap(true);
        layout->addRow(missing);
        languages->setEnabled(false);
    }
    // Above the spacer that keeps the groups at the top.
    form->verticalLayout->insertWidget(form->verticalLayout->count() - 1, group);
}
#endif

// Needs the complete form class, which only this source file includes.
GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::selectDefaultSaveLocationUrl()
{
    QString start = form->kcfg_DefaultSaveLocationUrl->text();
    if (start.isEmpty()) {
        start = QDir::homePath();
    }
    // A relative entry is taken from the home folder, so "Pictures" opens the Pictures folder
    // there, while an entry with a scheme stays a URL.
    const QUrl startUrl = QUrl::fromUserInput(start, QDir::homePath(), QUrl::AssumeLocalFile);
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(this, i18nc("@title:window", "Default Folder for Saved Images"), startUrl);
    // The URL is empty when the dialog was cancelled; the field then keeps its text.
    if (!chosen.isEmpty()) {
        // A local folder as a path, as the user would type it.
        form->kcfg_DefaultSaveLocationUrl->setText(chosen.toDisplayString(QUrl::PreferLocalFile));
    }
}
