// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class KActionCollection;
class QAction;
class ShortcutTakenNotice;

/**
 * The program's global shortcuts: the capture actions registered with the
 * shortcut daemon, the keys it has in force and the dialog that changes them.
 */
class GlobalShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit GlobalShortcuts(QObject *parent);

    /// Registers the action @p name with @p shortcut as its default keys; @p
    /// trigger runs when it is pressed. A shortcut the user assigned earlier wins.
    void add(const QString &name, const QString &text, const QList<QKeySequence> &shortcut, const std::function<void()> &trigger);
    /// Tells the user when the daemon gave the keys of @p name to another program.
    void tellWhenTaken(const QString &name);

    KActionCollection *actions() const;
    /// The keys in force of @p name, or an empty sequence.
    QKeySequence keysOf(const QString &name) const;

    /// Shows the dialog of the global shortcuts.
    void configure();

Q_SIGNALS:
    /// The keys in force changed: in the dialog, or elsewhere (the desktop's settings).
    void changed();
    /// The notice that a shortcut is taken offers the dialog.
    void configureRequested();

private:
    KActionCollection *collection;
    ShortcutTakenNotice *takenNotice;
    /// Installed, the actions join the component of the installed registration.
    QString installedComponent;
};
