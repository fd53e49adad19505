// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "graphicsitemfactory.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPushButton>
#include <QSignalMapper>
#include <QString>
#include <QStringList>
#include <QVariant>

class PropertyToolEditor;
class VistrelGraphicsItem;

// Keeps the current drawing tool, creates the items of that tool with the
// values of the property tool bar, and lets the tool buttons and the property
// tool bar follow the selection of the canvas.
class VistrelGraphicsToolkit : public QObject
{
    Q_OBJECT
public:
    explicit VistrelGraphicsToolkit(QWidget *propertyToolbar, QObject *parent = nullptr);
    ~VistrelGraphicsToolkit() override;

    // Registers the tool for item class T with its button; returns the class
    // name, empty when the button is null.
    template<typename T>
    QString registerGraphicsItem(QPushButton *button);

    void bindPropertyTool(PropertyToolEditor *editor, const QString &name);
    void deselectItem();
    void updateGraphicsItemButtonsCheckedState();
    void updatePropertyToolbar(const QString &className);

    GraphicsItemFactory::CreationPolicy itemCreationPolicy() const;
    // A new item of the current tool set up with the tool bar's values, owned
    // by the caller; null when no tool is current.
    VistrelGraphicsItem *createItem() const;

    void updateToolkitState(const QList<VistrelGraphicsItem *> &selection);
    void updateItemsPropertyValue(const QList<VistrelGraphicsItem *> &items, const char *name, const QVariant &value) const;
    // The gesture of the latest change of a property's editor (PropertyToolEditor::changeGesture()).
    int propertyChangeGesture(const QString &name) const;

    // Class name of the current tool; empty when there is none.
    QString currentClassName() const;

Q_SIGNALS:
    void propertyValueChanged(const QString &name, const QVariant &value);
    void itemSelected();

public Q_SLOTS:
    void selectItem(const QString &className, bool updateToolbar = true);
    void updatePropertyValue(const QString &property);

private:
    void registerButton(const QString &name, QPushButton *button);
    void setupItem(VistrelGraphicsItem *item) const;
    void updatePropertyToolbar(const QList<VistrelGraphicsItem *> &items);
    // Makes the tool bar show exactly these widgets, in the editors' binding order.
    void populatePropertyToolbar(QList<QWidget *> widgets);

    GraphicsItemFactory factory;
    QSignalMapper *itemMapper;
    QSignalMapper *propertyMapper;
    QMap<QString, QPushButton *> itemButtons;
    QMap<QString, PropertyToolEditor *> propertyEditors;
    // The property names in the order their editors were bound.
    QStringList propertyOrder;
    QString currentClass;
    int propertyOffset;
    QWidget *propertyToolbar;
};

template<typename T>
QString VistrelGraphicsToolkit::registerGraphicsItem(QPushButton *button)
{
    if (!button) {
        return QString();
    }
    const QString name = factory.registerPrototype(new T);
    registerButton(name, button);
    return name;
}
