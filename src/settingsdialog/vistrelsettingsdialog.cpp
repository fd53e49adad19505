// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelsettingsdialog.h"

#include "ftpuploadsettingspage.h"
#include "generalsettingspage.h"

#include <KConfigSkeleton>
#include <KLocalizedString>
#include <KPageWidgetModel>

#include <QDialogButtonBox>
#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <limits>

VistrelSettingsDialog::VistrelSettingsDialog(QWidget *parent, const QString &name, KConfigSkeleton *config)
    : KConfigDialog(parent, name, config)
{
    // The base wires its own OK and Apply to storing the values: replacing the
    // buttons would lose that, so the two not wanted are only hidden.
    for (const auto unwanted : {QDialogButtonBox::Help, QDialogButtonBox::RestoreDefaults}) {
        if (QPushButton *button = buttonBox()->button(unwanted)) {
            button->hide();
        }
    }

    addPage(new GeneralSettingsPage(this), i18n("General"), QStringLiteral("system-run"), i18n("Configure general settings"), true);
    ftpUploadPage = new FtpUploadSettingsPage(this);
    KPageWidgetItem *ftpUploadItem = addPage(ftpUploadPage, i18n("FTP upload"), QStringLiteral("network-server"), ftpUploadPage->header(), true);
    // Not every icon theme has the server icon.
    ftpUploadItem->setIcon(QIcon::fromTheme(QStringLiteral("network-server"), QIcon::fromTheme(QStringLiteral("folder-remote"))));
    connect(ftpUploadPage, &FtpUploadSettingsPage::headerChanged, this, [ftpUploadItem, this] {
        ftpUploadItem->setHeader(ftpUploadPage->header());
    });
    connect(ftpUploadPage, &FtpUploadSettingsPage::passwordModified, this, &VistrelSettingsDialog::updateButtons);
}

VistrelSettingsDialog::~VistrelSettingsDialog() = default;

KPageWidgetItem *VistrelSettingsDialog::addPage(QWidget *page, const QString &itemName, const QString &pixmapName, const QString &header, bool manage)
{
    return remember(KConfigDialog::addPage(page, itemName, pixmapName, header, manage), page);
}

KPageWidgetItem *
VistrelSettingsDialog::addPage(QWidget *page, KConfigSkeleton *config, const QString &itemName, const QString &pixmapName, const QString &header)
{
    return remember(KConfigDialog::addPage(page, config, itemName, pixmapName, header), page);
}

KPageWidgetItem *VistrelSettingsDialog::remember(KPageWidgetItem *item, QWidget *page)
{
    if (item) {
        pages.insert(QString::fromLatin1(page->metaObject()->className()), item);
    }
    return item;
}

void VistrelSettingsDialog::show(const QString &page)
{
    if (!page.isEmpty()) {
        if (KPageWidgetItem *item = pages.value(page)) {
            setCurrentPage(item);
        }
    }
    if (!isVisible()) {
        fitLargestPage();
    }
    KConfigDialog::show();
    raise();
    activateWindow();
}

void VistrelSettingsDialog::fitLargestPage()
{
    // The base puts each page into a scroll area whose size hint is capped at
    // a few dozen lines of text, and the page view takes a page into its stack
    // only when it is first shown, so the dialog fitted the first page alone
    // and a larger one opened cut off at the right and behind a scroll bar.
    // Every page asks for its whole size now, as far as a screen of ordinary
    // size leaves room for the rest of the dialog, and is in the stack before
    // the dialog takes its size.
    // A page that grows later (a note shown once the keyring has answered)
    // is fitted again.
    ensurePolished();
    KPageWidgetItem *shownPage = currentPage();
    for (KPageWidgetItem *item : std::as_const(pages)) {
        auto area = item->widget()->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        if (area && area->widget()) {
            fitPage(area);
            area->widget()->installEventFilter(this);
        }
        setCurrentPage(item);
    }
    setCurrentPage(shownPage);
    resize(size().expandedTo(sizeHint()));
}

void VistrelSettingsDialog::fitPage(QScrollArea *area)
{
    QSize room(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    if (QScreen *shownOn = screen()) {
        room = shownOn->availableGeometry().size() * 3 / 4;
    }
    const int frames = 2 * area->frameWidth();
    area->setMinimumSize((area->widget()->sizeHint() + QSize(frames, frames)).boundedTo(room));
}

bool VistrelSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        if (auto page = qobject_cast<QWidget *>(watched)) {
            if (auto area = qobject_cast<QScrollArea *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr)) {
                fitPage(area);
                resize(size().expandedTo(sizeHint()));
            }
        }
    }
    return KConfigDialog::eventFilter(watched, event);
}

void VistrelSettingsDialog::updateSettings()
{
    KConfigDialog::updateSettings();
    ftpUploadPage->storePassword();
}

void VistrelSettingsDialog::updateWidgets()
{
    KConfigDialog::updateWidgets();
    ftpUploadPage->loadPassword();
}

bool VistrelSettingsDialog::hasChanged()
{
    return KConfigDialog::hasChanged() || ftpUploadPage->isPasswordModified();
}
