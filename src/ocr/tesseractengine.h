// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace tesseract
{
class TessBaseAPI;
}

/**
 * Tesseract engines made alike: the engine's messages, which it writes to
 * the standard error stream, are dropped (the program reports what it makes
 * of them), and the engine's own parallel loops are off, as the program
 * runs several engines side by side (Tesseract's documentation advises
 * OMP_THREAD_LIMIT=1 for that). The first is a setting of the whole
 * process, made once; the second one of each thread that makes an engine.
 */
namespace TesseractEngine
{
/// An engine that has not been started, for the calling thread; null never.
std::unique_ptr<tesseract::TessBaseAPI> create();

/// An engine started with the data files of @p languages ("deu+eng") in
/// @p dataFolder, for the calling thread; null when it does not start.
std::unique_ptr<tesseract::TessBaseAPI> start(const QString &dataFolder, const QString &languages);
}
