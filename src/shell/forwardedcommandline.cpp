// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "forwardedcommandline.h"

#include "commandline.h"

#include <KAboutData>

#include <QCommandLineParser>

bool ForwardedCommandLine::belongsToStartingProcess(const QStringList &arguments)
{
    QCommandLineParser parser;
    KAboutData about = KAboutData::applicationData();
    CommandLine::setup(parser, about);
    // A mistake is told where it was typed, with a failing status there.
    if (!parser.parse(arguments)) {
        return true;
    }
    for (const char *answered : {"help", "help-all", "version", "author", "license"}) {
        if (parser.isSet(QLatin1String(answered))) {
            return true;
        }
    }
    // A capture into a file leaves the instance alone.
    const CaptureRequest request = CommandLine::request(parser);
    return !request.error.isEmpty() || request.writesFile();
}
