// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMap>
#include <QString>

class VistrelGraphicsItem;

/**
 * The registry of annotation classes.
 *
 * Holds one never-shown prototype per class, keyed by the most derived class
 * name, and creates new items through the prototype's meta-object, so it needs
 * no list of classes of its own.
 */
class GraphicsItemFactory
{
public:
    enum CreationPolicy {
        NoCreation = 0,
        CreateOnPress = 1,
        CreateOnDrag = 2,
    };

    GraphicsItemFactory() = default;
    ~GraphicsItemFactory();

    // Takes ownership of the prototype and returns its class name (null for a null prototype).
    QString registerPrototype(VistrelGraphicsItem *prototype);
    VistrelGraphicsItem *prototype(const QString &className) const;
    CreationPolicy creationPolicy(const QString &className) const;
    // A new item of the class with its default values, owned by the caller; null when unknown.
    VistrelGraphicsItem *newInstance(const QString &className) const;

private:
    Q_DISABLE_COPY(GraphicsItemFactory)

    QMap<QString, VistrelGraphicsItem *> prototypes;
};
