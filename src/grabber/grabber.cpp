// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "grabber.h"

#include "desktopgrab.h"
#include "grabber_debug.h"
#include "graypicture.h"

#include <KLocalizedString>
#include <KWindowSystem>
#include <KX11Extras>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace SelectionGeometry;

namespace
{
constexpr int raiseDelayMs = 50;

constexpr QColor accentColor(113, 207, 66);
constexpr int handleAlpha = 100;
constexpr QColor veilColor(0, 0, 0, 160);
constexpr QColor infoBoxColor(0, 0, 0, 180);
constexpr QColor infoTextColor(218, 218, 218);
constexpr qreal cornerRadius = 5.0;
constexpr QPoint instructionsPosition(20, 20);
constexpr QPoint sizeBoxOffset(15, 15);
constexpr int windowIconSize = 32;
constexpr int infoFontPointSize = 8;

// On whole device pixels the 2-pixel cross pen covers the pixel on either
// side of a line in full, and its caps lie outside the window: filled
// rectangles give the same pixels without stroking a path. Empty when the
// device pixel ratio puts the lines between pixels.
std::vector<QRect> crossLineFills(const QRect &window, const QPoint &center, qreal ratio)
{
    if (ratio != qRound(ratio)) {
        return {};
    }
    return {QRect(center.x() - 1, 0, 2, window.height()), QRect(0, center.y() - 1, window.width(), 2)};
}

QFont infoFont(const QFont &overlayFont)
{
    return QFont(overlayFont.family(), infoFontPointSize, QFont::Bold, false);
}
}

Grabber::Grabber(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    resetGrabberState();
    connect(&unmapWait, &UnmapWait::finished, this, &Grabber::init);
    setMouseTracking(true);
    // Every repaint covers its region with the desktop picture: neither Qt nor
    // the X server needs to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(0, 0);
    DesktopGrab::prepare();
}

Grabber::~Grabber() = default;

void Grabber::reset()
{
    unmapWait.cancel();
    hide();
    resetGrabberState();
    clearHandles();
    // The pointers into the list are null now.
    windows.clear();
    desktopPixmap = QPixmap();
    grayDesktopPixmap = QPixmap();
    unsetCursor();
}

void Grabber::resetGrabberState()
{
    selection = QRect();
    selectionPixels = QRect();
    mousePressed = false;
    newSelection = false;
    pressPosition = QPoint();
    selectionAtPress = QRect();
    activeHandle = nullptr;
    crossCenterPosition = QCursor::pos();
    initializing = false;
    crossCorner = NoCorner;
    selectedWindow = nullptr;
    pointedWindow = nullptr;
    pointedWindowRect = QRect();
    pointedWindowPixels = QRect();
    pointedWindowIcon = QPixmap();
}

void Grabber::init()
{
    resetGrabberState();
    windows = WindowPicking::pickableWindows();
    initializing = true;

    desktopPixmap = DesktopGrab::grabDesktop();
    if (desktopPixmap.isNull()) {
        qCWarning(VISTREL_GRABBER) << "the desktop could not be read";
        initializing = false;
        Q_EMIT quitRequested();
        return;
    }
    // The veil is composed in once here: outside the choice a repaint is a plain copy.
    grayDesktopPixmap = QPixmap::fromImage(GrayPicture::veiled(desktopPixmap.toImage(), veilColor), Qt::NoFormatConversion);

    resize(desktopPixmap.size() / desktopPixmap.devicePixelRatio());
    move(0, 0);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_DontShowOnScreen, false);
    show();
    initializing = false;
    grabMouse();
    grabKeyboard();
}

void Grabber::mousePressEvent(QMouseEvent *event)
{
    const OverlayLayout before = layout();
    const QPoint pixel = pixelUnder(event);
    const QPoint position = WindowPicking::toOverlayPoint(pixel, pictureRatio());
    if (event->button() == Qt::LeftButton) {
        if (selectedWindow && !selectedWindow->frameGeometry().contains(pixel)) {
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
            activeHandle = nullptr;
        }
    } else if (event->button() == Qt::RightButton) {
        selectedWindow = nullptr;
        newSelection = false;
        setSelectionPixels(QRect());
        clearHandles();
        activeHandle = nullptr;
        setCursor(Qt::CrossCursor);
        updatePointedWindow(pixel);
        crossCenterPosition = position;
    }
    updateChanged(before);
}

