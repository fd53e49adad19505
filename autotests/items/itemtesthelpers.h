// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "scale.h"
#include "vistrelgraphicsitem.h"

#include <QByteArrayList>
#include <QGraphicsScene>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QVariant>

namespace ItemTest
{
// The editable properties of an item, as the toolkit sees them: from the base's offset on, in order.
inline QByteArrayList editableProperties(const QObject &item, QList<int> *types = nullptr)
{
    QByteArrayList names;
    const QMetaObject *meta = item.metaObject();
    for (int i = VistrelGraphicsItem::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        names.append(property.name());
        if (types) {
            types->append(property.userType());
        }
    }
    return names;
}

// A value of the size slider (1 to 9, pivot 5) as the size editor sends it.
inline QVariant sliderSize(double step)
{
    Scale scale(1, 9);
    scale.setValue(step);
    return QVariant::fromValue(scale);
}

// The scene rendered one unit per pixel over a plain background.
inline QImage render(QGraphicsScene &scene, const QSize &size, const QColor &background)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}
}
