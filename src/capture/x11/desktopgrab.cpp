// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "desktopgrab.h"

#include "capture_debug.h"
#include "largeimage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Grabs read the X root window through MIT-SHM straight into a pooled shared segment, and the
// returned QImage shows that memory without a copy. Each picture built on a segment counts as one
// user. QImage calls releaseSegment() as its cleanup function, and at zero users the segment can
// serve another grab. Parts are cut from a grab either by copying or, while its pixels still lie
// in a segment, in place as a further user. When the shared-memory path is not possible, the
// desktop grab goes through Qt. The pool and its counts carry no lock, so grabs, cuts and the last
// release of a picture belong on one thread.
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
    // No bytes are swapped on this path, so the server's image byte order has to match the byte
    // order this was built for.
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) {
        return false;
    }
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            // Depth 24 may also be stored as 24 bits per pixel, which is refused here. With 32
            // bits and a pad of 32, a row is exactly width * 4 bytes, the stride that the grab's
            // QImage is given.
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
        }
    }
    return false;
}

// A shared-memory segment attached on both sides, kept for the next grab:
// a fresh segment costs more in page faults than the whole read.
struct Segment {
    int id = -1;
    uchar *address = nullptr;
    // In bytes, and matched exactly for reuse: a 1920 x 1080 root needs 1920 * 1080 * 4 = 8294400.
    size_t size = 0;
    // The server's name for the same memory; requests refer to this, not to the id from shmget().
    xcb_shm_seg_t xcbSegment = 0;
    // The pictures that show the segment's pixels: a grab and parts cut from it.
    int users = 0;
};

// At most this many idle segments are kept.
constexpr size_t keptSegments = 1;

// The vector holds pointers so that a Segment stays at its address when the pool grows or shrinks
// around it: pictures carry that address as the argument of their cleanup function.
std::vector<std::unique_ptr<Segment>> &segments()
{
    static std::vector<std::unique_ptr<Segment>> pool;
    return pool;
}

// Detaches both sides but leaves the Segment object to the caller, who must erase it from the pool
// next. No picture may still show it, as its pixels are unmapped here. The flush sends the detach
// without waiting for later requests.
void destroySegment(xcb_connection_t *connection, Segment *segment)
{
    xcb_shm_detach(connection, segment->xcbSegment);
    xcb_flush(connection);
    shmdt(segment->address);
}

// Returns null when a step fails, after undoing the steps before it; on success both sides are
// attached and the segment has no users yet.
std::unique_ptr<Segment> createSegment(xcb_connection_t *connection, size_t size)
{
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        qCDebug(VISTREL_CAPTURE) << "shmget failed";
        return nullptr;
    }
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        qCDebug(VISTREL_CAPTURE) << "shmat failed";
        return nullptr;
    }
    const xcb_shm_seg_t xcbSegment = xcb_generate_id(connection);
    // The check waits for the server's answer, so the attach has succeeded or failed before the id
    // is marked for removal below. The server attaches for writing (read-only is false), as it
    // puts the pixels there.
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection, xcb_shm_attach_checked(connection, xcbSegment, id, false)));
    // The segment goes away with the last detach, the server's and ours.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        qCDebug(VISTREL_CAPTURE) << "the X server cannot attach the segment (a remote display?)";
        return nullptr;
    }
    auto segment = std::make_unique<Segment>();
    segment->id = id;
    segment->address = static_cast<uchar *>(address);
    segment->size = size;
    segment->xcbSegment = xcbSegment;
    return segment;
}

// Hands out an idle segment of exactly this size or a new one, with one user already counted. The
// pool keeps ownership; the caller must see to one releaseSegment() for it. Null when none can be
// made.
Segment *acquireSegment(xcb_connection_t *connection, size_t size)
{
    auto &pool = segments();
    for (const auto &segment : pool) {
        // A segment still shown by a picture is passed over, so a new grab does not overwrite an
        // older one.
        if (segment->users == 0 && segment->size == size) {
            segment->users = 1;
            return segment.get();
        }
    }
    // Idle segments of another size belong to an earlier screen size.
    for (auto it = pool.begin(); it != pool.end();) {
        if ((*it)->users == 0 && (*it)->size != size) {
            destroySegment(connection, it->get());
            it = pool.erase(it);
        } else {
            ++it;
        }
    }
    auto segment = createSegment(connection, size);
    if (!segment) {
        return nullptr;
    }
    segment->users = 1;
    pool.push_back(std::move(segment));
    return pool.back().get();
}

