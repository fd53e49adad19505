// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graphicsitemfactory.h"

#include "vistrelgraphicsitem.h"

// Keeps one prototype item per class name, reads a class's traits from it and makes new items
// through its meta-object. A class has to be registered first; until then the lookups give null or
// NoCreation. Prototypes go through deleteLater(), so events still pending for them do not meet a
// deleted object.
GraphicsItemFactory::~GraphicsItemFactory()
{
    for (VistrelGraphicsItem *prototype : qAsConst(prototypes)) {
        prototype->deleteLater();
    }
}

QString GraphicsItemFactory::registerPrototype(VistrelGraphicsItem *prototype)
{
    if (!prototype) {
        return QString();
    }
    const QString name = QString::fromLatin1(prototype->metaObject()->className());
    VistrelGraphicsItem *replaced = prototypes.value(name);
    // Registering the same object twice must not delete it, as it stays in the map.
    if (replaced && replaced != prototype) {
        replaced->deleteLater();
    }
    prototypes.insert(name, prototype);
    return name;
}

VistrelGraphicsItem *GraphicsItemFactory::prototype(const QString &className) const
{
    return prototypes.value(className);
}

GraphicsItemFactory::CreationPolicy GraphicsItemFactory::creationPolicy(const QString &className) const
{
    const VistrelGraphicsItem *item = prototypes.value(className);
    if (!item) {
        return NoCreation;
    }
    return item->isDynamicShape() ? CreateOnDrag : CreateOnPress;
}

VistrelGraphicsItem *GraphicsItemFactory::newInstance(const QString &className) const
{
    const VistrelGraphicsItem *item = prototypes.value(className);
    if (!item) {
        return nullptr;
    }
    // This gives null unless the class has a Q_INVOKABLE constructor callable without arguments.
    QObject *object = item->metaObject()->newInstance();
    auto *instance = qobject_cast<VistrelGraphicsItem *>(object);
    if (!instance) {
        delete object;
    }
    return instance;
}
