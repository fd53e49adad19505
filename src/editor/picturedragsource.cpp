// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "picturedragsource.h"

#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace
{
// Follows the left button through the events of one widget and runs a copy drag once the pointer
// has gone far enough. The filter keeps the press position and a flag between events, and
// startDrag asks the callback for the data only when a drag really begins. Presses and releases
// are passed on, so the widget still handles its clicks.
constexpr int thumbnailSide = 128;
}

PictureDragSource::PictureDragSource(QWidget *area, const std::function<QMimeData *()> &data)
    : QObject(area)
    , area(area)
    , data(data)
{
    area->installEventFilter(this);
}

bool PictureDragSource::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != area) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto mouse = static_cast<QMouseEvent *>(event);
        pressed = mouse->button() == Qt::LeftButton;
        pressPos = mouse->pos();
        return false;
    }
    case QEvent::MouseMove: {
        auto mouse = static_cast<QMouseEvent *>(event);
        // The buttons held are checked too, in case the release never reached this filter.
        if (!pressed || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        if ((mouse->pos() - pressPos).manhattanLength() < QApplication::startDragDistance()) {
            return false;
        }
        // Cleared first because exec runs its own event loop and may swallow the release; a later
        // move must not start a second drag.
        pressed = false;
        startDrag();
        return true;
    }
    case QEvent::MouseButtonRelease:
        pressed = false;
        return false;
    default:
        return false;
    }
}

void PictureDragSource::startDrag()
{
    QMimeData *carried = data();
    if (!carried) {
        return;
    }
    auto drag = new QDrag(area);
    const QImage picture = carried->imageData().value<QImage>();
    if (!picture.isNull()) {
        const QPixmap thumbnail = QPixmap::fromImage(picture.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        drag->setPixmap(thumbnail);
        drag->setHotSpot(QPoint(thumbnail.width() / 2, thumbnail.height() / 2));
    }
    // The drag takes ownership of the data.
    drag->setMimeData(carried);
    drag->exec(Qt::CopyAction);
}
