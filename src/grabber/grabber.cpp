// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"

#include "capturebackend.h"
#include "clipboard.h"
#include "config-ocr.h"
#include "devicepixels.h"
#include "directcapture.h"
#include "grabber_debug.h"
#include "overlaysurface.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

using namespace SelectionGeometry;

namespace
{
// Long enough for the editor a capture opens to be painted before the
// overlay's memory is unmapped; short enough to be gone while the user looks.
constexpr int paintMemoryReleaseDelayMs = 500;

constexpr int raiseDelayMs = 50;
// The longest further wait for a compositor to take the overlay off the screen.
constexpr qint64 overlayBoundMs = 300;
constexpr int retryMs = 2;
// Longer than a compositor's frame at 60 Hz.
constexpr int frameMs = 20;
constexpr int windowIconSize = 32;
}

Grabber::Grabber(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , overlayPainter(font())
{
    magnifier.setFont(font());
    resetGrabberState();
    unmapWait = CaptureBackend::instance()->hiddenWindowWait(this);
    unmapWait->setOwnWidget(this);
    connect(unmapWait, &HiddenWindowWait::finished, this, &Grabber::init);
    paintMemoryRelease.setSingleShot(true);
    paintMemoryRelease.setInterval(paintMemoryReleaseDelayMs);
    connect(&paintMemoryRelease, &QTimer::timeout, this, &Grabber::releasePaintMemory);
    setMouseTracking(true);
    // Every repaint covers its region with the desktop picture: neither Qt nor
    // the X server needs to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(0, 0);
    CaptureBackend::instance()->prepare();
}

Grabber::~Grabber() = default;

bool Grabber::showsOnSurfaces()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

QList<QFont> Grabber::fonts()
{
    // A window without fonts of its own has the application's.
    return {OverlayPainter::textFont(QApplication::font())};
}

void Grabber::reset()
{
    unmapWait->cancel();
    dropDesktopCapture();
    hide();
    for (const auto &surface : surfaces) {
        surface->hide();
    }
    surfacesUnpainted = 0;
    paintMemoryRelease.start();
    firstPaintPending = false;
    resetGrabberState();
    clearHandles();
    // The pointers into the list are null now.
    windows.clear();
    desktopPixmap = QPixmap();
    grayDesktopPixmap = QImage();
    // The magnifier shares the picture; whether it is enabled is the owner's
    // setting and stays.
    magnifier.moveTo(false, QPoint());
    magnifier.setPicture(QImage(), {});
    magnifierPixel = QPoint();
    unsetCursor();
}

void Grabber::keepPaintMemory()
{
    paintMemoryRelease.stop();
    QBackingStore *store = backingStore();
    if (store && store->size() != size()) {
        store->resize(size());
    }
}

void Grabber::releasePaintMemory()
{
    // keepPaintMemory() makes it again at the window's size before the next
    // capture's first paint, which covers the whole window.
    QBackingStore *store = backingStore();
    if (!isVisible() && store && store->size() != QSize(1, 1)) {
        store->resize(QSize(1, 1));
    }
    for (const auto &surface : surfaces) {
        surface->releasePaintMemory();
    }
}

void Grabber::resetGrabberState()
{
    selection = QRect();
    selectionPixels = QRect();
    mousePressed = false;
    newSelection = false;
    pressPosition = QPoint();
    selectionAtPress = QRect();
    activeHandle = Corner::None;
    crossCenterPosition = QCursor::pos();
    initializing = false;
    crossCorner = Corner::None;
    selectedWindow = nullptr;
    pointedWindow = nullptr;
    pointedWindowRect = QRect();
    pointedWindowPixels = QRect();
    pointedWindowIcon = QPixmap();
}

void Grabber::init()
{
    resetGrabberState();
    // The pointers into the list are null now.
    windows.clear();
    initializing = true;

    dropDesktopCapture();
    desktopCapture = CaptureBackend::instance()->captureDesktop(this, true);
    connect(desktopCapture, &DirectCapture::finished, this, [this, capture = desktopCapture.data()] {
        showDesktop(capture);
    });
    desktopCapture->start();
}

void Grabber::dropDesktopCapture()
{
    // Possibly the sender of the signal being handled.
    if (desktopCapture) {
        disconnect(desktopCapture, nullptr, this, nullptr);
        desktopCapture->deleteLater();
        desktopCapture.clear();
    }
}

void Grabber::showDesktop(DirectCapture *capture)
{
    dropDesktopCapture();
    windows = capture->takeWindows();
    desktopPixmap = QPixmap::fromImage(capture->takePicture());
    if (desktopPixmap.isNull()) {
        qCWarning(VISTREL_GRABBER) << "the desktop could not be read:" << capture->errorString();
        initializing = false;
        Q_EMIT quitRequested();
        return;
    }
    grayDesktopPixmap = OverlayPainter::grayPicture(desktopPixmap);
    // Read with the picture where the backend reads them so: asking again would wait for the window system.
    QVector<QRect> monitors;
    const MonitorList captured = capture->monitors();
    for (const Monitor &monitor : captured) {
        monitors.append(monitor.deviceRect);
    }
    magnifier.setPicture(desktopPixmap.toImage(), monitors.isEmpty() ? OverlayMagnifier::monitors() : monitors);
    magnifierPixel = DevicePixels::toDevicePixel(crossCenterPosition, pictureRatio());

    resize(desktopPixmap.size() / desktopPixmap.devicePixelRatio());
    setCursor(Qt::CrossCursor);
    firstPaintPending = true;
    if (showsOnSurfaces()) {
        // Shown for the program, as the tray's window; the surfaces show it on the screen.
        show();
        initializing = false;
        showSurfaces();
        return;
    }
    move(0, 0);
    keepPaintMemory();
    setAttribute(Qt::WA_DontShowOnScreen, false);
    show();
    initializing = false;
    grabMouse();
    grabKeyboard();
}

void Grabber::showSurfaces()
{
    paintMemoryRelease.stop();
    const auto screens = QGuiApplication::screens();
    QRect desktop;
    for (const QScreen *screen : screens) {
        desktop |= screen->geometry();
    }
    const bool same =
        surfaces.size() == size_t(screens.size()) && std::equal(screens.cbegin(), screens.cend(), surfaces.cbegin(), [&](QScreen *screen, const auto &surface) {
            return surface->monitor() == screen && surface->geometry() == screen->geometry()
                && surface->offset() == screen->geometry().topLeft() - desktop.topLeft();
        });
    if (!same) {
        surfaces.clear();
        for (QScreen *screen : screens) {
            auto surface = std::make_unique<OverlaySurface>(
                screen,
                screen->geometry().topLeft() - desktop.topLeft(),
                [this](QPainter *painter, const QRegion &region) {
                    paintOverlay(painter, region);
                },
                this);
            connect(surface.get(), &OverlaySurface::firstPainted, this, &Grabber::surfacePainted);
            surfaces.push_back(std::move(surface));
        }
    }
    surfacesUnpainted = int(surfaces.size());
    for (const auto &surface : surfaces) {
        surface->setCursor(cursor());
        surface->showOverlay();
    }
}

void Grabber::surfacePainted()
{
    if (surfacesUnpainted > 0 && --surfacesUnpainted == 0 && firstPaintPending) {
        firstPaintPending = false;
        Q_EMIT overlayPainted();
    }
}

bool Grabber::event(QEvent *event)
{
    // Taking the keyboard activates the overlay, and QWidget repaints a whole
    // window on activation where the palette's active and inactive colours
    // differ: a second full paint of the screen for colours the overlay never
    // paints. It has no child widgets to pass the activation on to.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        return true;
    }
    if (event->type() == QEvent::CursorChange) {
        for (const auto &surface : surfaces) {
            surface->setCursor(cursor());
        }
    }
    return QWidget::event(event);
}

