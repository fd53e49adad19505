// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class KActionCollection;
class QAction;
class QAbstractButton;
class QKeySequence;
class QWidget;

/**
 * The editor window's commands with their keys, in one action collection.
 *
 * Every action put into the collection works in the window, also one added
 * later, and gets the key the user chose for it in the editor's shortcuts
 * dialog (kept in the group "Editor Shortcuts" of the program's settings).
 * Keys typed into a text the user is editing go to the text.
 */
class EditorActions : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *configGroup = "Editor Shortcuts";

    explicit EditorActions(QWidget *window);

    KActionCollection *collection() const;

    /// An action of the collection under @p name, with @p key as its default.
    QAction *add(const QString &name, const QString &text, const QKeySequence &key, const std::function<void()> &trigger);
    /// A drawing tool's action, which @p choose makes the current tool;
    /// @p button shows the action's key in its tool tip, after its description.
    QAction *addTool(const QString &name, const QString &text, const QKeySequence &key, QAbstractButton *button, const std::function<void()> &choose);

public Q_SLOTS:
    /// The shortcuts dialog of the editor's actions; the keys chosen are kept.
    void configureShortcuts();

private:
    /// The key the user chose for the action, when there is one.
    void readShortcut(QAction *action);

    QWidget *window;
    KActionCollection *actions;
};
