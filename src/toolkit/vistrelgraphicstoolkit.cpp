// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelgraphicstoolkit.h"

#include "propertytooleditor.h"
#include "toolkit_debug.h"
#include "valueusedeventtype.h"
#include "vistrelgraphicsitem.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QSet>

VistrelGraphicsToolkit::VistrelGraphicsToolkit(QWidget *propertyToolbar, QObject *parent)
    : QObject(parent)
    , itemMapper(new QSignalMapper(this))
    , propertyMapper(new QSignalMapper(this))
    , propertyOffset(VistrelGraphicsItem::staticMetaObject.propertyOffset())
    , propertyToolbar(propertyToolbar)
{
    connect(itemMapper, &QSignalMapper::mappedString, this, [this](const QString &className) {
        selectItem(className);
    });
    connect(propertyMapper, &QSignalMapper::mappedString, this, &VistrelGraphicsToolkit::updatePropertyValue);
}

VistrelGraphicsToolkit::~VistrelGraphicsToolkit() = default;

void VistrelGraphicsToolkit::registerButton(const QString &name, QPushButton *button)
{
    itemButtons.insert(name, button);
    itemMapper->setMapping(button, name);
    connect(button, &QPushButton::clicked, itemMapper, qOverload<>(&QSignalMapper::map));
}

void VistrelGraphicsToolkit::bindPropertyTool(PropertyToolEditor *editor, const QString &name)
{
    if (!editor) {
        return;
    }
    propertyEditors.insert(name, editor);
    if (!propertyOrder.contains(name)) {
        propertyOrder.append(name);
    }
    propertyMapper->setMapping(editor, name);
    connect(editor, &PropertyToolEditor::valueChanged, propertyMapper, qOverload<>(&QSignalMapper::map));
}

QString VistrelGraphicsToolkit::currentClassName() const
{
    return currentClass;
}

void VistrelGraphicsToolkit::selectItem(const QString &className, bool updateToolbar)
{
    if (className == currentClass || !itemButtons.contains(className)) {
        return;
    }
    currentClass = className;
    updateGraphicsItemButtonsCheckedState();
    if (updateToolbar) {
        updatePropertyToolbar(currentClass);
    }
    Q_EMIT itemSelected();
}

void VistrelGraphicsToolkit::deselectItem()
{
    currentClass = QString();
    updateGraphicsItemButtonsCheckedState();
}

void VistrelGraphicsToolkit::updateGraphicsItemButtonsCheckedState()
{
    for (auto it = itemButtons.cbegin(); it != itemButtons.cend(); ++it) {
        QPushButton *button = it.value();
        const bool current = it.key() == currentClass;
        button->setChecked(current);
        button->setEnabled(!current);
    }
}

GraphicsItemFactory::CreationPolicy VistrelGraphicsToolkit::itemCreationPolicy() const
{
    if (currentClass.isEmpty()) {
        return GraphicsItemFactory::NoCreation;
    }
    return factory.creationPolicy(currentClass);
}

VistrelGraphicsItem *VistrelGraphicsToolkit::createItem() const
{
    if (currentClass.isEmpty()) {
        return nullptr;
    }
    VistrelGraphicsItem *item = factory.newInstance(currentClass);
    if (!item) {
        qCWarning(VISTREL_TOOLKIT) << "No item could be made of the class" << currentClass;
        return nullptr;
    }
    setupItem(item);
    return item;
}

void VistrelGraphicsToolkit::setupItem(VistrelGraphicsItem *item) const
{
    if (!item) {
        return;
    }
    const QMetaObject *meta = item->metaObject();
    for (int i = propertyOffset; i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        PropertyToolEditor *editor = propertyEditors.value(name);
        if (!editor) {
            continue;
        }
        item->setProperty(meta->property(i).name(), editor->value());
        QCoreApplication::postEvent(editor, new QEvent(valueUsedEventType));
    }
}

void VistrelGraphicsToolkit::updatePropertyValue(const QString &property)
{
    PropertyToolEditor *editor = propertyEditors.value(property);
    if (!editor) {
        return;
    }
    Q_EMIT propertyValueChanged(property, editor->value());
}

void VistrelGraphicsToolkit::updateItemsPropertyValue(const QList<VistrelGraphicsItem *> &items, const char *name, const QVariant &value) const
{
    for (VistrelGraphicsItem *item : items) {
        // Only declared properties: setProperty() would otherwise add a
        // dynamic one to items of classes without it.
        if (item && item->metaObject()->indexOfProperty(name) >= propertyOffset) {
            item->setProperty(name, value);
        }
    }
}