void Grabber::mousePressEvent(QMouseEvent *event)
{
    const OverlayLayout before = overlayLayout();
    const QPoint pixel = pixelUnder(event);
    const QPoint position = DevicePixels::toOverlayPoint(pixel, pictureRatio());
    if (event->button() == Qt::LeftButton) {
        if (selectedWindow && !selectedWindow->frameRect().contains(pixel)) {
            pointedWindow = nullptr;
            selectedWindow = nullptr;
        }
        mousePressed = true;
        pressPosition = pixel;
        selectionAtPress = selectionPixels;
        if (selection.contains(position)) {
            setCursor(Qt::ClosedHandCursor);
        } else {
            newSelection = true;
            setSelectionPixels(QRect());
            // A handle of the dropped rectangle must not take the next release.
            activeHandle = Corner::None;
        }
    } else if (event->button() == Qt::RightButton) {
        selectedWindow = nullptr;
        newSelection = false;
        setSelectionPixels(QRect());
        clearHandles();
        activeHandle = Corner::None;
        setCursor(Qt::CrossCursor);
        updatePointedWindow(pixel);
        crossCenterPosition = position;
    }
    updateChanged(before);
    followWithMagnifier(pixel, event->modifiers() & Qt::ShiftModifier);
}

void Grabber::mouseReleaseEvent(QMouseEvent *event)
{
    const OverlayLayout before = overlayLayout();
    const QPoint position = DevicePixels::toOverlayPoint(pixelUnder(event), pictureRatio());
    if (activeHandle != Corner::None) {
        if (topLeftHandle.contains(position) || bottomRightHandle.contains(position)) {
            setCursor(Qt::SizeFDiagCursor);
        } else if (topRightHandle.contains(position) || bottomLeftHandle.contains(position)) {
            setCursor(Qt::SizeBDiagCursor);
        }
    } else if (selection.contains(position)) {
        setCursor(Qt::OpenHandCursor);
        const Corner corner = cornerAt(selection, crossCenterPosition);
        if (corner != Corner::None) {
            crossCorner = corner;
        }
    } else if (selection.isNull() && event->button() == Qt::LeftButton && pointedWindow) {
        selectedWindow = pointedWindow;
        crossCorner = Corner::TopLeft;
        crossCenterPosition = pointedWindowRect.topLeft();
    }
    if (selection.isNull() && !selectedWindow) {
        crossCorner = Corner::None;
        crossCenterPosition = position;
        setCursor(Qt::CrossCursor);
    }
    mousePressed = false;
    newSelection = false;
    updateChanged(before);
    followWithMagnifier(pixelUnder(event), event->modifiers() & Qt::ShiftModifier);
}

