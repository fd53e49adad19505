// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "editoractions.h"

#include <KActionCollection>
#include <KConfigGroup>
#include <KLocalizedString>
#include <KSharedConfig>
#include <KShortcutsDialog>

#include <QAbstractButton>
#include <QAction>

namespace
{
// The description and, after its first line, the key.
QString toolTipWithKey(const QString &description, const QKeySequence &key)
{
    // Without a key the description stands alone, with no empty parentheses after it.
    if (key.isEmpty()) {
        return description;
    }
    // The line break stays at the start of the rest, so the key ends the first line: "Arrow\nDraws
    // an arrow" with the key A becomes "Arrow (A)\nDraws an arrow". A description of one line
    // simply gets the key at its end.
    const int lineEnd = description.indexOf(QLatin1Char('\n'));
    const QString first = lineEnd < 0 ? description : description.left(lineEnd);
    const QString rest = lineEnd < 0 ? QString() : description.mid(lineEnd);
    return i18nc("@info:tooltip a tool's description and the key that chooses it", "%1 (%2)", first, key.toString(QKeySequence::NativeText)) + rest;
}
}

EditorActions::EditorActions(QWidget *window)
    : QObject(window)
    , window(window)
    , actions(new KActionCollection(this))
{
    actions->setObjectName(QStringLiteral("editor"));
    // The shortcuts dialog writes the chosen keys to this group and readShortcut() reads them from
    // it, so both have to use the same one.
    actions->setConfigGroup(QLatin1String(configGroup));
    actions->addAssociatedWidget(window);
    // Connected before any action exists, so that each one added later passes through
    // readShortcut().
    connect(actions, &KActionCollection::inserted, this, &EditorActions::readShortcut);
}

KActionCollection *EditorActions::collection() const
{
    return actions;
}

QAction *EditorActions::add(const QString &name, const QString &text, const QKeySequence &key, const std::function<void()> &trigger)
{
    auto action = new QAction(text, actions);
    // The default has to be set before addAction(): inserting the action runs readShortcut(),
    // whose stored key must replace the default and not be overwritten by it.
    actions->setDefaultShortcut(action, key);
    connect(action, &QAction::triggered, this, trigger);
    actions->addAction(name, action);
    return action;
}

// Builds on add(), so the action already has the user's key when the tool tip is first written.
// Without a button the action is returned as it is, with neither icon nor tool tip handling.
QAction *EditorActions::addTool(const QString &name, const QString &text, const QKeySequence &key, QAbstractButton *button, const std::function<void()> &choose)
{
    QAction *action = add(name, text, key, choose);
    if (!button) {
        return action;
    }
    action->setIcon(button->icon());
    // The description stays what a screen reader tells; the tool tip adds the key.
    const QString description = button->toolTip();
    if (button->accessibleDescription().isEmpty()) {
        button->setAccessibleDescription(description);
    }
    const auto showKey = [button, action, description] {
        button->setToolTip(toolTipWithKey(description, action->shortcut()));
    };
    // A new shortcut also emits changed(), so the tool tip follows the shortcuts dialog. The
    // lambda starts from the captured description rather than the current tool tip, otherwise keys
    // would pile up in it. With the button as context the connection ends when the button is
    // destroyed.
    connect(action, &QAction::changed, button, showKey);
    showKey();
    return action;
}

void EditorActions::configureShortcuts()
{
    KShortcutsDialog dialog(KShortcutsEditor::AllActions, KShortcutsEditor::LetterShortcutsAllowed, window);
    dialog.addCollection(actions, i18nc("@title the editor's commands in the shortcuts dialog", "Editor"));
    // Passing true has accepted changes saved, which is what readShortcut() finds on the next
    // start.
    dialog.configure(true);
}

void EditorActions::readShortcut(QAction *action)
{
    const KConfigGroup group(KSharedConfig::openConfig(), actions->configGroup());
    // The object name is the name the action was added under, so renaming an action loses the
    // user's key for it. A missing entry reads as empty and leaves the default in place; otherwise
    // the entry may list several keys, as "Ctrl+S; F2" does.
    const QString entry = group.readEntry(action->objectName(), QString());
    // The collection writes "none" for an action whose keys the user removed.
    if (entry == QLatin1String("none")) {
        action->setShortcuts(QList<QKeySequence>());
    } else if (!entry.isEmpty()) {
        action->setShortcuts(QKeySequence::listFromString(entry, QKeySequence::PortableText));
    }
}
