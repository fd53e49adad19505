// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvascontent.h"

#include "vistrelgraphicsitem.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPixmap>
#include <QTextDocument>

namespace
{
// Captures what a canvas would flatten to as a value that can be compared with a later capture.
// CanvasContent::of walks the scene from bottom to top, keeps the top-level annotations and
// gathers the document revisions of texts nested at any depth inside each. The comparison then
// goes pair by pair, so stacking order counts, and it uses item and type pointers only as
// addresses.
void collectTextRevisions(const QGraphicsItem *item, QList<int> *revisions)
{
    const QList<QGraphicsItem *> children = item->childItems();
    for (const QGraphicsItem *child : children) {
        if (auto text = qgraphicsitem_cast<const QGraphicsTextItem *>(child)) {
            revisions->append(text->document()->revision());
        }
        collectTextRevisions(child, revisions);
    }
}
}

CanvasContent CanvasContent::of(const QGraphicsScene *scene, const QPixmap &picture)
{
    CanvasContent content;
    // The default content keeps key 0, which isNull() reports; two such contents compare equal.
    if (!scene || picture.isNull()) {
        return content;
    }
    content.pictureKey = picture.cacheKey();
    content.area = scene->sceneRect();
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (const QGraphicsItem *item : items) {
        // The scene lists children too; their texts are reached through the top-level item.
        if (item->parentItem()) {
            continue;
        }
        // toGraphicsObject() is not const, hence the cast. It gives null for plain items such as
        // the picture, which are skipped.
        auto annotation = qobject_cast<const VistrelGraphicsItem *>(const_cast<QGraphicsItem *>(item)->toGraphicsObject());
        if (!annotation) {
            continue;
        }
        Annotation entry;
        entry.item = item;
        // Tells apart an item of another class later allocated at the same address.
        entry.type = annotation->metaObject();
        entry.z = item->zValue();
        entry.visible = item->isVisible();
        entry.state = ItemState::of(annotation);
        collectTextRevisions(item, &entry.textRevisions);
        content.annotations.append(entry);
    }
    return content;
}

bool CanvasContent::isNull() const
{
    return pictureKey == 0;
}

bool CanvasContent::hasAnnotations() const
{
    return !annotations.isEmpty();
}

bool CanvasContent::operator==(const CanvasContent &other) const
{
    if (pictureKey != other.pictureKey || area != other.area || annotations.size() != other.annotations.size()) {
        return false;
    }
    for (int i = 0; i < annotations.size(); ++i) {
        const Annotation &mine = annotations.at(i);
        const Annotation &theirs = other.annotations.at(i);
        if (mine.item != theirs.item || mine.type != theirs.type || mine.z != theirs.z || mine.visible != theirs.visible
            || mine.textRevisions != theirs.textRevisions || !mine.state.sameContent(theirs.state)) {
            return false;
        }
    }
    return true;
}

bool CanvasContent::operator!=(const CanvasContent &other) const
{
    return !(*this == other);
}
