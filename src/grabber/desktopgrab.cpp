// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "desktopgrab.h"

#include "grabber_debug.h"

#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <memory>

namespace
{
// Reads the whole X root window into a picture. The fast path has the X server write the pixels
// into a System V shared memory segment, which the returned QImage then uses directly as its
// buffer. Each obstacle on that path gives a null image, on which grabDesktop() falls back to Qt's
// own grab. Replies from xcb are malloc'ed, so they are held in a smart pointer that calls free().
struct FreeReply {
    void operator()(void *p) const
    {
        std::free(p);
    }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// 24- or 32-bit visuals stored as 32-bit pixels in the client's byte order are
// exactly QImage::Format_RGB32.
bool rootIsRgb32(xcb_connection_t *connection, uint8_t depth)
{
    if (depth != 24 && depth != 32) {
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) {
        return false;
    }
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        // Depth 24 may also be packed into 3 bytes a pixel. With 32 bits and a 32-bit pad, a row
        // is exactly width * 4 bytes, as the QImage built later assumes.
        if (it.data->depth == depth) {
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
        }
    }
    return false;
}

// Has the signature of a QImage cleanup function, which receives the segment's address as its
// argument.
void detachSegment(void *address)
{
    shmdt(address);
}
}

namespace DesktopGrab
{
QImage grabRootWindowShm()
{
    // Must come first: the connection and root window below exist only on the X11 platform.
    if (!QX11Info::isPlatformX11()) {
        return {};
    }
    xcb_connection_t *connection = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present) {
        qCDebug(VISTREL_GRABBER) << "no MIT-SHM extension";
        return {};
    }
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (!geometry || !rootIsRgb32(connection, geometry->depth)) {
        qCDebug(VISTREL_GRABBER) << "root window not readable as 32-bit pixels";
        return {};
    }
    const int width = geometry->width;
    const int height = geometry->height;
    // Widened before multiplying; 1920 x 1080 gives 8294400 bytes.
    const size_t size = size_t(width) * size_t(height) * 4;

    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        qCDebug(VISTREL_GRABBER) << "shmget failed";
        return {};
    }
    void *address = shmat(id, nullptr, 0);
    // shmat() reports failure as -1, not as a null pointer.
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        qCDebug(VISTREL_GRABBER) << "shmat failed";
        return {};
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    // The checked request waits for the server's verdict, so its attach is settled before the
    // segment is marked for removal. The last argument, read-only, is false because the server
    // writes the pixels.
    Reply<xcb_generic_error_t> error(xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, false)));
    // The segment goes away with the last detach, the server's and ours.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        qCDebug(VISTREL_GRABBER) << "the X server cannot attach the segment (a remote display?)";
        return {};
    }
    xcb_generic_error_t *rawError = nullptr;
    const Reply<xcb_shm_get_image_reply_t> image(
        xcb_shm_get_image_reply(connection,
                                xcb_shm_get_image(connection, root, 0, 0, uint16_t(width), uint16_t(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                &rawError));
    error.reset(rawError);
    // Sent after the image reply, when the server has finished writing. The flush pushes it out
    // now; left in the buffer, it would keep the server attached.
    xcb_shm_detach(connection, segment);
    xcb_flush(connection);
    if (!image || error) {
        shmdt(address);
        qCDebug(VISTREL_GRABBER) << "shared-memory get of the root window failed";
        return {};
    }
    // The picture lives in the segment until the last QImage or QPixmap sharing it is gone.
    return QImage(static_cast<uchar *>(address), width, height, width * 4, QImage::Format_RGB32, detachSegment, address);
}

QPixmap grabRootWindowQt()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    // The virtual geometry spans the monitors of the virtual desktop, not just the primary one.
    const QRect desktop = screen->virtualGeometry();
    return screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
}

QPixmap grabDesktop()
{
    QImage image = grabRootWindowShm();
    if (image.isNull()) {
        return grabRootWindowQt();
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The shared-memory picture starts at ratio 1. At ratio 2, a picture 3840 pixels wide then
        // counts as 1920 wide in Qt's coordinates.
        image.setDevicePixelRatio(screen->devicePixelRatio());
    }
    return QPixmap::fromImage(std::move(image));
}
}
