// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "overlaylayout.h"
#include "selectiongeometry.h"
#include "unmapwait.h"
#include "windowpicking.h"

#include <QPixmap>
#include <QWidget>

class KWindowInfo;

/**
 * The full-screen selection overlay.
 *
 * Shown by the tray item's activation, it hides at once and 50 ms later
 * freezes the desktop into a picture that covers the screen, takes mouse and
 * keyboard, and lets the user click a window or drag a rectangle. Enter emits
 * the chosen part of the screen, Esc that the user left.
 *
 * Widget coordinates are screen coordinates: the overlay sits at (0, 0) and is
 * as large as the whole X screen.
 */
class Grabber : public QWidget
{
    Q_OBJECT

public:
    explicit Grabber(QWidget *parent = nullptr);
    ~Grabber() override;

Q_SIGNALS:
    void regionGrabbed(const QPixmap &pixmap, const QPoint &topLeft);
    void quitRequested();

public Q_SLOTS:
    void init();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void grabWindow();

private:
    void resetGrabberState();
    void grabRect();
    void translateSelection(int dx, int dy);
    void updateHandles();
    void updateCrossCenterPosition();
    void updatePointedWindow(const QPoint &point);
    void clearHandles();

    // The part of the picture inside an overlay rectangle, in device pixels.
    QPixmap cut(const QPixmap &picture, const QRect &rect) const;
    qreal pictureRatio() const;

    QRect choice() const;
    SelectionGeometry::InfoBoxGeometry sizeBoxGeometry(const QString &text) const;
    QString sizeText(const QRect &rect) const;
    QSize infoTextSize(const QString &text) const;
    OverlayLayout layout() const;
    // Requests a repaint of what differs from before.
    void updateChanged(const OverlayLayout &before);

    // Whether the repaint under way reaches area; always true outside a repaint.
    bool repaintReaches(const QRect &area) const;
    static QString instructionsText();
    QRect instructionsBox() const;

    void drawBoundingSelection(QPainter *painter, const QRect &rect, const QColor &color);
    void drawHandles(QPainter *painter, const QColor &color);
    void drawCrosslines(QPainter *painter, const QRect &rect, const QPoint &center, const QColor &color);
    void drawInstructions(QPainter *painter);
    void drawGrabbingInfo(QPainter *painter, const QRect &rect);
    void drawInfoRect(QPainter *painter, const QPixmap &pixmap, const QString &text, const QPoint &pos, const QRect &boundRect);

    QRect selection;
    QPixmap desktopPixmap;
    // Desaturated, with the veil of the outside of the choice composed in.
    QPixmap grayDesktopPixmap;
    bool mousePressed = false;
    bool newSelection = false;
    QPoint pressPosition;
    QRect selectionAtPress;
    QRect *activeHandle = nullptr;
    QPoint crossCenterPosition;
    bool initializing = false;
    // Between the hide on show and init().
    UnmapWait unmapWait;
    int crossCorner = SelectionGeometry::NoCorner;
    WindowPicking::WindowList windows;
    const KWindowInfo *selectedWindow = nullptr;
    const KWindowInfo *pointedWindow = nullptr;
    QRect pointedWindowRect;
    QRect topLeftHandle;
    QRect topRightHandle;
    QRect bottomLeftHandle;
    QRect bottomRightHandle;

    // The pointed window's icon, fetched once when it becomes the pointed one.
    QPixmap pointedWindowIcon;
    mutable QRect instructionsBoxCache;
    QRegion repaintRegion;
    // The laid-out size of each box's last text: the instructions never change,
    // and every input event asks for the size text twice.
    struct MeasuredText {
        QString text;
        QSize size;
    };
    const QString instructions = instructionsText();
    mutable MeasuredText measuredInstructions;
    mutable MeasuredText measuredSizeText;
};
