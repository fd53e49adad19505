// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "drawingtool.h"
#include "graphicsitemfactory.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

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

    // Registers @p tool, which draws items of class T, with its button;
    // returns the class name, empty when the button is null.
    template<typename T>
    QString registerGraphicsItem(DrawingTool tool, QPushButton *button);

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
    std::optional<DrawingTool> currentTool() const;

Q_SIGNALS:
    void propertyValueChanged(const QString &name, const QVariant &value);
    void itemSelected();

public Q_SLOTS:
    // Makes the tool of the class current; nothing when no tool draws it.
    void selectItem(const QString &className, bool updateToolbar = true);
    void selectTool(DrawingTool tool, bool updateToolbar = true);
    void updatePropertyValue(const QString &property);

private:
    struct RegisteredTool {
        QPushButton *button = nullptr;
        QString className;
    };

    void registerButton(DrawingTool tool, const QString &className, QPushButton *button);
    // The tool that draws items of the class.
    std::optional<DrawingTool> toolOfClass(const QString &className) const;
    QString classOf(const std::optional<DrawingTool> &tool) const;
    void setupItem(VistrelGraphicsItem *item) const;
    void updatePropertyToolbar(const QList<VistrelGraphicsItem *> &items);
    // Makes the tool bar show exactly these widgets, in the editors' binding order.
    void populatePropertyToolbar(QList<QWidget *> widgets);

    GraphicsItemFactory factory;
    QMap<DrawingTool, RegisteredTool> itemButtons;
    QMap<QString, PropertyToolEditor *> propertyEditors;
    // The property names in the order their editors were bound.
    QStringList propertyOrder;
    std::optional<DrawingTool> current;
    int propertyOffset;
    QWidget *propertyToolbar;
};

template<typename T>
QString VistrelGraphicsToolkit::registerGraphicsItem(DrawingTool tool, QPushButton *button)
{
    if (!button) {
        return QString();
    }
    const QString name = factory.registerPrototype(new T);
    registerButton(tool, name, button);
    return name;
}
