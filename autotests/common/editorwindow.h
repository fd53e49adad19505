// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QAbstractButton;
class SnapshotCanvas;
class SnapshotPreview;
class VistrelGraphicsItem;

/**
 * The editor window shown with a picture, active and placed by the window
 * manager, for input through the X server; the window goes with the object.
 */
class EditorWindow
{
public:
    explicit EditorWindow(const QPixmap &picture);
    ~EditorWindow();

    /// Shows the window fitted to the screen, as the application does, and
    /// waits until it is active and placed; false when it is not.
    bool show();

    SnapshotPreview *preview() const;
    SnapshotCanvas *canvas() const;
    QAbstractButton *button(const char *name) const;
    /// The screen position (as the window system counts it) of a scene point.
    QPoint globalAt(const QPointF &scenePoint) const;
    QList<QPoint> globalAt(const QList<QPointF> &scenePoints) const;
    /// The annotations from the bottom of the stack to the top.
    QList<VistrelGraphicsItem *> annotations() const;

private:
    QPointer<SnapshotPreview> window;
};
