// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "largeimage.h"

#include <sys/mman.h>

#include <cstdint>

namespace
{
constexpr size_t hugePageSize = size_t(2) << 20;
// Below this the heap serves as well.
constexpr size_t smallestMapped = 4 * hugePageSize;

struct Mapping {
    void *address = nullptr;
    size_t length = 0;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}
}

QImage LargeImage::create(const QSize &size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth < 8 || format == QImage::Format_Indexed8) {
        return QImage(size, format);
    }
    // Rows of whole 32-bit words, as QImage lays them out itself.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    if (bytes < smallestMapped) {
        return QImage(size, format);
    }
    // Room to start on a huge page boundary; the pages never touched cost nothing.
    const size_t length = bytes + hugePageSize;
    void *address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) {
        return QImage(size, format);
    }
    auto *start = reinterpret_cast<uchar *>((reinterpret_cast<uintptr_t>(address) + hugePageSize - 1) & ~uintptr_t(hugePageSize - 1));
    madvise(start, (bytes + hugePageSize - 1) & ~(hugePageSize - 1), MADV_HUGEPAGE);
    return QImage(start, size.width(), size.height(), bytesPerLine, format, unmap, new Mapping{address, length});
}
