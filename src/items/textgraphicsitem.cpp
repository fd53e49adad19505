// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textgraphicsitem.h"

#include <QFocusEvent>

// Lets QGraphicsTextItem handle keys and focus as usual and adds signals around that handling.
TextGraphicsItem::TextGraphicsItem(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
}

void TextGraphicsItem::keyPressEvent(QKeyEvent *event)
{
    QGraphicsTextItem::keyPressEvent(event);
    // Sent after the base has applied the key, so a slot reads the new text; keys that change
    // nothing, such as the arrows, send it too.
    Q_EMIT textChanged();
}

void TextGraphicsItem::focusInEvent(QFocusEvent *event)
{
    Q_EMIT focusGain();
    QGraphicsTextItem::focusInEvent(event);
}

void TextGraphicsItem::focusOutEvent(QFocusEvent *event)
{
    QGraphicsTextItem::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        Q_EMIT focusLoss();
    }
}
