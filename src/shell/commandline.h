// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

class KAboutData;
class QCommandLineParser;

/// The program's command line, shared by the own start and by forwarded ones.
namespace CommandLine
{
/// Adds the standard options, those of the about data and "--capture".
void setup(QCommandLineParser &parser, KAboutData &aboutData);

bool captureRequested(const QCommandLineParser &parser);
}