void Grabber::mouseReleaseEvent(QMouseEvent *event)
{
    const OverlayLayout before = layout();
    const QPoint position = WindowPicking::toOverlayPoint(pixelUnder(event), pictureRatio());
    if (activeHandle) {
        if (topLeftHandle.contains(position) || bottomRightHandle.contains(position)) {
            setCursor(Qt::SizeFDiagCursor);
        } else if (topRightHandle.contains(position) || bottomLeftHandle.contains(position)) {
            setCursor(Qt::SizeBDiagCursor);
        }
    } else if (selection.contains(position)) {
        setCursor(Qt::OpenHandCursor);
        const Corner corner = cornerAt(selection, crossCenterPosition);
        if (corner != NoCorner) {
            crossCorner = corner;
        }
    } else if (selection.isNull() && event->button() == Qt::LeftButton && pointedWindow) {
        selectedWindow = pointedWindow;
        crossCorner = TopLeftCorner;
        crossCenterPosition = pointedWindowRect.topLeft();
    }
    if (selection.isNull() && !selectedWindow) {
        crossCorner = NoCorner;
        crossCenterPosition = position;
        setCursor(Qt::CrossCursor);
    }
    mousePressed = false;
    newSelection = false;
    updateChanged(before);
}

void Grabber::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelUnder(event);
    const QPoint position = WindowPicking::toOverlayPoint(pixel, pictureRatio());
    if (!mousePressed) {
        if (selection.isNull()) {
            if (selectedWindow) {
                return;
            }
            const OverlayLayout before = layout();
            updatePointedWindow(pixel);
            crossCenterPosition = position;
            updateChanged(before);
            return;
        }
        activeHandle = nullptr;
        Qt::CursorShape shape = Qt::CrossCursor;
        if (selection.contains(position)) {
            shape = Qt::OpenHandCursor;
            const std::array<std::pair<QRect *, Qt::CursorShape>, 4> handles = {{
                {&topLeftHandle, Qt::SizeFDiagCursor},
                {&topRightHandle, Qt::SizeBDiagCursor},
                {&bottomLeftHandle, Qt::SizeBDiagCursor},
                {&bottomRightHandle, Qt::SizeFDiagCursor},
            }};
            for (const auto &[handle, handleShape] : handles) {
                if (handle->contains(position)) {
                    activeHandle = handle;
                    shape = handleShape;
                    break;
                }
            }
        }
        if (cursor().shape() != shape) {
            setCursor(shape);
        }
        return;
    }

    const OverlayLayout before = layout();
    pointedWindow = nullptr;
    selectedWindow = nullptr;
    if (newSelection) {
        setSelectionPixels(draggedSelection(pressPosition, pixel, pixelBounds()));
        crossCenterPosition = position;
    } else if (activeHandle) {
        Corner corner = BottomRightCorner;
        if (activeHandle == &topLeftHandle) {
            corner = TopLeftCorner;
        } else if (activeHandle == &topRightHandle) {
            corner = TopRightCorner;
        } else if (activeHandle == &bottomLeftHandle) {
            corner = BottomLeftCorner;
        }
        setSelectionPixels(resizedSelection(selectionAtPress, corner, pixel - pressPosition, pixelBounds()));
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
        grabRect();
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
    default:
        event->ignore();
        break;
    }
}

void Grabber::showEvent(QShowEvent *event)
{
    if (!initializing) {
        // Qt maps a window after its show handler, even one hidden in it: a
        // window that already has the overlay's size would cover the screen
        // while the desktop is read.
        setAttribute(Qt::WA_DontShowOnScreen);
        hide();
        unmapWait.start();
    }
    QWidget::showEvent(event);
}

void Grabber::hideEvent(QHideEvent *event)
{
    if (!initializing) {
        releaseKeyboard();
        releaseMouse();
    }
    QWidget::hideEvent(event);
}

void Grabber::grabRect()
{
    if (!selection.isNull() && selection.isValid()) {
        Q_EMIT regionGrabbed(cut(desktopPixmap, selectionPixels), selection.topLeft());
        return;
    }
    if (!selectedWindow) {
        return;
    }
    const WId window = selectedWindow->win();
    if (KX11Extras::hasWId(window)) {
        hide();
        KWindowSystem::raiseWindow(window);
        QTimer::singleShot(raiseDelayMs, this, &Grabber::grabWindow);
    } else {
        Q_EMIT regionGrabbed(cut(desktopPixmap, pointedWindowPixels), pointedWindowRect.topLeft());
    }
}

void Grabber::grabWindow()
{
    QPixmap desktop = DesktopGrab::grabDesktop();
    if (desktop.isNull()) {
        qCWarning(VISTREL_GRABBER) << "the window could not be read; it is cut from the frozen picture";
        desktop = desktopPixmap;
    }
    Q_EMIT regionGrabbed(cut(desktop, pointedWindowPixels), pointedWindowRect.topLeft());
}

