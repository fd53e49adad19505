// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "boxtextgraphicsitem.h"

#include "rectgeometry.h"
#include "textgraphicsitem.h"

#include <QAbstractGraphicsShapeItem>
#include <QAbstractTextDocumentLayout>
#include <QPen>
#include <QTextDocument>

// Joins a box with a child text item and keeps their sizes in step. A new rectangle goes through
// updateRect(), which enforces the minimum size and sets the wrapping width; typing and layout
// changes go through adaptHeight(), which touches only the height. Text focus and box selection
// exclude each other: gaining one gives up the other.
BoxTextGraphicsItem::BoxTextGraphicsItem(QGraphicsItem *parent)
    : BoxGraphicsItem(parent)
    , text(new TextGraphicsItem(shapeItem()))
{
    // Keyboard selection lets the cursor keys move the text cursor; the mouse is left to the box.
    text->setTextInteractionFlags(Qt::TextEditable | Qt::TextSelectableByKeyboard);
    text->setDefaultTextColor(QColor(69, 70, 68));
    text->setFocus(Qt::OtherFocusReason);
    connect(text, &TextGraphicsItem::focusGain, this, &BoxTextGraphicsItem::deselectItem);
    connect(text, &TextGraphicsItem::textChanged, this, &BoxTextGraphicsItem::adaptHeight);
    connect(text, &TextGraphicsItem::focusLoss, this, &BoxTextGraphicsItem::editingFinished);
    // Text that arrives otherwise than by a typed key (pasted from the menu,
    // set by the program) grows the box as well.
    connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (isCreated()) {
            adaptHeight();
        }
    });
}

BoxTextGraphicsItem::~BoxTextGraphicsItem()
{
    // The text outlives this part of the object while the graphics item base deletes its children.
    disconnect(text, nullptr, this, nullptr);
}

VistrelGraphicsItem *BoxTextGraphicsItem::copy() const
{
    // copyInto() knows nothing of the text, so the new instance must bring text and font with it.
    BoxTextGraphicsItem *item = getNewInstance();
    copyInto(item);
    return item;
}

QVariant BoxTextGraphicsItem::shapeState() const
{
    return QVariantList{rect(), text->toPlainText()};
}

void BoxTextGraphicsItem::setShapeState(const QVariant &state)
{
    const QVariantList parts = state.toList();
    if (parts.size() != 2) {
        return;
    }
    const QString plainText = parts.at(1).toString();
    // Setting equal text again would needlessly reset the cursor and the undo history.
    if (plainText != text->toPlainText()) {
        text->setPlainText(plainText);
    }
    const QRectF r = parts.at(0).toRectF();
    adaptTextItemWidth(r);
    prepareGeometryChange();
    // Set after the text, whose layout change may already have altered the height through
    // adaptHeight().
    setRect(r);
    updateHandlesPosition();
}

BoxTextGraphicsItem *BoxTextGraphicsItem::getNewInstance() const
{
    auto *item = new BoxTextGraphicsItem;
    item->text->setPlainText(text->toPlainText());
    item->text->setFont(text->font());
    return item;
}

void BoxTextGraphicsItem::setColor(const QColor &color)
{
    BoxGraphicsItem::setColor(color);
    QPen pen = shapeItem()->pen();
    // The base builds its pen at width 5 for a new colour, so the text box's 7 has to be applied
    // after it.
    pen.setWidth(outlineWidth);
    prepareGeometryChange();
    shapeItem()->setPen(pen);
    shapeItem()->setBrush(QBrush(QColor(255, 255, 255, 255)));
}

void BoxTextGraphicsItem::updateRect(const QRectF &rect)
{
    if (!RectGeometry::isUsable(rect)) {
        return;
    }
    QRectF r = rect;
    // The text's height before its wrapping width changes below.
    r.setHeight(getBoundedHeight(r));
    // A width of 15 would leave the text 15 - 20 = -5 to wrap in; the minimum of 50 leaves it 30.
    if (r.width() < minimumWidth) {
        r.setWidth(minimumWidth);
    }
    text->setVisible(true);
    adaptTextItemWidth(r);
    setRect(r);
    updateHandlesPosition();
}

QFont BoxTextGraphicsItem::font() const
{
    return text->font();
}

void BoxTextGraphicsItem::setFont(const QFont &font)
{
    text->setFont(font);
    if (isCreated()) {
        adaptHeight();
    }
}

double BoxTextGraphicsItem::getBoundedHeight(const QRectF &rect) const
{
    // A text 40 high needs 58: a box 30 high grows to that, one 100 high stays. Deleting text
    // therefore never shrinks the box.
    return qMax(rect.height(), text->boundingRect().height() + verticalMargins);
}

void BoxTextGraphicsItem::adaptTextItemWidth(const QRectF &rect)
{
    text->setTextWidth(rect.width() - horizontalMargins);
    // In a box 200 wide the text wraps at 180 and starts 9 in, which leaves 11 on the right.
    text->setPos(rect.x() + textMargin, rect.y() + textMargin);
}

TextGraphicsItem *BoxTextGraphicsItem::textItem() const
{
    return text;
}

void BoxTextGraphicsItem::deselectItem()
{
    setSelected(false);
    Q_EMIT itemDeselected();
}

void BoxTextGraphicsItem::adaptHeight()
{
    QRectF r = rect();
    // The wrapping width stays as it is, so this causes no new layout that would call back here.
    r.setHeight(getBoundedHeight(r));
    setRect(r);
    updateHandlesPosition();
}

QVariant BoxTextGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // deselectItem() also ends up here, with false, and must not take away the focus the text has
    // just gained.
    if (change == ItemSelectedHasChanged && value.toBool()) {
        text->clearFocus();
    }
    return BoxGraphicsItem::itemChange(change, value);
}
