// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinscreenshot.h"

#include "capture_debug.h"
#include "largeimage.h"

#include <KLocalizedString>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace
{
// Asks KWin for one picture by an asynchronous D-Bus call and reads the pixels from a pipe without
// blocking the event loop. start() makes the pipe and sends the call, replied() checks the answer
// and allocates the picture, and readPixels() runs each time data arrives until the expected bytes
// are in. Success and failure both end in done(), which emits finished() once. That can happen
// inside start(), so connect to the signal and call setPixelsWanted() before it.
const QString interfaceName = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString objectPath = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString notAuthorized = QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized");

// These formats share one layout of 32-bit words and differ in what the top byte means, so their
// pixels can be read straight into an RGB32 picture.
bool isRgb32Like(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// Pictures of the composited screen carry 0xff in the fourth byte; the
// few that might not are shown as they would be over black.
void makeOpaque(uchar *pixels, qsizetype bytes)
{
    auto *words = reinterpret_cast<quint32 *>(pixels);
    // A rest of fewer than four bytes is left alone: 10 bytes are two words.
    for (qsizetype i = 0, n = bytes / 4; i < n; ++i) {
        words[i] |= 0xff000000u;
    }
}

QImage pictureWithStride(const QSize &size, qsizetype stride, QImage::Format format)
{
    if (isRgb32Like(format)) {
        QImage large = LargeImage::create(size, QImage::Format_RGB32);
        // The pipe carries rows at KWin's stride. A picture with another line length would shift
        // each row against the one before, so it is used only on an exact match; otherwise a
        // buffer with KWin's stride is made below.
        if (large.bytesPerLine() == stride) {
            return large;
        }
    }
    auto *data = static_cast<uchar *>(std::malloc(size_t(stride) * size_t(size.height())));
    if (!data) {
        return QImage();
    }
    // The picture owns the buffer: std::free runs when its last copy is gone.
    return QImage(data, size.width(), size.height(), stride, isRgb32Like(format) ? QImage::Format_RGB32 : format, std::free, data);
}
}

KWinScreenshot::KWinScreenshot(const QString &method, const QVariantList &arguments, const QVariantMap &options, QObject *parent)
    : QObject(parent)
    , method(method)
    , arguments(arguments)
    , options(options)
{
    // Inserted after the caller's options were copied, so these two override whatever the caller
    // set. The parameter hides the member, hence this->.
    this->options.insert(QStringLiteral("native-resolution"), true);
    this->options.insert(QStringLiteral("include-cursor"), false);
}

KWinScreenshot::~KWinScreenshot()
{
    closePipe();
}

void KWinScreenshot::setPixelsWanted(bool wanted)
{
    pixelsWanted = wanted;
}

QString KWinScreenshot::serviceName()
{
    return interfaceName;
}

QString KWinScreenshot::unavailableReason()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return i18n("This Wayland session has no D-Bus session bus, through which KWin hands out pictures of the screen.");
    }
    if (!bus.interface()->isServiceRegistered(interfaceName).value()) {
        return i18n("The compositor of this Wayland session offers no screenshot interface that Vistrel can use: %1 (KWin's) is not on the session bus.",
                    interfaceName);
    }
    return QString();
}

void KWinScreenshot::start()
{
    int ends[2];
    // O_CLOEXEC keeps both ends out of programs started from this one.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        done(i18n("Cannot make a pipe for KWin's picture: %1", QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // Only this end: KWin writes its end as it likes.
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    // From here closePipe() is responsible for the read end.
    pipe = ends[0];
    QDBusMessage call = QDBusMessage::createMethodCall(interfaceName, objectPath, interfaceName, method);
    {
        // The descriptor holds a copy of the write end; the call keeps it until
        // it is gone, so the pixels are counted rather than read until the end.
        const QDBusUnixFileDescriptor writeEnd(ends[1]);
        ::close(ends[1]);
        // The options and then the descriptor follow the method's own arguments, the order
        // ScreenShot2 expects.
        call.setArguments(arguments + QVariantList{options, QVariant::fromValue(writeEnd)});
    }
    // As a child of this object the watcher goes with it, so a reply after destruction reaches
    // nobody.
    auto watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &KWinScreenshot::replied);
}

