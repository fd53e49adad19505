// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "trayicon.h"

#include "programicon.h"
#include "vistrelapplication.h"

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

    auto app = qobject_cast<VistrelApplication *>(qApp);
    QMenu *menu = contextMenu();

    auto openAction = KStandardAction::open(
        this,
        [app] {
            if (app) {
                app->slotOpenImageFileBrowser();
            }
        },
        this);
    menu->addAction(openAction);
    menu->addSeparator();

    auto preferencesAction = KStandardAction::preferences(
        this,
        [app] {
            if (app) {
                app->slotConfigVistrel();
            }
        },
        this);
    menu->addAction(preferencesAction);

    auto keyBindingsAction = KStandardAction::keyBindings(
        this,
        [app] {
            if (app) {
                app->slotConfigShortcuts();
            }
        },
        this);
    menu->addAction(keyBindingsAction);
    menu->addSeparator();

    auto helpMenu = new KHelpMenu(menu, KAboutData::applicationData(), false);
    menu->addMenu(helpMenu->menu());
    menu->addSeparator();

    // An unsaved image is asked about first; the item's own quit slot then
    // asks for confirmation before it quits.
    auto quitAction = KStandardAction::quit(
        this,
        [this, app] {
            if (app && !app->closeEditor()) {
                return;
            }
            QMetaObject::invokeMethod(this, "maybeQuit");
        },
        this);
    menu->addAction(quitAction);
}
