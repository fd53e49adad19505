// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

/**
 * A picture pinned to the screen: a window without a frame that stays above
 * the others and shows the picture pixel for pixel. The mouse moves it, the
 * wheel zooms it, Ctrl and the wheel make it translucent, Ctrl+C copies the
 * picture, Esc or a double click closes it. Each pin is a window of its own,
 * deleted when it closes.
 */
class PinnedPicture : public QWidget
{
    Q_OBJECT

public:
    /// Shows @p picture, whose pixels are the screen's device pixels, with
    /// its top-left corner at @p topLeft, or as near as keeps it on the screen.
    static PinnedPicture *pin(const QImage &picture, const QPoint &topLeft);

    explicit PinnedPicture(const QImage &picture, QWidget *parent = nullptr);

    QImage picture() const;
    /// Shown pixels per pixel of the picture: 1 at first.
    qreal zoom() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setZoomStep(int step);
    void setOpacityStep(int step);
    QSize shownSize() const;

    QImage shown;
    /// Powers of the zoom factor: 0 shows the picture 1:1.
    int zoomStep = 0;
    /// Tenths of opacity taken away.
    int opacityStep = 0;
    /// The window's corner less the pointer's global position, while dragged.
    QPoint dragOffset;
    bool dragging = false;
    /// Wheel angle not yet turned into a step.
    int wheelRest = 0;
    bool keptAbove = false;
};
