// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "generalsettingspage.h"

#include "ui_generalsettingspage.h"

#include <KLocalizedString>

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
