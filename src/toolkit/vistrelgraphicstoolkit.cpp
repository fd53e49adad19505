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

// Ties tool buttons, item classes and property editors together by class name and property name. A
// button click runs selectTool(), which makes the tool current, updates the buttons and fills the
// tool bar from the prototype of its class; createItem() then copies the editors' values into a
// new item. In the other direction updateToolkitState() takes the canvas selection and loads its
// values into the editors. Tools and editors have to be registered before they are needed: an
// unknown tool is ignored and a property without an editor is skipped.
VistrelGraphicsToolkit::VistrelGraphicsToolkit(QWidget *propertyToolbar, QObject *parent)
    : QObject(parent)
    , propertyOffset(VistrelGraphicsItem::staticMetaObject.propertyOffset())
    , propertyToolbar(propertyToolbar)
{
}

VistrelGraphicsToolkit::~VistrelGraphicsToolkit() = default;

void VistrelGraphicsToolkit::registerButton(DrawingTool tool, const QString &className, QPushButton *button)
{
    itemButtons.insert(tool, RegisteredTool{button, className});
    connect(button, &QPushButton::clicked, this, [this, tool] {
        selectTool(tool);
    });
}

// Searches in the order of the tool values, so if two tools shared a class the lower one would be
// found.
std::optional<DrawingTool> VistrelGraphicsToolkit::toolOfClass(const QString &className) const
{
    for (auto it = itemButtons.cbegin(); it != itemButtons.cend(); ++it) {
        if (it.value().className == className) {
            return it.key();
        }
    }
    return std::nullopt;
}

// A tool that was never registered also gives an empty name, because value() then returns a
// default RegisteredTool.
QString VistrelGraphicsToolkit::classOf(const std::optional<DrawingTool> &tool) const
{
    return tool ? itemButtons.value(*tool).className : QString();
}

void VistrelGraphicsToolkit::bindPropertyTool(PropertyToolEditor *editor, const QString &name)
{
    if (!editor) {
        return;
    }
    propertyEditors.insert(name, editor);
    // Binding a name again replaces its editor but keeps its first place in the order.
    if (!propertyOrder.contains(name)) {
        propertyOrder.append(name);
    }
    // The lambda carries only the name; updatePropertyValue() looks up the editor and reads its
    // value when the signal arrives.
    connect(editor, &PropertyToolEditor::valueChanged, this, [this, name] {
        updatePropertyValue(name);
    });
}

QString VistrelGraphicsToolkit::currentClassName() const
{
    return classOf(current);
}

std::optional<DrawingTool> VistrelGraphicsToolkit::currentTool() const
{
    return current;
}

void VistrelGraphicsToolkit::selectItem(const QString &className, bool updateToolbar)
{
    if (const std::optional<DrawingTool> tool = toolOfClass(className)) {
        selectTool(*tool, updateToolbar);
    }
}

void VistrelGraphicsToolkit::selectTool(DrawingTool tool, bool updateToolbar)
{
    // An empty current equals no tool, so after deselectItem() the same tool can be selected
    // again. Choosing the current tool once more sends no itemSelected().
    if (tool == current || !itemButtons.contains(tool)) {
        return;
    }
    // This comes first because both the buttons and currentClassName() read it.
    current = tool;
    updateGraphicsItemButtonsCheckedState();
    if (updateToolbar) {
        updatePropertyToolbar(currentClassName());
    }
    Q_EMIT itemSelected();
}

// Leaves the property tool bar as it is and sends no signal.
void VistrelGraphicsToolkit::deselectItem()
{
    current.reset();
    updateGraphicsItemButtonsCheckedState();
}

