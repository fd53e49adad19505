// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// Holds one value of the property tool bar and the widget that edits it.
class PropertyToolEditor : public QObject
{
    Q_OBJECT
public:
    explicit PropertyToolEditor(QWidget *widget, QObject *parent = nullptr);
    ~PropertyToolEditor() override;

    QVariant value() const;
    QWidget *widget() const;

    // Stores a value set from outside and emits valueSet() when it differs.
    virtual void setValue(const QVariant &value);
    // Tells apart the continuous gestures (a slider drag) in which the user
    // changes the value: the same number for every change of one gesture, 0
    // for a change that stands alone.
    virtual int changeGesture() const;

Q_SIGNALS:
    void valueChanged(const QVariant &value);
    void valueSet(const QVariant &value);

protected:
    // Stores a value the user entered and emits valueChanged() when it differs.
    void announceValue(const QVariant &value);

private:
    QPointer<QWidget> toolWidget;
    QVariant storedValue;
};
