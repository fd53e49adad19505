// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "fontpropertytooleditor.h"

#include <KFontChooserDialog>

#include <QDialog>
#include <QFont>
#include <QFontInfo>
#include <QPushButton>

FontPropertyToolEditor::FontPropertyToolEditor(QPushButton *button, QObject *parent)
    : PropertyToolEditor(button, parent)
{
    if (button) {
        connect(button, &QPushButton::clicked, this, &FontPropertyToolEditor::changeFont);
    }
    QFont font;
    font.setWeight(QFont::Bold);
    font.setPointSize(10);
    PropertyToolEditor::setValue(QVariant(font));
}

void FontPropertyToolEditor::changeFont()
{
    QFont font;
    if (value().canConvert<QFont>()) {
        font = value().value<QFont>();
    }
    // The dialog lists real families with their styles: an alias such as
    // "Sans Serif" offers no bold, and a font without a style name shows the
    // family's first style, which the dialog keeps for the next family chosen.
    // It is shown the face the font resolves to.
    const QFontInfo resolved(font);
    font.setFamily(resolved.family());
    font.setStyleName(resolved.styleName());
    QFont chosen = font;
    if (KFontChooserDialog::getFont(chosen, KFontChooser::NoDisplayFlags, nullptr) == QDialog::Accepted && chosen != font) {
        announceValue(QVariant(chosen));
    }
}