// The current tool's button is checked and disabled, so another click cannot uncheck it. Without a
// current tool all buttons end up unchecked and enabled. setChecked() does not emit clicked(), so
// this does not lead back into selectTool().
void VistrelGraphicsToolkit::updateGraphicsItemButtonsCheckedState()
{
    for (auto it = itemButtons.cbegin(); it != itemButtons.cend(); ++it) {
        QPushButton *button = it.value().button;
        const bool isCurrent = it.key() == current;
        button->setChecked(isCurrent);
        button->setEnabled(!isCurrent);
    }
}

GraphicsItemFactory::CreationPolicy VistrelGraphicsToolkit::itemCreationPolicy() const
{
    if (!current) {
        return GraphicsItemFactory::NoCreation;
    }
    return factory.creationPolicy(currentClassName());
}

VistrelGraphicsItem *VistrelGraphicsToolkit::createItem() const
{
    if (!current) {
        return nullptr;
    }
    VistrelGraphicsItem *item = factory.newInstance(currentClassName());
    if (!item) {
        qCWarning(VISTREL_TOOLKIT) << "No item could be made of the class" << currentClassName();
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
    // Starting at propertyOffset skips what the base classes of VistrelGraphicsItem declare. With
    // an offset of 10 and 13 properties in all, the indexes 10, 11 and 12 are visited.
    for (int i = propertyOffset; i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        PropertyToolEditor *editor = propertyEditors.value(name);
        if (!editor) {
            continue;
        }
        item->setProperty(meta->property(i).name(), editor->value());
        // Posted, not sent: the editor hears of the use only once the event loop runs again. The
        // event queue owns the event.
        QCoreApplication::postEvent(editor, new QEvent(valueUsedEventType));
    }
}

// Only announces the value; the items themselves are changed through updateItemsPropertyValue().
void VistrelGraphicsToolkit::updatePropertyValue(const QString &property)
{
    PropertyToolEditor *editor = propertyEditors.value(property);
    if (!editor) {
        return;
    }
    Q_EMIT propertyValueChanged(property, editor->value());
}

// indexOfProperty() gives -1 for an undeclared name, and a lower index than propertyOffset for one
// inherited from QObject such as objectName, so both are left alone.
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

// An empty selection keeps the current tool, or picks the first one when there is none. Items of a
// single class make their tool current and show the values of the last item. Items of mixed
// classes leave no tool current and show the properties of all their classes together.
void VistrelGraphicsToolkit::updateToolkitState(const QList<VistrelGraphicsItem *> &selection)
{
    QList<VistrelGraphicsItem *> items = selection;
    items.removeAll(nullptr);
    if (items.isEmpty()) {
        if (!current && !itemButtons.isEmpty()) {
            // QMap is sorted by key, so this is the registered tool with the lowest value.
            selectTool(itemButtons.firstKey(), true);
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
        // Set directly instead of through selectTool(), which would send itemSelected() and leave
        // the editors at their own values instead of the item's. It becomes empty when no tool
        // draws the class.
        current = toolOfClass(name);
        updateGraphicsItemButtonsCheckedState();
        updatePropertyToolbar(shown);
    } else {
        current.reset();
        updateGraphicsItemButtonsCheckedState();
        updatePropertyToolbar(items);
    }
}

// The prototype only tells which properties the class has; the editors keep the values they hold.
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
        // Several properties may share one widget, which must be listed once.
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
        // Only the first item of each class is read, and a property name already present keeps its
        // value. For widths 2 and 5 on two items of one class and 7 on an item of another, the
        // editor gets 2.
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

// Both callers have checked that propertyToolbar is not null.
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
    // Collected first and removed later, because removing a widget inside this loop would shift
    // the indexes still to be visited.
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
    // Moves each widget to its place from the front, pushing unwanted ones back. With A, B, C in
    // the layout and B, C to show, B goes to 0 (B, A, C), C goes to 1 (B, C, A), and A is removed
    // afterwards.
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
        // Without a parent the widget is no longer destroyed with the tool bar; it stays reachable
        // through its editor and can be inserted again.
        widget->setParent(nullptr);
        widget->hide();
    }
}
