// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A command line as a second start hands it to the running instance over
// D-Bus: any list of texts, the fields of the input, after the program's
// name. The instance decides which process answers it; what it carries out
// itself must be a request it can carry out, and a capture into a file must
// reach the process that writes files.

#include "commandline.h"
#include "forwardedcommandline.h"
#include "inputfields.h"

#include <KAboutData>

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// A day in milliseconds: the longest delay.
constexpr std::chrono::milliseconds longestDelay(24 * 60 * 60 * 1000);

void fail(const char *property, const QStringList &arguments)
{
    std::fprintf(stderr, "%s: %s\n", property, qPrintable(arguments.join(QLatin1Char(' '))));
    std::abort();
}

// What the instance carries out is a consistent request.
void checkRequest(const CaptureRequest &request, const QStringList &arguments)
{
    if (!request.error.isEmpty()) {
        return;
    }
    if (request.interactive && request.area) {
        fail("both the overlay and an area", arguments);
    }
    if (request.delay.count() < 0 || request.delay > longestDelay) {
        fail("a delay out of range", arguments);
    }
    if (request.delay.count() > 0 && !request.capturesSomething()) {
        fail("a delay without a capture", arguments);
    }
    if (request.writesFile() && (!request.area || CommandLine::formatForFile(request.outputFile).isEmpty())) {
        fail("a file without an area or a format", arguments);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    KAboutData about(QStringLiteral("vistrel"), QStringLiteral("Vistrel"), QStringLiteral("1.0"));
    about.setDesktopFileName(QStringLiteral("org.kde.vistrel"));
    KAboutData::setApplicationData(about);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments{QStringLiteral("vistrel")};
    arguments += InputFields(data, size).all();

    const bool starter = ForwardedCommandLine::belongsToStartingProcess(arguments);

    QCommandLineParser parser;
    KAboutData about = KAboutData::applicationData();
    CommandLine::setup(parser, about);
    const bool parsed = parser.parse(arguments);
    const CaptureRequest request = parsed ? CommandLine::request(parser) : CaptureRequest();
    if (parsed) {
        checkRequest(request, arguments);
    }

    if (!starter) {
        // The instance only hears of what it can carry out, and never writes a file.
        if (!parsed || !request.error.isEmpty() || request.writesFile()) {
            fail("the instance took a command line it cannot carry out", arguments);
        }
        for (const char *answered : {"help", "help-all", "version", "author", "license"}) {
            if (parser.isSet(QLatin1String(answered))) {
                fail("the instance took a question for the starting process", arguments);
            }
        }
    }

    // Sent back, the command line starts the program with the same
    // arguments, which looks for --output before any parsing: a capture into
    // a file must take the road that writes it.
    std::vector<QByteArray> bytes;
    for (const QString &argument : std::as_const(arguments)) {
        bytes.push_back(argument.toUtf8());
    }
    std::vector<char *> argv;
    for (QByteArray &argument : bytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (parsed && request.error.isEmpty() && request.writesFile() && !CommandLine::asksForFile(int(bytes.size()), argv.data())) {
        fail("a capture into a file that the start does not see", arguments);
    }
    return 0;
}