void Grabber::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelUnder(event);
    const QPoint position = DevicePixels::toOverlayPoint(pixel, pictureRatio());
    followWithMagnifier(pixel, event->modifiers() & Qt::ShiftModifier);
    if (!mousePressed) {
        if (selection.isNull()) {
            if (selectedWindow) {
                return;
            }
            const OverlayLayout before = overlayLayout();
            updatePointedWindow(pixel);
            crossCenterPosition = position;
            updateChanged(before);
            return;
        }
        activeHandle = Corner::None;
        Qt::CursorShape shape = Qt::CrossCursor;
        if (selection.contains(position)) {
            shape = Qt::OpenHandCursor;
            activeHandle = handleAt(position);
            if (activeHandle == Corner::TopLeft || activeHandle == Corner::BottomRight) {
                shape = Qt::SizeFDiagCursor;
            } else if (activeHandle != Corner::None) {
                shape = Qt::SizeBDiagCursor;
            }
        }
        if (cursor().shape() != shape) {
            setCursor(shape);
        }
        return;
    }

    const OverlayLayout before = overlayLayout();
    pointedWindow = nullptr;
    selectedWindow = nullptr;
    if (newSelection) {
        setSelectionPixels(draggedSelection(pressPosition, pixel, pixelBounds()));
        crossCenterPosition = position;
    } else if (activeHandle != Corner::None) {
        setSelectionPixels(resizedSelection(selectionAtPress, activeHandle, pixel - pressPosition, pixelBounds()));
        updateCrossCenterPosition();
    } else {
        setSelectionPixels(movedSelection(selectionAtPress, pixel - pressPosition, pixelBounds()));
        updateCrossCenterPosition();
    }
    updateHandles();
    updateChanged(before);
}

void Grabber::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT quitRequested();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeChoice(ChoiceAction::Edit);
        break;
    case Qt::Key_Left:
        translateSelection(-1, 0);
        break;
    case Qt::Key_Up:
        translateSelection(0, -1);
        break;
    case Qt::Key_Right:
        translateSelection(1, 0);
        break;
    case Qt::Key_Down:
        translateSelection(0, 1);
        break;
    case Qt::Key_Shift:
        followWithMagnifier(magnifierPixel, true);
        break;
    case Qt::Key_T:
        if (VISTREL_WITH_OCR && (event->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier) {
            requestText();
            break;
        }
        event->ignore();
        break;
    case Qt::Key_C:
        // Shift may be what shows the magnifier, whose colour goes first.
        if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier && magnifier.isVisible()) {
            Clipboard::setText(magnifier.colourName());
            break;
        }
        if (event->modifiers() == Qt::ControlModifier) {
            takeChoice(ChoiceAction::Copy);
            break;
        }
        event->ignore();
        break;
    case Qt::Key_S:
    case Qt::Key_P:
        if (event->modifiers() == Qt::ControlModifier) {
            takeChoice(event->key() == Qt::Key_S ? ChoiceAction::Save : ChoiceAction::Pin);
            break;
        }
        event->ignore();
        break;
    default:
        event->ignore();
        break;
    }
}