QPixmap Grabber::cut(const QPixmap &picture, const QRect &pixels) const
{
    if (picture.isNull() || !pixels.isValid()) {
        return QPixmap();
    }
    // The caller gets every device pixel the user chose, as a plain picture.
    return QPixmap::fromImage(DesktopGrab::opaqueCopy(picture, pixels));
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
    return WindowPicking::toDevicePixel(event->windowPos(), pictureRatio());
}

QRect Grabber::pixelBounds() const
{
    return desktopPixmap.isNull() ? QRect(QPoint(0, 0), size() * pictureRatio()) : desktopPixmap.rect();
}

void Grabber::setSelectionPixels(const QRect &pixels)
{
    selectionPixels = pixels;
    selection = pixels.isNull() ? QRect() : WindowPicking::toOverlayRect(pixels, pictureRatio());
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
    const OverlayLayout before = layout();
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

void Grabber::updateCrossCenterPosition()
{
    crossCenterPosition = cornerPoint(selection, Corner(crossCorner), crossCenterPosition);
}

void Grabber::updatePointedWindow(const QPoint &pixel)
{
    const WindowPicking::PointedWindow pointed = WindowPicking::windowAt(windows, pixel, pixelBounds());
    if (!pointed.window) {
        return;
    }
    if (pointed.window != pointedWindow) {
        pointedWindowIcon = KX11Extras::icon(pointed.window->win(), windowIconSize, windowIconSize, true);
    }
    pointedWindowPixels = pointed.rect;
    pointedWindowRect = WindowPicking::toOverlayRect(pointed.rect, pictureRatio());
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

QSize Grabber::infoTextSize(const QString &text) const
{
    MeasuredText &measured = text == instructions ? measuredInstructions : measuredSizeText;
    if (text != measured.text || measured.text.isNull()) {
        measured.text = text;
        measured.size = QFontMetrics(infoFont(font())).boundingRect(QRect(), Qt::AlignLeft, text).size();
    }
    return measured.size;
}

InfoBoxGeometry Grabber::sizeBoxGeometry(const QString &text) const
{
    const QSize iconSize = pointedWindow ? pointedWindowIcon.size() / pointedWindowIcon.devicePixelRatio() : QSize();
    return infoBoxGeometry(infoTextSize(text), iconSize, crossCenterPosition + sizeBoxOffset, sizeBoxBounds(size()));
}

OverlayLayout Grabber::layout() const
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
        l.sizeBox = sizeBoxGeometry(l.sizeText).box;
        l.sizeIconKey = pointedWindow ? qulonglong(pointedWindow->win()) : 0;
    }
    return l;
}

void Grabber::updateChanged(const OverlayLayout &before)
{
    const QRegion region = changedRegion(before, layout(), rect());
    if (!region.isEmpty()) {
        update(region);
    }
}

void Grabber::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect r = choice();
    const QRegion &dirty = event->region();
    // Parts that lie wholly outside the repainted region are not drawn at all.
    repaintRegion = dirty;
    const qreal ratio = pictureRatio();
    // The pictures go rectangle by rectangle of what is repainted: a copy of a
    // plain rectangle costs far less than one through a clip of many.
    const auto paintPicture = [&](const QRect &target, const QPixmap &picture) {
        painter.setClipRect(target);
        painter.drawPixmap(target, picture, WindowPicking::toDeviceRect(target, ratio));
        painter.setClipping(false);
    };

    // Each pixel gets one picture: the colour one inside the choice, the grey
    // and veiled one outside it, none under the cross lines, which cover it.
    QRegion pictured = dirty;
    if (!selectedWindow) {
        for (const QRect &line : crossLineFills(rect(), crossCenterPosition, painter.device()->devicePixelRatioF())) {
            pictured -= line;
        }
    }
    for (const QRect &part : pictured.intersected(r)) {
        paintPicture(part, desktopPixmap);
    }
    drawBoundingSelection(&painter, r, accentColor);
    if (!selection.isNull()) {
        drawHandles(&painter, accentColor);
    }
    // The outline's outer half goes under the grey picture.
    for (const QRect &part : pictured.subtracted(r)) {
        paintPicture(part, grayDesktopPixmap);
    }

    if (!selectedWindow) {
        drawCrosslines(&painter, rect(), crossCenterPosition, accentColor);
    }
    // The boxes cost text layout; skip them when the repaint does not reach them.
    if (dirty.intersects(instructionsBox())) {
        drawInstructions(&painter);
    }
    if (r.isValid() && dirty.intersects(sizeBoxGeometry(sizeText(choicePixels().size())).box)) {
        drawGrabbingInfo(&painter, r);
    }
    repaintRegion = QRegion();
}

