// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMimeData;
class QWidget;

/**
 * Starts dragging the picture out when the left button is pressed on a widget
 * (or on a child of it that leaves the press alone, such as a label) and the
 * pointer moves the drag distance away.
 */
class PictureDragSource : public QObject
{
    Q_OBJECT

public:
    /// @p data makes what a drag carries, or null for no drag; the drag shows a small copy of its image.
    PictureDragSource(QWidget *area, const std::function<QMimeData *()> &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startDrag();

    QWidget *area;
    std::function<QMimeData *()> data;
    QPoint pressPos;
    bool pressed = false;
};