void Grabber::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift) {
        followWithMagnifier(magnifierPixel, false);
    } else {
        event->ignore();
    }
}

void Grabber::setMagnifierEnabled(bool enabled)
{
    magnifierEnabled = enabled;
    followWithMagnifier(magnifierPixel, false);
}

void Grabber::followWithMagnifier(const QPoint &pixel, bool shiftHeld)
{
    magnifierPixel = pixel;
    const bool dragging = mousePressed && (newSelection || activeHandle != Corner::None);
    repaintOverlay(magnifier.moveTo(magnifierEnabled && (dragging || shiftHeld), pixel));
}

void Grabber::showEvent(QShowEvent *event)
{
    if (!initializing) {
        // Qt maps a window after its show handler, even one hidden in it: a
        // window that already has the overlay's size would cover the screen
        // while the desktop is read.
        setAttribute(Qt::WA_DontShowOnScreen);
        hide();
        unmapWait->start();
        Q_EMIT captureStarted();
    }
    QWidget::showEvent(event);
}

void Grabber::hideEvent(QHideEvent *event)
{
    if (!initializing && surfaces.empty()) {
        releaseKeyboard();
        releaseMouse();
    }
    QWidget::hideEvent(event);
}

void Grabber::takeChoice(ChoiceAction action)
{
    // A window captured live comes a moment later: the key waits with it.
    if (desktopCapture) {
        return;
    }
    pendingAction = action;
    pendingWindowTitle = selection.isNull() && selectedWindow ? selectedWindow->iconName() : QString();
    grabRect();
}

void Grabber::grabRect()
{
    if (!selection.isNull() && selection.isValid()) {
        handOver(cut(desktopPixmap, selectionPixels), selection.topLeft(), selectionPixels);
        return;
    }
    if (!selectedWindow) {
        return;
    }
    CaptureBackend *backend = CaptureBackend::instance();
    const WId window = selectedWindow->win();
    // Inside the window, its client area; on its decorations, all of it.
    const bool withFrame = pointedWindowPixels != selectedWindow->clientRect().intersected(pixelBounds());
    if (DirectCapture *alone = backend->captureWindowAlone(window, withFrame, this)) {
        dropDesktopCapture();
        desktopCapture = alone;
        connect(alone, &DirectCapture::finished, this, [this, alone] {
            grabWindowAlone(alone);
        });
        alone->start();
        return;
    }
    if (backend->windowExists(window)) {
        overlayShown.clear();
        shownSinceOverlay = QImage();
        if (backend->compositorShowsChangesLater()) {
            // A compositor shows the overlay until its next frame: what it
            // shows of it now, and what the overlay paints there.
            const QRect covering = DevicePixels::toDeviceRect(pointedWindowRect, pictureRatio());
            const QImage painted = grab(pointedWindowRect).toImage().convertToFormat(QImage::Format_RGB32);
            overlayShown = {backend->screenPixels(pointedWindowPixels), painted.copy(pointedWindowPixels.translated(-covering.topLeft()))};
        }
        hide();
        backend->raiseWindow(window);
        overlayGone.start();
        QTimer::singleShot(raiseDelayMs, this, &Grabber::grabWindowOnceShown);
    } else {
        handOver(cut(desktopPixmap, pointedWindowPixels), pointedWindowRect.topLeft(), pointedWindowPixels);
    }
}

void Grabber::handOver(const QPixmap &picture, const QPoint &topLeft, const QRect &pixels)
{
    TakenChoice choice;
    choice.picture = picture;
    choice.topLeft = topLeft;
    choice.pixels = pixels;
    choice.windowTitle = pendingWindowTitle;
    choice.action = pendingAction;
    if (choice.action == ChoiceAction::Edit) {
        Q_EMIT regionGrabbed(picture, topLeft);
    }
    Q_EMIT choiceTaken(choice);
}

