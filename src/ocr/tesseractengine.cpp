// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "tesseractengine.h"

#include <tesseract/baseapi.h>

#include <QFile>

#include <mutex>

#ifdef VISTREL_HAVE_OPENMP
#include <omp.h>
#endif

namespace
{
std::once_flag processSetup;

void setUpProcess(tesseract::TessBaseAPI &engine)
{
    // A parameter of the whole process, though set through an engine.
    engine.SetVariable("debug_file", "/dev/null");
}

void setUpThread()
{
#ifdef VISTREL_HAVE_OPENMP
    // No level of the engine's parallel regions runs on more than one
    // thread: Tesseract asks for teams of its own inside each engine. The
    // setting belongs to the thread that makes it.
    omp_set_max_active_levels(0);
#endif
}
}

namespace TesseractEngine
{
std::unique_ptr<tesseract::TessBaseAPI> create()
{
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    std::call_once(processSetup, [&engine] {
        setUpProcess(*engine);
    });
    setUpThread();
    return engine;
}

std::unique_ptr<tesseract::TessBaseAPI> start(const QString &dataFolder, const QString &languages)
{
    std::unique_ptr<tesseract::TessBaseAPI> engine = create();
    if (engine->Init(QFile::encodeName(dataFolder).constData(), languages.toLatin1().constData(), tesseract::OEM_DEFAULT) != 0) {
        return nullptr;
    }
    return engine;
}
}
