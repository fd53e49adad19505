// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <queue>

class QWidget;

/**
 * Answers the modal dialogs a test provokes, one handler per dialog in the
 * order they appear, as a user would. Each dialog seen is logged as
 * "title | text"; a dialog without a handler is logged as unexpected and
 * rejected, so that a test never hangs in it.
 */
class ModalDialogAnswerer : public QObject
{
public:
    using Handler = std::function<void(QWidget *dialog)>;

    ModalDialogAnswerer();

    void expect(const Handler &handler);

    /// Expects a dialog and presses its button labelled @p buttonText.
    void expectButton(const QString &buttonText);

    /// Expects a dialog and presses @p key (an X key name such as "Escape")
    /// on the keyboard, through the X server, with the dialog activated.
    void expectKey(const QString &key);

    bool allAnswered() const;

    /// Dialogs named @p objectName are left to the test (a progress dialog, say).
    void leaveAlone(const QString &objectName);

    static bool clickButton(QWidget *dialog, const QString &text);
    static QString describe(QWidget *dialog);

    QStringList seen;
    QStringList unexpected;

private:
    void poll();

    QTimer timer;
    QPointer<QWidget> current;
    QPointer<QWidget> appearing;
    std::queue<Handler> handlers;
    QStringList leftAlone;
};
