// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "trayicon.h"

#include "programicon.h"

#include <KAboutData>
#include <KHelpMenu>
#include <KLocalizedString>
#include <KStandardAction>

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace
{
// Sets up the tray item and turns what the user does with it into signals; apart from the help
// menu, the menu entries carry out nothing themselves. showCountdown() keeps the tool tip and a
// flag in step, and activate() reads that flag to decide what a click means.
QString idleToolTip()
{
    return i18n("Left click to start grabbing the screen");
}
}

TrayIcon::TrayIcon(QObject *parent)
    : KStatusNotifierItem(parent)
{
    setIconByName(programIconName());
    setCategory(KStatusNotifierItem::ApplicationStatus);
    setStatus(KStatusNotifierItem::Active);
    setToolTip(programIconName(), QStringLiteral("Vistrel"), idleToolTip());
    // The menu brings its own quit entry, wired to quitRequested; the standard one of the base
    // class would stand beside it.
    setStandardActionsEnabled(false);

    QMenu *menu = contextMenu();
    menu->addAction(KStandardAction::open(this, &TrayIcon::openRequested, this));
    addEntry(QStringLiteral("capture-fullscreen"), QStringLiteral("view-fullscreen"), i18n("Capture Full Screen"), &TrayIcon::captureFullScreenRequested);
    addEntry(QStringLiteral("capture-active-window"), QStringLiteral("window"), i18n("Capture Active Window"), &TrayIcon::captureActiveWindowRequested);
    menu->addSeparator();
    menu->addAction(KStandardAction::preferences(this, &TrayIcon::configureRequested, this));
    menu->addAction(KStandardAction::keyBindings(this, &TrayIcon::configureShortcutsRequested, this));
    menu->addSeparator();
    auto helpMenu = new KHelpMenu(menu, KAboutData::applicationData(), false);
    menu->addMenu(helpMenu->menu());
    // Vistrel has no handbook: the entry led to the help centre's page saying
    // that the documentation was not found.
    helpMenu->action(KHelpMenu::menuHelpContents)->setVisible(false);
    menu->addSeparator();
    menu->addAction(KStandardAction::quit(this, &TrayIcon::quitRequested, this));
}

// The action is a child of the tray item and goes with it; the object name gives code a handle
// that does not change with the translation.
void TrayIcon::addEntry(const QString &name, const QString &iconName, const QString &text, void (TrayIcon::*requested)())
{
    auto entry = new QAction(QIcon::fromTheme(iconName), text, this);
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, requested);
    contextMenu()->addAction(entry);
}

// Whoever runs the countdown has to end with 0: until then the flag stays set and clicks cancel
// instead of activating.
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
    // Without a countdown the base class handles the click and toggles the associated window.
    KStatusNotifierItem::activate(pos);
}
