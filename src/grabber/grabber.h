// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "hiddenwindowwait.h"
#include "overlaylayout.h"
#include "overlaymagnifier.h"
#include "overlaypainter.h"
#include "selectiongeometry.h"
#include "takenchoice.h"
#include "windowpicking.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class DirectCapture;
class OverlaySurface;

/**
 * The full-screen selection overlay.
 *
 * Shown by the tray item's activation, it hides at once and 50 ms later
 * freezes the desktop into a picture that covers the screen, takes mouse and
 * keyboard, and lets the user click a window or drag a rectangle. Enter emits
 * the chosen part of the screen for the editor, Ctrl+C, Ctrl+S and Ctrl+P to
 * be copied, saved or pinned; Esc that the user left.
 *
 * Widget coordinates are screen coordinates: the overlay sits at (0, 0) and is
 * as large as the whole X screen. In a Wayland session, where a client places
 * no window itself, the grabber is not shown on the screen itself: a surface
 * on each monitor shows its part and hands the input on (OverlaySurface).
 * Where the device pixel ratio is not 1, an
 * overlay pixel is several device pixels; the choice is kept in device pixels
 * too, as the captured picture holds exactly the device pixels chosen.
 */
class Grabber : public QWidget
{
    Q_OBJECT

public:
    explicit Grabber(QWidget *parent = nullptr);
    ~Grabber() override;

    /// Hides the overlay and makes the grabber what a new one is, ready for
    /// the next capture. The window itself stays; the screen-sized memory Qt
    /// paints it in goes back to the system shortly after, unless the next
    /// capture comes first.
    void reset();

    /// Whether the magnifier follows the pointer while it drags a rectangle
    /// or a handle and while Shift is held; on by default.
    void setMagnifierEnabled(bool enabled);

    /// The fonts an overlay writes in.
    static QList<QFont> fonts();

Q_SIGNALS:
    /// Enter confirmed the choice, for the editor; choiceTaken() follows.
    void regionGrabbed(const QPixmap &pixmap, const QPoint &topLeft);
    /// A key confirmed the choice, Enter included.
    void choiceTaken(const TakenChoice &choice);
    void quitRequested();
    /// Ctrl+T with a choice made: the text in the chosen pixels, as the overlay shows them, is wanted.
    void textRequested(const QPixmap &pixmap);
    /// A capture has been asked for: the screen is read once the grabber's windows are off it.
    void captureStarted();
    /// The overlay of a capture has been painted for the first time.
    void overlayPainted();

public Q_SLOTS:
    void init();

    /// Whether the overlay is shown on a surface per monitor rather than as one window.
    static bool showsOnSurfaces();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void grabWindow();
    // The rest of init() once the desktop has been read.
    void showDesktop(DirectCapture *capture);
    // grabWindow() once the screen shows the overlay no more.
    void grabWindowOnceShown();
    // The chosen window as the window system draws it alone, or as the frozen picture has it.
    void grabWindowAlone(DirectCapture *capture);

private:
    void resetGrabberState();
    void dropDesktopCapture();
    // The memory Qt paints the window in, at the window's size or at the least.
    void keepPaintMemory();
    void releasePaintMemory();
    /// Confirms the choice for @p action.
    void takeChoice(ChoiceAction action);
    void grabRect();
    void handOver(const QPixmap &picture, const QPoint &topLeft, const QRect &pixels);
    // The chosen pixels for their text, cut from the frozen picture.
    void requestText();
    // What of the overlay lies in region, in overlay coordinates.
    void paintOverlay(QPainter *painter, const QRegion &region);
    // Asks for region to be painted again, wherever the overlay is shown.
    void repaintOverlay(const QRegion &region);
    // The surfaces for the monitors there are now, shown.
    void showSurfaces();
    void surfacePainted();
    void translateSelection(int dx, int dy);
    void updateHandles();
    void updateCrossCenterPosition();
    // The handle that contains position, tried in the order top-left,
    // top-right, bottom-left, bottom-right.
    SelectionGeometry::Corner handleAt(const QPoint &position) const;
    // pixel is the device pixel under the pointer.
    void updatePointedWindow(const QPoint &pixel);
    void clearHandles();
    void setSelectionPixels(const QRect &pixels);
    // Shows, moves or hides the magnifier for the pointer on pixel.
    void followWithMagnifier(const QPoint &pixel, bool shiftHeld);

    // The part of the picture inside a rectangle of device pixels.
    QPixmap cut(const QPixmap &picture, const QRect &pixels) const;
    qreal pictureRatio() const;
    // The device pixel under the pointer of a mouse event.
    QPoint pixelUnder(const QMouseEvent *event) const;
    QRect pixelBounds() const;

    QRect choice() const;
    QRect choicePixels() const;
    QString sizeText(const QSize &pixels) const;
    OverlayLayout overlayLayout() const;
    // Requests a repaint of what differs from before.
    void updateChanged(const OverlayLayout &before);

    // The overlay rectangle that covers selectionPixels.
    QRect selection;
    QRect selectionPixels;
    // The fourth byte of each pixel is what the X server left there: it is
    // painted only onto the overlay, which has no alpha, and cut() hands out
    // opaque copies.
    QPixmap desktopPixmap;
    // Desaturated, one byte a pixel: the painting puts the veil over it. Null
    // where the painting makes the desktop's own pixels grey.
    QImage grayDesktopPixmap;
    bool mousePressed = false;
    bool newSelection = false;
    // The device pixel of the last left press, and selectionPixels then.
    QPoint pressPosition;
    QRect selectionAtPress;
    SelectionGeometry::Corner activeHandle = SelectionGeometry::Corner::None;
    QPoint crossCenterPosition;
    bool initializing = false;
    // Between showing the overlay and its first paint.
    bool firstPaintPending = false;
    // Between the hide on show and init().
    HiddenWindowWait *unmapWait = nullptr;
    // The picture of the desktop under way, for the overlay or a live window capture.
    QPointer<DirectCapture> desktopCapture;
    // From a reset to the release of the paint memory.
    QTimer paintMemoryRelease;
    // Before a live window capture, while a compositor runs: the overlay's pixels on the window.
    std::vector<QImage> overlayShown;
    QImage shownSinceOverlay;
    QElapsedTimer overlayGone;
    SelectionGeometry::Corner crossCorner = SelectionGeometry::Corner::None;
    WindowPicking::WindowList windows;
    const PickableWindow *selectedWindow = nullptr;
    const PickableWindow *pointedWindow = nullptr;
    // The overlay rectangle that covers pointedWindowPixels.
    QRect pointedWindowRect;
    QRect pointedWindowPixels;
    QRect topLeftHandle;
    QRect topRightHandle;
    QRect bottomLeftHandle;
    QRect bottomRightHandle;

    // The pointed window's icon, fetched once when it becomes the pointed one.
    QPixmap pointedWindowIcon;
    std::vector<std::unique_ptr<OverlaySurface>> surfaces;
    // Of the surfaces shown, those not yet painted.
    int surfacesUnpainted = 0;
    OverlayPainter overlayPainter;
    OverlayMagnifier magnifier;
    bool magnifierEnabled = true;
    QPoint magnifierPixel;
    // What the choice being confirmed is for, and the title of its window.
    ChoiceAction pendingAction = ChoiceAction::Edit;
    QString pendingWindowTitle;
};
