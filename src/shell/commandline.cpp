// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "commandline.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QCommandLineParser>

namespace
{
const QString captureOptionName = QStringLiteral("capture");
}

void CommandLine::setup(QCommandLineParser &parser, KAboutData &aboutData)
{
    aboutData.setupCommandLine(&parser);
    parser.addOption(QCommandLineOption(captureOptionName, i18n("Captures the desktop")));
}

bool CommandLine::captureRequested(const QCommandLineParser &parser)
{
    return parser.isSet(captureOptionName);
}
