// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "globalshortcuts.h"

#include "captureshortcut.h"
#include "shortcuttakennotice.h"

#include <KAboutData>
#include <KActionCollection>
#include <KGlobalAccel>
#include <KShortcutsDialog>

#include <QAction>
#include <QStandardPaths>

GlobalShortcuts::GlobalShortcuts(QObject *parent)
    : QObject(parent)
    , collection(new KActionCollection(this))
    , takenNotice(new ShortcutTakenNotice(this))
{
    connect(takenNotice, &ShortcutTakenNotice::configureShortcutsRequested, this, &GlobalShortcuts::configureRequested);
    collection->setObjectName(QStringLiteral("Vistrel-KActionCollection"));

    // Installed, the actions join the component of the installed registration
    // (kglobalaccel/org.kde.vistrel.desktop): the daemon then knows the shortcuts
    // before the first start and starts the program with them. Uninstalled, the
    // actions have a component of their own, since the daemon sends the presses
    // of a desktop-file component to the desktop file only.
    const QString desktopFile = KAboutData::applicationData().desktopFileName() + QLatin1String(".desktop");
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String("kglobalaccel/") + desktopFile).isEmpty()) {
        installedComponent = desktopFile;
    }

    // The keys in force are the daemon's answer to the registration; changes
    // made elsewhere (the desktop's settings) arrive by this signal.
    connect(KGlobalAccel::self(), &KGlobalAccel::globalShortcutChanged, this, [this](QAction *action) {
        if (collection->actions().contains(action)) {
            Q_EMIT changed();
        }
    });
}

void GlobalShortcuts::add(const QString &name, const QString &text, const QList<QKeySequence> &shortcut, const std::function<void()> &trigger)
{
    auto action = new QAction(text, collection);
    collection->addAction(name, action);
    if (!installedComponent.isEmpty()) {
        action->setProperty("componentName", installedComponent);
    }
    KGlobalAccel::self()->setDefaultShortcut(action, shortcut);
    // With autoloading, a shortcut the user assigned earlier and the daemon stored wins.
    KGlobalAccel::self()->setShortcut(action, shortcut, KGlobalAccel::Autoloading);
    connect(action, &QAction::triggered, this, trigger);
}

void GlobalShortcuts::tellWhenTaken(const QString &name)
{
    takenNotice->tell(CaptureShortcut::of(collection->action(name)));
}

KActionCollection *GlobalShortcuts::actions() const
{
    return collection;
}

QKeySequence GlobalShortcuts::keysOf(const QString &name) const
{
    QAction *action = collection->action(name);
    return action ? KGlobalAccel::self()->shortcut(action).value(0) : QKeySequence();
}

void GlobalShortcuts::configure()
{
    // Every action is global: a shortcut of the application's own would be
    // offered for keys that nothing in the program ever reads.
    auto dialog = new KShortcutsDialog(KShortcutsEditor::GlobalAction, KShortcutsEditor::LetterShortcutsAllowed, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false); // shown, not run in a loop of its own
    dialog->addCollection(collection);
    connect(dialog, &KShortcutsDialog::saved, this, &GlobalShortcuts::changed);
    dialog->configure(true);
}