void Grabber::requestText()
{
    if (!selection.isNull() && selection.isValid()) {
        Q_EMIT textRequested(cut(desktopPixmap, selectionPixels));
    } else if (selectedWindow) {
        Q_EMIT textRequested(cut(desktopPixmap, pointedWindowPixels));
    }
}

void Grabber::grabWindowOnceShown()
{
    if (!overlayShown.empty() && overlayGone.elapsed() < overlayBoundMs) {
        QImage screen = CaptureBackend::instance()->screenPixels(pointedWindowPixels);
        const bool overlay = std::find(overlayShown.cbegin(), overlayShown.cend(), screen) != overlayShown.cend();
        // The compositor may show the raised window a frame after the overlay went.
        if (overlay || screen != shownSinceOverlay) {
            shownSinceOverlay = overlay ? QImage() : std::move(screen);
            QTimer::singleShot(overlay ? retryMs : frameMs, this, &Grabber::grabWindowOnceShown);
            return;
        }
    }
    grabWindow();
}

void Grabber::grabWindowAlone(DirectCapture *capture)
{
    dropDesktopCapture();
    QImage picture = capture->takePicture();
    // Drawn alone the window shows what others covered; where that is not
    // exactly the chosen pixels (a shadow drawn around it, a part beyond the
    // screen, another scale) the frozen picture has them.
    if (picture.size() == pointedWindowPixels.size()) {
        handOver(QPixmap::fromImage(std::move(picture)), pointedWindowRect.topLeft(), pointedWindowPixels);
        return;
    }
    if (!capture->errorString().isEmpty()) {
        qCDebug(VISTREL_GRABBER) << "the window is cut from the frozen picture:" << capture->errorString();
    }
    handOver(cut(desktopPixmap, pointedWindowPixels), pointedWindowRect.topLeft(), pointedWindowPixels);
}

void Grabber::grabWindow()
{
    dropDesktopCapture();
    desktopCapture = CaptureBackend::instance()->captureDesktop(this, false);
    connect(desktopCapture, &DirectCapture::finished, this, [this, capture = desktopCapture.data()] {
        dropDesktopCapture();
        QPixmap desktop = QPixmap::fromImage(capture->takePicture());
        if (desktop.isNull()) {
            qCWarning(VISTREL_GRABBER) << "the window could not be read; it is cut from the frozen picture:" << capture->errorString();
            desktop = desktopPixmap;
        }
        handOver(cut(desktop, pointedWindowPixels), pointedWindowRect.topLeft(), pointedWindowPixels);
    });
    desktopCapture->start();
}

QPixmap Grabber::cut(const QPixmap &picture, const QRect &pixels) const
{
    if (picture.isNull() || !pixels.isValid()) {
        return QPixmap();
    }
    // The caller gets every device pixel the user chose, as a plain picture;
    // the overlay is not shown again, and its picture may be given away.
    return QPixmap::fromImage(CaptureBackend::instance()->cut(picture, pixels));
}

qreal Grabber::pictureRatio() const
{
    return desktopPixmap.isNull() ? devicePixelRatioF() : desktopPixmap.devicePixelRatio();
}

QPoint Grabber::pixelUnder(const QMouseEvent *event) const
{
    // Only the window position keeps the fraction of an overlay pixel that
    // tells the device pixels in it apart; widgets get local positions
    // rounded. The overlay is its own window.
    return DevicePixels::toDevicePixel(event->windowPos(), pictureRatio());
}

QRect Grabber::pixelBounds() const
{
    return desktopPixmap.isNull() ? QRect(QPoint(0, 0), size() * pictureRatio()) : desktopPixmap.rect();
}

void Grabber::setSelectionPixels(const QRect &pixels)
{
    selectionPixels = pixels;
    selection = pixels.isNull() ? QRect() : DevicePixels::toOverlayRect(pixels, pictureRatio());
}

void Grabber::translateSelection(int dx, int dy)
{
    if (selection.isNull() || !selection.isValid()) {
        return;
    }
    // One overlay pixel at a time.
    const int step = std::max(1, qRound(pictureRatio()));
    const QRect moved = translatedSelection(selectionPixels, dx * step, dy * step, pixelBounds());
    if (moved == selectionPixels) {
        return;
    }
    const OverlayLayout before = overlayLayout();
    setSelectionPixels(moved);
    updateCrossCenterPosition();
    updateHandles();
    updateChanged(before);
}

