// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QGraphicsTextItem>

// The editable text of a text box; tells its box when it takes or loses the focus and after every key.
class TextGraphicsItem : public QGraphicsTextItem
{
    Q_OBJECT

public:
    explicit TextGraphicsItem(QGraphicsItem *parent = nullptr);

Q_SIGNALS:
    void focusGain();
    void textChanged();
    // The focus went elsewhere in the window; a switch to another window or a popup does not count.
    void focusLoss();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