int VistrelGraphicsToolkit::propertyChangeGesture(const QString &name) const
{
    const PropertyToolEditor *editor = propertyEditors.value(name);
    return editor ? editor->changeGesture() : 0;
}

void VistrelGraphicsToolkit::updateToolkitState(const QList<VistrelGraphicsItem *> &selection)
{
    QList<VistrelGraphicsItem *> items = selection;
    items.removeAll(nullptr);
    if (items.isEmpty()) {
        if (currentClass.isEmpty() && !itemButtons.isEmpty()) {
            selectItem(itemButtons.firstKey(), true);
        }
        return;
    }

    QString name;
    QList<VistrelGraphicsItem *> shown;
    if (items.size() == 1) {
        name = QString::fromLatin1(items.first()->metaObject()->className());
        shown = items;
    } else {
        QSet<QString> classes;
        for (VistrelGraphicsItem *item : items) {
            classes.insert(QString::fromLatin1(item->metaObject()->className()));
        }
        if (classes.size() == 1) {
            name = *classes.cbegin();
            shown = {items.last()};
        }
    }

    if (!shown.isEmpty()) {
        currentClass = name;
        updateGraphicsItemButtonsCheckedState();
        updatePropertyToolbar(shown);
    } else {
        currentClass = QString();
        updateGraphicsItemButtonsCheckedState();
        updatePropertyToolbar(items);
    }
}

void VistrelGraphicsToolkit::updatePropertyToolbar(const QString &className)
{
    const VistrelGraphicsItem *prototype = factory.prototype(className);
    if (!propertyToolbar || !prototype) {
        return;
    }
    QList<QWidget *> widgets;
    const QMetaObject *meta = prototype->metaObject();
    for (int i = propertyOffset; i < meta->propertyCount(); ++i) {
        const PropertyToolEditor *editor = propertyEditors.value(QString::fromLatin1(meta->property(i).name()));
        if (editor && editor->widget() && !widgets.contains(editor->widget())) {
            widgets.append(editor->widget());
        }
    }
    populatePropertyToolbar(widgets);
}

void VistrelGraphicsToolkit::updatePropertyToolbar(const QList<VistrelGraphicsItem *> &items)
{
    if (items.isEmpty() || !propertyToolbar) {
        return;
    }
    QMap<QString, QVariant> values;
    QSet<QString> seen;
    for (const VistrelGraphicsItem *item : items) {
        if (!item) {
            continue;
        }
        const QMetaObject *meta = item->metaObject();
        const QString className = QString::fromLatin1(meta->className());
        if (seen.contains(className)) {
            continue;
        }
        seen.insert(className);
        for (int i = propertyOffset; i < meta->propertyCount(); ++i) {
            const QString name = QString::fromLatin1(meta->property(i).name());
            if (!values.contains(name)) {
                values.insert(name, meta->property(i).read(item));
            }
        }
    }

    QList<QWidget *> widgets;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        PropertyToolEditor *editor = propertyEditors.value(it.key());
        if (!editor) {
            continue;
        }
        editor->setValue(it.value());
        if (editor->widget() && !widgets.contains(editor->widget())) {
            widgets.append(editor->widget());
        }
    }
    populatePropertyToolbar(widgets);
}

void VistrelGraphicsToolkit::populatePropertyToolbar(QList<QWidget *> widgets)
{
    auto layout = qobject_cast<QBoxLayout *>(propertyToolbar->layout());
    if (!layout) {
        return;
    }
    // One order for every tool and selection: the order in which the editors were bound.
    QList<QWidget *> shown;
    for (const QString &name : qAsConst(propertyOrder)) {
        QWidget *widget = propertyEditors.value(name)->widget();
        if (widget && widgets.contains(widget) && !shown.contains(widget)) {
            shown.append(widget);
        }
    }
    QList<QWidget *> toRemove;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (widget && !shown.contains(widget)) {
            toRemove.append(widget);
        }
    }
    // The layout would show an added widget only later, by then perhaps detached
    // again and a window of its own: show and hide explicitly instead.
    int place = 0;
    for (QWidget *widget : qAsConst(shown)) {
        const int index = layout->indexOf(widget);
        if (index != place) {
            if (index >= 0) {
                layout->removeWidget(widget);
            }
            layout->insertWidget(place, widget);
        }
        widget->show();
        place = layout->indexOf(widget) + 1;
    }
    for (QWidget *widget : qAsConst(toRemove)) {
        layout->removeWidget(widget);
        widget->setParent(nullptr);
        widget->hide();
    }
}
