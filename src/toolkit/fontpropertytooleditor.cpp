// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "fontpropertytooleditor.h"

#include <KFontChooserDialog>

#include <QDialog>
#include <QFont>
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
    if (KFontChooserDialog::getFont(font, KFontChooser::NoDisplayFlags, nullptr) == QDialog::Accepted) {
        announceValue(QVariant(font));
    }
}
