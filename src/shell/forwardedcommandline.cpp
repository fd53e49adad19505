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
    // A mistake is the instance's to report, as for any start that hands over.
    if (!parser.parse(arguments)) {
        return false;
    }
    for (const char *answered : {"help", "help-all", "version", "author", "license"}) {
        if (parser.isSet(QLatin1String(answered))) {
            return true;
        }
    }
    return false;
}
