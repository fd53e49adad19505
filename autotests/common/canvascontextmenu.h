// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPointF>

#include <functional>

class QMenu;
class SnapshotCanvas;

/// Asks the canvas for its context menu at a scene point, as a right click
/// does; while the menu shows, @p whileShown looks at it (and may choose an
/// entry), then the menu closes. False when no menu showed.
bool openCanvasContextMenu(SnapshotCanvas *canvas, const QPointF &scenePos, const std::function<void(QMenu *menu)> &whileShown);

/// Chooses the enabled entry with that text (without "&") from the canvas's
/// context menu at a scene point; false when there is none.
bool chooseFromCanvasContextMenu(SnapshotCanvas *canvas, const QPointF &scenePos, const QString &entry);