// Takes one user away; the signature is that of a QImage cleanup function. A grab with one part
// cut from it has 2 users: dropping the grab leaves 1 and the memory stays, dropping the part
// leaves 0 and the idle segments are trimmed.
void releaseSegment(void *data)
{
    auto *released = static_cast<Segment *>(data);
    if (--released->users > 0) {
        return;
    }
    auto &pool = segments();
    // Counts idle segments in pool order. With keptSegments at 1, the first gives 1 > 1 and is
    // kept, the second gives 2 > 1 and is destroyed. Segments in use are not counted.
    size_t idle = 0;
    for (auto it = pool.begin(); it != pool.end();) {
        // Without the application there is no connection left to detach from.
        if ((*it)->users == 0 && ++idle > keptSegments && qApp && QX11Info::isPlatformX11()) {
            destroySegment(QX11Info::connection(), it->get());
            it = pool.erase(it);
        } else {
            ++it;
        }
    }
}

// The segment whose pixels a picture shows, if any.
Segment *segmentShowing(const QImage &picture)
{
    const uchar *bits = picture.constBits();
    for (const auto &segment : segments()) {
        // Compares addresses, so a picture that begins anywhere inside the segment is found too,
        // such as a part cut earlier. Pixels that were copied elsewhere match nothing.
        if (segment->users > 0 && bits >= segment->address && bits < segment->address + segment->size) {
            return segment.get();
        }
    }
    return nullptr;
}

// Filled in by shmReadableRoot(); the size is valid only when that returned true.
struct RootWindow {
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
};

// The root window, if the shared-memory path can read it.
bool shmReadableRoot(RootWindow *root)
{
    if (!QX11Info::isPlatformX11()) {
        return false;
    }
    root->connection = QX11Info::connection();
    root->window = QX11Info::appRootWindow();
    // This reply belongs to xcb's own cache and must not be freed, unlike the geometry reply
    // below.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(root->connection, &xcb_shm_id);
    if (!extension || !extension->present) {
        qCDebug(VISTREL_CAPTURE) << "no MIT-SHM extension";
        return false;
    }
    // Asked from the server on each call, so a changed screen size shows up here and leads to a
    // segment of the new size.
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(root->connection, xcb_get_geometry(root->connection, root->window), nullptr));
    if (!geometry || !rootIsRgb32(root->connection, geometry->depth)) {
        qCDebug(VISTREL_CAPTURE) << "root window not readable as 32-bit pixels";
        return false;
    }
    root->width = geometry->width;
    root->height = geometry->height;
    return true;
}

// Sets the top byte of each pixel, 0x00336699 becoming 0xff336699. The input and output may be the
// same row, as the in-place callers use it.
void copyOpaque(const QRgb *in, QRgb *out, int count)
{
    constexpr QRgb opaque = 0xff000000;
    int i = 0;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32(int(opaque));
    for (; i + 4 <= count; i += 4) {
        // Unaligned loads and stores, since a part may begin at any pixel of a row. For a count of
        // 10 this loop handles pixels 0 to 7 and the plain loop below the last two.
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_or_si128(pixels, alpha));
    }
#endif
    for (; i < count; ++i) {
        out[i] = in[i] | opaque;
    }
}

// The reply carries no pixels, only word that the server has written them into the segment, so
// they may be read once this returns true. The segment must hold at least width * height * 4
// bytes.
bool readRoot(const RootWindow &root, Segment *segment)
{
    xcb_generic_error_t *rawError = nullptr;
    const Reply<xcb_shm_get_image_reply_t> image(xcb_shm_get_image_reply(root.connection,
                                                                         xcb_shm_get_image(root.connection,
                                                                                           root.window,
                                                                                           0,
                                                                                           0,
                                                                                           uint16_t(root.width),
                                                                                           uint16_t(root.height),
                                                                                           ~0u,
                                                                                           XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                                                           segment->xcbSegment,
                                                                                           0),
                                                                         &rawError));
    const Reply<xcb_generic_error_t> error(rawError);
    return image && !error;
}
}

