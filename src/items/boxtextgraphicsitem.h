// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "boxgraphicsitem.h"

#include <QFont>

class TextGraphicsItem;

/**
 * The text box: a white box with a coloured outline holding an editable text.
 *
 * The text wraps to the box's width and the box grows downwards with it. Once
 * the text takes the focus the box leaves the selection, so that keys reach
 * the text; selecting the box again ends the typing.
 */
class BoxTextGraphicsItem : public BoxGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(QFont font READ font WRITE setFont)

public:
    static constexpr double minimumWidth = 50.0;
    static constexpr double textMargin = 9.0;
    static constexpr double verticalMargins = 18.0;
    static constexpr double horizontalMargins = 20.0;
    static constexpr int outlineWidth = 7;

    Q_INVOKABLE explicit BoxTextGraphicsItem(QGraphicsItem *parent = nullptr);
    ~BoxTextGraphicsItem() override;

    VistrelGraphicsItem *copy() const override;
    QVariant shapeState() const override;
    void setShapeState(const QVariant &state) override;

    void setColor(const QColor &color) override;
    void updateRect(const QRectF &rect) override;

    QFont font() const;
    void setFont(const QFont &font);

    // A new text box with the same plain text and font, nothing else.
    virtual BoxTextGraphicsItem *getNewInstance() const;

    // The larger of the rectangle's height and the text's height with its margins.
    double getBoundedHeight(const QRectF &rect) const;
    void adaptTextItemWidth(const QRectF &rect);

    TextGraphicsItem *textItem() const;

Q_SIGNALS:
    void itemDeselected();
    // The text lost the keyboard focus to something else than another window or a popup.
    void editingFinished();

protected Q_SLOTS:
    void deselectItem();
    void adaptHeight();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    TextGraphicsItem *text;
};