void Grabber::updateHandles()
{
    const std::array<QRect, 4> handles = handleRects(selection);
    topLeftHandle = handles[0];
    topRightHandle = handles[1];
    bottomLeftHandle = handles[2];
    bottomRightHandle = handles[3];
}

void Grabber::clearHandles()
{
    topLeftHandle = QRect();
    topRightHandle = QRect();
    bottomLeftHandle = QRect();
    bottomRightHandle = QRect();
}

Corner Grabber::handleAt(const QPoint &position) const
{
    const std::array<std::pair<Corner, const QRect *>, 4> handles = {{
        {Corner::TopLeft, &topLeftHandle},
        {Corner::TopRight, &topRightHandle},
        {Corner::BottomLeft, &bottomLeftHandle},
        {Corner::BottomRight, &bottomRightHandle},
    }};
    for (const auto &[corner, handle] : handles) {
        if (handle->contains(position)) {
            return corner;
        }
    }
    return Corner::None;
}

void Grabber::updateCrossCenterPosition()
{
    crossCenterPosition = cornerPoint(selection, crossCorner, crossCenterPosition);
}

void Grabber::updatePointedWindow(const QPoint &pixel)
{
    const WindowPicking::PointedWindow pointed = WindowPicking::windowAt(windows, pixel, pixelBounds());
    if (!pointed.window) {
        return;
    }
    if (pointed.window != pointedWindow) {
        pointedWindowIcon = CaptureBackend::instance()->windowIcon(pointed.window->win(), windowIconSize);
    }
    pointedWindowPixels = pointed.rect;
    pointedWindowRect = DevicePixels::toOverlayRect(pointed.rect, pictureRatio());
    pointedWindow = pointed.window;
}

QRect Grabber::choice() const
{
    if (!selection.isNull()) {
        return selection;
    }
    return pointedWindow ? pointedWindowRect : QRect();
}

QRect Grabber::choicePixels() const
{
    if (!selection.isNull()) {
        return selectionPixels;
    }
    return pointedWindow ? pointedWindowPixels : QRect();
}

QString Grabber::sizeText(const QSize &pixels) const
{
    // The size of the picture a capture gives.
    QString text = QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height());
    if (pointedWindow) {
        text += QLatin1Char('\n') + pointedWindow->iconName();
    }
    return text;
}

OverlayLayout Grabber::overlayLayout() const
{
    OverlayLayout l;
    l.choice = choice();
    if (!selection.isNull()) {
        l.handles = {topLeftHandle, topRightHandle, bottomLeftHandle, bottomRightHandle};
    }
    l.crossVisible = !selectedWindow;
    l.crossCenter = crossCenterPosition;
    if (!l.choice.isNull() && l.choice.isValid()) {
        l.sizeText = sizeText(choicePixels().size());
        l.sizeIcon = pointedWindow ? pointedWindowIcon : QPixmap();
        l.sizeBox = overlayPainter.sizeBoxGeometry(l.sizeText, l.sizeIcon, l.crossCenter, size()).box;
        l.sizeIconKey = pointedWindow ? qulonglong(pointedWindow->win()) : 0;
    }
    return l;
}

void Grabber::updateChanged(const OverlayLayout &before)
{
    const QRegion region = changedRegion(before, overlayLayout(), rect());
    if (!region.isEmpty()) {
        repaintOverlay(region);
    }
}

void Grabber::repaintOverlay(const QRegion &region)
{
    if (region.isEmpty()) {
        return;
    }
    if (surfaces.empty()) {
        update(region);
        return;
    }
    for (const auto &surface : surfaces) {
        surface->updateOverlay(region);
    }
}

void Grabber::paintOverlay(QPainter *painter, const QRegion &region)
{
    OverlayLayout layout = overlayLayout();
    layout.overlay = rect();
    // What the magnifier's square covers need not be painted under it.
    overlayPainter.paint(painter, layout, desktopPixmap, grayDesktopPixmap, region.subtracted(magnifier.coveredArea()));
    if (region.intersects(magnifier.area())) {
        magnifier.paint(painter, region);
    }
}

void Grabber::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintOverlay(&painter, event->region());
    if (firstPaintPending && surfaces.empty()) {
        firstPaintPending = false;
        // Showing the window asked Qt to paint all of it once more, which this
        // paint has done: a second full paint of the screen would be wasted.
        if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
            QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
        }
        Q_EMIT overlayPainted();
    }
}