namespace DesktopGrab
{
void prepare()
{
    RootWindow root;
    if (!shmReadableRoot(&root)) {
        return;
    }
    const size_t size = size_t(root.width) * size_t(root.height) * 4;
    // A segment of this size, idle or in use, means the setup was done before.
    for (const auto &segment : segments()) {
        if (segment->size == size) {
            return;
        }
    }
    // One read puts the pages in place on both sides.
    if (Segment *segment = acquireSegment(root.connection, size)) {
        readRoot(root, segment);
        releaseSegment(segment);
    }
}

QImage grabRootWindowShm()
{
    RootWindow root;
    if (!shmReadableRoot(&root)) {
        return {};
    }
    // The same size formula as in prepare(), or the segment set up there would not be found.
    Segment *segment = acquireSegment(root.connection, size_t(root.width) * size_t(root.height) * 4);
    if (!segment) {
        return {};
    }
    if (!readRoot(root, segment)) {
        // No QImage exists yet to release the segment, so it is given back by hand.
        releaseSegment(segment);
        qCDebug(VISTREL_CAPTURE) << "shared-memory get of the root window failed";
        return {};
    }
    // The segment stays taken until the last QImage or QPixmap sharing it is gone.
    return QImage(segment->address, root.width, root.height, root.width * 4, QImage::Format_RGB32, releaseSegment, segment);
}

QPixmap grabRootWindowQt()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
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
        // Set while this image is the only holder of its pixels: changing the ratio detaches, and
        // a shared picture would be copied out of the segment.
        image.setDevicePixelRatio(screen->devicePixelRatio());
    }
    return QPixmap::fromImage(std::move(image));
}

QImage opaqueCopy(const QPixmap &grab, const QRect &rect)
{
    // In a 1920 x 1080 grab, a rect of 100 x 100 at (1900, 1000) is cut down to 20 x 80.
    const QRect part = rect.intersected(grab.rect());
    if (part.isEmpty()) {
        return {};
    }
    const QImage image = grab.toImage();
    if (image.format() != QImage::Format_RGB32) {
        // Other formats are copied as they are; copy() takes over the device pixel ratio, so it is
        // reset.
        QImage copy = image.copy(part);
        copy.setDevicePixelRatio(1.0);
        return copy;
    }
    // A large cut would otherwise fault in page by page on its way to the editor.
    QImage copy = LargeImage::create(part.size(), QImage::Format_RGB32);
    if (copy.isNull()) {
        return {};
    }
    for (int y = 0; y < part.height(); ++y) {
        // constScanLine() leaves the shared picture alone, where scanLine() would detach and copy
        // the whole grab.
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(part.top() + y)) + part.left();
        copyOpaque(in, reinterpret_cast<QRgb *>(copy.scanLine(y)), part.width());
    }
    return copy;
}

QImage opaqueCut(const QPixmap &grab, const QRect &rect)
{
    const QRect part = rect.intersected(grab.rect());
    const QImage image = grab.toImage();
    // An empty part, another format or pixels outside the pool all end in opaqueCopy(), which also
    // gives the null image for an empty part.
    Segment *segment = part.isEmpty() || image.format() != QImage::Format_RGB32 ? nullptr : segmentShowing(image);
    if (!segment) {
        return opaqueCopy(grab, rect);
    }
    // Written through the segment's own address: the grab's picture is shared
    // and must not be detached. Opaque pixels look the same on the overlay.
    const qsizetype stride = image.bytesPerLine();
    // With a stride of 7680, a part at (100, 10) begins 10 * 7680 + 100 * 4 = 77200 bytes after
    // the picture's first pixel. The picture may itself begin inside the segment, hence the offset
    // from its address.
    uchar *first = segment->address + (image.constBits() - segment->address) + part.top() * stride + part.left() * 4;
    for (int y = 0; y < part.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(first + y * stride);
        copyOpaque(line, line, part.width());
    }
    // Counted before the part exists, to balance the releaseSegment() it will call. The part keeps
    // the grab's stride, so its rows do not follow one another directly in memory.
    ++segment->users;
    return QImage(first, part.width(), part.height(), stride, QImage::Format_RGB32, releaseSegment, segment);
}

// scanLine() detaches, so a picture that shares its pixels gets a copy of its own first and the
// others keep theirs unchanged. Formats other than RGB32 are left untouched.
void makeOpaque(QImage *picture)
{
    if (picture->format() != QImage::Format_RGB32) {
        return;
    }
    for (int y = 0; y < picture->height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture->scanLine(y));
        copyOpaque(line, line, picture->width());
    }
}
}
