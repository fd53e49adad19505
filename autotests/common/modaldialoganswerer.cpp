// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "modaldialoganswerer.h"

#include "xdotool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

ModalDialogAnswerer::ModalDialogAnswerer()
{
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    timer.start();
}

void ModalDialogAnswerer::expect(const Handler &handler)
{
    handlers.push(handler);
}

void ModalDialogAnswerer::expectButton(const QString &buttonText)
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

void ModalDialogAnswerer::expectKey(const QString &key)
{
    expect([key](QWidget *dialog) {
        QPointer<QWidget> guard(dialog);
        // A key that went astray while the window manager still moved the
        // focus is sent again; the dialog is rejected in the end rather than
        // left waiting.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The program takes the focus itself when the window manager offers it.
            Xdotool::run({QStringLiteral("windowactivate"),
                          QStringLiteral("--sync"),
                          QString::number(dialog->winId()),
                          QStringLiteral("key"),
                          QStringLiteral("--clearmodifiers"),
                          key});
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

bool ModalDialogAnswerer::allAnswered() const
{
    return handlers.empty();
}

void ModalDialogAnswerer::leaveAlone(const QString &objectName)
{
    leftAlone << objectName;
}

bool ModalDialogAnswerer::clickButton(QWidget *dialog, const QString &text)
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

QString ModalDialogAnswerer::describe(QWidget *dialog)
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

void ModalDialogAnswerer::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == current || leftAlone.contains(dialog->objectName())) {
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
