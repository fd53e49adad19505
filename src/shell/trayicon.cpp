// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "trayicon.h"

#include "vistrelapplication.h"

#include <KAboutData>
#include <KHelpMenu>
#include <KLocalizedString>
#include <KStandardAction>

#include <QMenu>

namespace
{
QString idleToolTip()
{
    return i18n("Left click to start grabbing the screen");
}
}

TrayIcon::TrayIcon(QObject *parent)
    : KStatusNotifierItem(parent)
{
    setIconByName(QStringLiteral("ksnapshot"));
    setCategory(KStatusNotifierItem::ApplicationStatus);
    setStatus(KStatusNotifierItem::Active);
    setToolTip(QStringLiteral("ksnapshot"), QStringLiteral("Vistrel"), idleToolTip());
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

void TrayIcon::showCountdown(int seconds)
{
    countingDown = seconds > 0;
    setToolTipSubTitle(countingDown ? i18np("Capturing in 1 second; left click to cancel", "Capturing in %1 seconds; left click to cancel", seconds)
                                    : idleToolTip());
}

void TrayIcon::activate(const QPoint &pos)
{
    if (countingDown) {
        Q_EMIT countdownCancelRequested();
        return;
    }
    KStatusNotifierItem::activate(pos);
}
