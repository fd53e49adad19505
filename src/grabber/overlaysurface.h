// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QScreen;

/**
 * The part of the overlay on one monitor, where the overlay cannot be one
 * window over every monitor (a Wayland session, where a client places no
 * window itself). It paints what the overlay paints there and passes the
 * input it gets on, in the overlay's coordinates, to the widget the overlay
 * is.
 */
class OverlaySurface : public QWidget
{
    Q_OBJECT

public:
    /// Paints what of the overlay lies in the region, in the overlay's coordinates.
    using Painting = std::function<void(QPainter *painter, const QRegion &region)>;

    /// @p offset is where the monitor lies in the overlay.
    OverlaySurface(QScreen *screen, const QPoint &offset, Painting painting, QWidget *overlay);

    QScreen *monitor() const;
    QPoint offset() const;

    /// Shows the surface above everything on its monitor, full-screen.
    void showOverlay();
    /// Repaints what of @p region, in the overlay's coordinates, lies here.
    void updateOverlay(const QRegion &region);
    /// The memory the surface is painted in, at its size or at the least.
    void keepPaintMemory();
    void releasePaintMemory();

Q_SIGNALS:
    /// The surface has been painted for the first time since it was shown.
    void firstPainted();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void forward(QMouseEvent *event);

    QPointer<QScreen> screenShown;
    QPoint shift;
    Painting painting;
    QPointer<QWidget> overlay;
    bool firstPaintPending = false;
};
