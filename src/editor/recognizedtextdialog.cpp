// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognizedtextdialog.h"

#include "clipboard.h"

#include <KLocalizedString>
#include <KStandardGuiItem>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the text in an editable field above a Copy and a Close button. Copy takes the field's
// current content, corrections included, and accepts the dialog; Close rejects it and leaves the
// clipboard alone.
RecognizedTextDialog::RecognizedTextDialog(const QString &text, QWidget *parent)
    : QDialog(parent)
    , edit(new QPlainTextEdit(text, this))
{
    setObjectName(QStringLiteral("recognizedTextDialog"));
    setWindowTitle(i18nc("@title:window", "Copy Text"));
    edit->setObjectName(QStringLiteral("recognizedTextEdit"));
    // Long lines scroll sideways, so each line break seen is one that gets copied.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto buttons = new QDialogButtonBox(this);
    QPushButton *copyButton = buttons->addButton(i18nc("@action:button", "Copy"), QDialogButtonBox::AcceptRole);
    copyButton->setObjectName(QStringLiteral("copyRecognizedTextButton"));
    copyButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    copyButton->setDefault(true);
    KGuiItem::assign(buttons->addButton(QDialogButtonBox::Close), KStandardGuiItem::close());
    connect(copyButton, &QPushButton::clicked, this, &RecognizedTextDialog::copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Room for a few lines of a terminal's width.
    const QFontMetrics metrics(edit->font());
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 72, metrics.lineSpacing() * 16);
}

QString RecognizedTextDialog::text() const
{
    return edit->toPlainText();
}

void RecognizedTextDialog::copy()
{
    Clipboard::setText(text());
    accept();
}