bool Grabber::repaintReaches(const QRect &area) const
{
    return repaintRegion.isEmpty() || repaintRegion.intersects(area);
}

void Grabber::drawBoundingSelection(QPainter *painter, const QRect &rect, const QColor &color)
{
    if (!rect.isValid()) {
        return;
    }
    // The stroke lies within a few pixels of the edges, the rounded corners included.
    if (!repaintRegion.isEmpty() && !repaintRegion.intersects(QRegion(rect.adjusted(-4, -4, 4, 4)).subtracted(QRegion(rect.adjusted(9, 9, -9, -9))))) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(color, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height()), cornerRadius, cornerRadius, Qt::AbsoluteSize);
    painter->restore();
}

void Grabber::drawHandles(QPainter *painter, const QColor &color)
{
    if (!repaintReaches(topLeftHandle.adjusted(-2, -2, 2, 2)) && !repaintReaches(topRightHandle.adjusted(-2, -2, 2, 2))
        && !repaintReaches(bottomLeftHandle.adjusted(-2, -2, 2, 2)) && !repaintReaches(bottomRightHandle.adjusted(-2, -2, 2, 2))) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QColor fill = color;
    fill.setAlpha(handleAlpha);
    painter->setBrush(fill);
    painter->setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawRect(topLeftHandle);
    painter->drawRect(topRightHandle);
    painter->drawRect(bottomLeftHandle);
    painter->drawRect(bottomRightHandle);
    painter->restore();
}

void Grabber::drawCrosslines(QPainter *painter, const QRect &rect, const QPoint &center, const QColor &color)
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const std::vector<QRect> fills = crossLineFills(rect, center, painter->device()->devicePixelRatioF());
    if (!fills.empty()) {
        for (const QRect &line : fills) {
            if (repaintRegion.isEmpty()) {
                painter->fillRect(line, color);
                continue;
            }
            // Rectangle by rectangle, as a fill through a plain rectangle clip
            // is much cheaper than one through the repaint's many.
            for (const QRect &part : repaintRegion.intersected(line)) {
                painter->setClipRect(part);
                painter->fillRect(part, color);
            }
        }
    } else {
        if (repaintReaches(QRect(center.x() - 3, -3, 6, rect.height() + 6))) {
            painter->drawLine(QPoint(center.x(), 0), QPoint(center.x(), rect.height()));
        }
        if (repaintReaches(QRect(-3, center.y() - 3, rect.width() + 6, 6))) {
            painter->drawLine(QPoint(0, center.y()), QPoint(rect.width(), center.y()));
        }
    }
    painter->restore();
}

QString Grabber::instructionsText()
{
    return i18n("Click on a window to select it or click and drag to grab a screen selection\nPress Enter key when done\nPress Esc key to exit");
}

QRect Grabber::instructionsBox() const
{
    if (instructionsBoxCache.isNull()) {
        instructionsBoxCache = infoBoxGeometry(infoTextSize(instructions), QSize(), instructionsPosition, QRect()).box;
    }
    return instructionsBoxCache;
}

void Grabber::drawInstructions(QPainter *painter)
{
    drawInfoRect(painter, QPixmap(), instructions, instructionsPosition, QRect());
}

void Grabber::drawGrabbingInfo(QPainter *painter, const QRect &rect)
{
    if (rect.isNull() || !rect.isValid()) {
        return;
    }
    drawInfoRect(painter,
                 pointedWindow ? pointedWindowIcon : QPixmap(),
                 sizeText(choicePixels().size()),
                 crossCenterPosition + sizeBoxOffset,
                 sizeBoxBounds(size()));
}

void Grabber::drawInfoRect(QPainter *painter, const QPixmap &pixmap, const QString &text, const QPoint &pos, const QRect &boundRect)
{
    const QFont font = infoFont(this->font());
    const QSize iconSize = pixmap.isNull() ? QSize() : pixmap.size() / pixmap.devicePixelRatio();
    const InfoBoxGeometry g = infoBoxGeometry(infoTextSize(text), iconSize, pos, boundRect);

    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(infoBoxColor);
    painter->drawRoundedRect(g.box, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    if (!pixmap.isNull()) {
        painter->drawPixmap(g.icon, pixmap);
    }
    painter->setFont(font);
    painter->setPen(QPen(infoTextColor, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->drawText(g.text, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
