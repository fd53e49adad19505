// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>
#include <queue>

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

    ModalDialogAnswerer()
    {
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
        timer.start();
    }

    void expect(const Handler &handler)
    {
        handlers.push(handler);
    }

    /// Expects a dialog and presses its button labelled @p buttonText.
    void expectButton(const QString &buttonText)
    {
        expect([buttonText](QWidget *dialog) {
            if (!clickButton(dialog, buttonText)) {
                qWarning("no button %s in the dialog", qPrintable(buttonText));
                if (auto d = qobject_cast<QDialog *>(dialog)) {
                    d->reject();
                }
            }
        });
    }

    /// Expects a dialog and presses @p key (an X key name such as "Escape")
    /// on the keyboard, through the X server, with the dialog activated.
    void expectKey(const QString &key)
    {
        expect([key](QWidget *dialog) {
            QPointer<QWidget> guard(dialog);
            // A key that went astray while the window manager still moved the
            // focus is sent again; the dialog is rejected in the end rather
            // than left waiting.
            for (int attempt = 0; attempt < 3; ++attempt) {
                // Events go on meanwhile: the program takes the focus itself
                // when the window manager offers it.
                QProcess xdotool;
                xdotool.start(QStringLiteral("xdotool"),
                              {QStringLiteral("windowactivate"),
                               QStringLiteral("--sync"),
                               QString::number(dialog->winId()),
                               QStringLiteral("key"),
                               QStringLiteral("--clearmodifiers"),
                               key});
                (void)QTest::qWaitFor(
                    [&xdotool] {
                        return xdotool.state() == QProcess::NotRunning;
                    },
                    5000);
                if (QTest::qWaitFor(
                        [&guard] {
                            return !guard || !guard->isVisible();
                        },
                        3000)) {
                    return;
                }
            }
            qWarning("the dialog did not take the key %s", qPrintable(key));
            if (auto d = qobject_cast<QDialog *>(dialog)) {
                d->reject();
            }
        });
    }

    bool allAnswered() const
    {
        return handlers.empty();
    }

    static bool clickButton(QWidget *dialog, const QString &text)
    {
        const auto buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return true;
            }
        }
        return false;
    }

    static QString describe(QWidget *dialog)
    {
        QStringList texts;
        const auto labels = dialog->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return dialog->windowTitle() + QLatin1String(" | ") + texts.join(QLatin1Char(' '));
    }

    QStringList seen;
    QStringList unexpected;

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == current) {
            return;
        }
        // Act only once the dialog's own event loop runs: a dialog answered
        // while it is still being shown would wait forever.
        if (dialog != appearing) {
            appearing = dialog;
            return;
        }
        current = dialog;
        seen << describe(dialog);
        if (handlers.empty()) {
            unexpected << seen.last();
            if (auto d = qobject_cast<QDialog *>(dialog)) {
                d->reject();
            }
            return;
        }
        const Handler handler = handlers.front();
        handlers.pop();
        handler(dialog);
    }

    QTimer timer;
    QPointer<QWidget> current;
    QPointer<QWidget> appearing;
    std::queue<Handler> handlers;
};