void KWinScreenshot::replied(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QVariantMap> answer = *call;
    if (answer.isError()) {
        const QDBusError dbusError = answer.error();
        qCDebug(VISTREL_CAPTURE) << method << "failed:" << dbusError.name() << dbusError.message();
        if (dbusError.name() == notAuthorized) {
            // The message names the running executable, since that is the path the Exec entry has
            // to match.
            const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
            done(
                i18n("KWin does not let Vistrel read the screen: the desktop file org.kde.vistrel.program.desktop that allows it is not installed "
                     "(KWin looks in the applications folders of XDG_DATA_DIRS for an entry whose Exec is %1 and whose "
                     "X-KDE-DBUS-Restricted-Interfaces lists %2).",
                     program,
                     interfaceName));
        } else if (dbusError.type() == QDBusError::ServiceUnknown || dbusError.type() == QDBusError::UnknownObject
                   || dbusError.type() == QDBusError::UnknownMethod) {
            done(i18n("The compositor of this Wayland session offers no screenshot interface that Vistrel can use: %1 (KWin's) is not on the session bus.",
                      interfaceName));
        } else {
            done(i18n("KWin could not take the picture: %1", dbusError.message()));
        }
        return;
    }
    reply = answer.value();
    // Size and scale are already in the reply. Closing the read end means that nothing more is
    // taken from the pipe.
    if (!pixelsWanted) {
        closePipe();
        done(QString());
        return;
    }
    const QSize size(reply.value(QStringLiteral("width")).toInt(), reply.value(QStringLiteral("height")).toInt());
    const qsizetype stride = reply.value(QStringLiteral("stride")).toLongLong();
    const auto format = QImage::Format(reply.value(QStringLiteral("format")).toInt());
    // These values decide how much is allocated and read, so they are checked first. A missing
    // entry reads as 0 or empty and is refused as well. The stride must hold a full row: 1920
    // pixels of 32 bits need at least 7680 bytes.
    if (reply.value(QStringLiteral("type")).toString() != QLatin1String("raw") || size.isEmpty() || format <= QImage::Format_Invalid
        || format >= QImage::NImageFormats || stride < qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() / 8) {
        done(i18n("KWin sent a picture in a form Vistrel does not know."));
        return;
    }
    image = pictureWithStride(size, stride, format);
    if (image.isNull()) {
        done(i18n("There is not enough memory for a picture of %1 x %2 pixels.", size.width(), size.height()));
        return;
    }
    // Padding at the end of rows counts too: a stride of 7680 and 1080 rows make 8294400 bytes.
    expected = stride * size.height();
    notifier = std::make_unique<QSocketNotifier>(pipe, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &KWinScreenshot::readPixels);
    // Takes what is in the pipe already; the notifier brings the rest.
    readPixels();
}

void KWinScreenshot::readPixels()
{
    uchar *target = image.bits();
    const bool opaquePass = image.format() == QImage::Format_RGB32;
    while (received < expected) {
        const ssize_t count = ::read(pipe, target + received, size_t(expected - received));
        if (count > 0) {
            // Whole pixels only: the rest comes with the next part.
            const qsizetype from = received - received % 4;
            received += count;
            if (opaquePass) {
                // With 10 bytes read before and 7 now, from is 8 and received 17: bytes 8 to 15
                // are made opaque, and byte 16 waits until its pixel is complete.
                makeOpaque(target + from, (received - from) / 4 * 4);
            }
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // The pipe is empty for now; the notifier calls again when more arrives.
        if (count < 0 && errno == EAGAIN) {
            return;
        }
        // A count of 0 means that the write end was closed before all the expected bytes came.
        done(count == 0 ? i18n("KWin's picture ended after %1 of %2 bytes.", received, expected)
                        : i18n("Cannot read KWin's picture: %1", QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    closePipe();
    // Formats outside the 32-bit group were read as they are and are converted once complete.
    if (image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    const qreal scale = reply.value(QStringLiteral("scale"), 1.0).toReal();
    image.setDevicePixelRatio(scale > 0 ? scale : 1.0);
    done(QString());
}

void KWinScreenshot::done(const QString &message)
{
    // The first result stands; later calls change nothing.
    if (finishedOnce) {
        return;
    }
    finishedOnce = true;
    error = message;
    // After a failure no half-filled picture is left to take.
    if (!error.isEmpty()) {
        closePipe();
        image = QImage();
    }
    Q_EMIT finished(error.isEmpty());
}

void KWinScreenshot::closePipe()
{
    // The notifier goes before the descriptor it watches, whose number the system may give out
    // again once closed. Setting pipe to -1 lets this run more than once.
    notifier.reset();
    if (pipe >= 0) {
        ::close(pipe);
        pipe = -1;
    }
}

QImage KWinScreenshot::picture() const
{
    return image;
}

QImage KWinScreenshot::takePicture()
{
    // Moves the picture out, so the caller can change it without a copy of the pixels. A second
    // call gets a null image.
    return std::exchange(image, QImage());
}

QVariantMap KWinScreenshot::results() const
{
    return reply;
}

QString KWinScreenshot::errorString() const
{
    return error;
}
