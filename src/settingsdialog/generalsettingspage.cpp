// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "generalsettingspage.h"

#include "config-ocr.h"
#include "ui_generalsettingspage.h"

#if VISTREL_WITH_OCR
#include "recognitionlanguagebox.h"
#include "recognitionlanguages.h"
#endif

#include <KLocalizedString>

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>

GeneralSettingsPage::GeneralSettingsPage(QWidget *parent)
    : QWidget(parent)
    , form(std::make_unique<Ui_GeneralSettingsPage>())
{
    form->setupUi(this);
    form->selectDefaultSaveLocationButton->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    connect(form->selectDefaultSaveLocationButton, &QPushButton::clicked, this, &GeneralSettingsPage::selectDefaultSaveLocationUrl);
#if VISTREL_WITH_OCR
    addTextRecognitionSettings();
#endif
}

#if VISTREL_WITH_OCR
void GeneralSettingsPage::addTextRecognitionSettings()
{
    auto group = new QGroupBox(i18nc("@title:group", "Text recognition"), this);
    group->setObjectName(QStringLiteral("TextRecognitionGrp"));
    auto layout = new QFormLayout(group);
    const QString folder = RecognitionLanguages::dataFolder();
    auto languages = new RecognitionLanguageBox(folder, group);
    languages->setObjectName(QStringLiteral("kcfg_TextRecognitionLanguage"));
    layout->addRow(i18nc("@label:listbox", "Language:"), languages);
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

GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::selectDefaultSaveLocationUrl()
{
    QString start = form->kcfg_DefaultSaveLocationUrl->text();
    if (start.isEmpty()) {
        start = QDir::homePath();
    }
    const QUrl startUrl = QUrl::fromUserInput(start, QDir::homePath(), QUrl::AssumeLocalFile);
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(this, i18nc("@title:window", "Default Folder for Saved Images"), startUrl);
    if (!chosen.isEmpty()) {
        // A local folder as a path, as the user would type it.
        form->kcfg_DefaultSaveLocationUrl->setText(chosen.toDisplayString(QUrl::PreferLocalFile));
    }
}
