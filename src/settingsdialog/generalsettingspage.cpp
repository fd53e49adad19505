// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "generalsettingspage.h"

#include "filenamepattern.h"
#include "proposedfilename.h"
#include "ui_generalsettingspage.h"

#include <KLocalizedString>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QIcon>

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
        placeholders = placeholders.subs(QString::fromLatin1(placeholder));
    }
    form->filenamePlaceholdersLabel->setText(placeholders.toString());
    // As the pattern is typed, and as the dialog fills the field from the settings.
    connect(form->kcfg_FilenamePattern, &QLineEdit::textChanged, this, &GeneralSettingsPage::showFilenamePreview);
    showFilenamePreview();
}

void GeneralSettingsPage::showFilenamePreview()
{
    const FileNamePattern::Values values{QDateTime::currentDateTime(),
                                         ProposedFileName::nextCount(),
                                         i18nc("a window title in the example of a file name", "Window Title")};
    const QString name = FileNamePattern::expand(form->kcfg_FilenamePattern->text(), values);
    form->filenamePreviewLabel->setText(i18nc("@info the file name a pattern gives now", "Example: %1", name + QLatin1String(".png")));
}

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
