// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "propertytooleditor.h"

#include <QWidget>

PropertyToolEditor::PropertyToolEditor(QWidget *widget, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
{
}

PropertyToolEditor::~PropertyToolEditor()
{
    // A widget detached from the tool bar has nobody else to delete it.
    if (m_widget && !m_widget->parent()) {
        m_widget->deleteLater();
    }
}

QVariant PropertyToolEditor::value() const
{
    return m_value;
}

QWidget *PropertyToolEditor::widget() const
{
    return m_widget;
}

void PropertyToolEditor::setValue(const QVariant &value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    Q_EMIT valueSet(value);
}

int PropertyToolEditor::changeGesture() const
{
    return 0;
}

void PropertyToolEditor::announceValue(const QVariant &value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged(value);
}
