// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "trayicon.h"

#include "programicon.h"

#include <KAboutData>
#include <KHelpMenu>
#include <KLocalizedString>
#include <KStandardAction>

#include <QMenu>

TrayIcon::TrayIcon(QObject *parent)
    : KStatusNotifierItem(parent)
{
    setIconByName(programIconName());
    setCategory(KStatusNotifierItem::ApplicationStatus);
    setStatus(KStatusNotifierItem::Active);
    setToolTip(programIconName(), QStringLiteral("Vistrel"), i18n("Left click to start grabbing the screen"));
    setStandardActionsEnabled(false);

    QMenu *menu = contextMenu();
    menu->addAction(KStandardAction::open(this, &TrayIcon::openRequested, this));
    menu->addSeparator();
    menu->addAction(KStandardAction::preferences(this, &TrayIcon::configureRequested, this));
    menu->addAction(KStandardAction::keyBindings(this, &TrayIcon::configureShortcutsRequested, this));
    menu->addSeparator();
    auto helpMenu = new KHelpMenu(menu, KAboutData::applicationData(), false);
    menu->addMenu(helpMenu->menu());
    menu->addSeparator();
    menu->addAction(KStandardAction::quit(this, &TrayIcon::quitRequested, this));
}
