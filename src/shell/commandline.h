// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "capturerequest.h"

#include <QCommandLineOption>
#include <QList>

class KAboutData;
class QCommandLineParser;

/// The program's command line, shared by the own start and by forwarded ones.
namespace CommandLine
{
/// The program's own options, without the standard ones.
QList<QCommandLineOption> options();

/// Adds the standard options, those of the about data and the program's own.
void setup(QCommandLineParser &parser, KAboutData &aboutData);

/// What a parsed command line asks for, or why it cannot be done.
CaptureRequest request(const QCommandLineParser &parser);

/// Whether the arguments ask for a capture into a file, which needs neither
/// the running instance nor a tray; decided before any application object exists.
bool asksForFile(int argc, char **argv);

/// Whether the arguments ask for the overlay without a delay, looked for in the same way.
bool asksForOverlayAtOnce(int argc, char **argv);

/// The image format --output writes for a file name ("png" or "jpeg"); empty
/// when the suffix names none of them.
QByteArray formatForFile(const QString &fileName);
}
