// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// Feeds each input through ImageFileLoader as the editor opens a file: the
// same size and completeness checks, then the decode by the image plugins.
// The bytes go into an in-memory file, so the loader reads and maps a real
// file without touching the disk.

#include "imagefileloader.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
int inputFile = -1;
QString inputPath;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image plugins are found through the application's library paths.
    static QCoreApplication application(*argc, *argv);
    inputFile = memfd_create("vistrel-fuzz-input", 0);
    if (inputFile < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    inputPath = QStringLiteral("/proc/self/fd/%1").arg(inputFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (ftruncate(inputFile, 0) != 0 || pwrite(inputFile, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("writing the input");
        std::abort();
    }
    ImageFileLoader loader(inputPath);
    if (loader.load()) {
        const QImage image = loader.image();
        // What the editor shows: a picture within the loader's limits.
        if (image.isNull() || image.width() > ImageFileLoader::maximumSide || image.height() > ImageFileLoader::maximumSide) {
            std::abort();
        }
    } else if (loader.errorMessage().isEmpty()) {
        // A refusal always tells the user why.
        std::abort();
    }
    return 0;
}
