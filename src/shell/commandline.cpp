// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "commandline.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace
{
// hasOption() is called with "--capture", "--delay" and "--output" spelled out again further down;
// a name changed here has to change there too.
const QString captureOption = QStringLiteral("capture");
const QString fullScreenOption = QStringLiteral("fullscreen");
const QString currentScreenOption = QStringLiteral("current-screen");
const QString activeWindowOption = QStringLiteral("active-window");
const QString clientOnlyOption = QStringLiteral("client-only");
const QString lastRegionOption = QStringLiteral("last-region");
const QString delayOption = QStringLiteral("delay");
const QString outputOption = QStringLiteral("output");
const QString standardOutput = QStringLiteral("-");

// A day: a timer counts milliseconds in an int.
constexpr double longestDelaySeconds = 24 * 60 * 60;

// Reads the number in the C locale, so "1.5" means 1500 ms whatever the user's language. Both
// limits are accepted: 0 gives no wait, 86400 gives 86,400,000 ms, which still fits an int.
std::optional<std::chrono::milliseconds> parseDelay(const QString &text)
{
    bool ok = false;
    const double seconds = QLocale::c().toDouble(text, &ok);
    // NaN compares false with both limits and would slip through them, so finiteness is tested on
    // its own.
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > longestDelaySeconds) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}
}

QList<QCommandLineOption> CommandLine::options()
{
    // A value name as the last argument, as --delay and --output have, makes the option take a
    // value; the others are plain switches. The texts are translated on each call.
    return {
        QCommandLineOption(captureOption, i18n("Captures the desktop")),
        QCommandLineOption(fullScreenOption, i18n("Captures the whole desktop, every monitor, without the overlay")),
        QCommandLineOption(currentScreenOption, i18n("Captures the monitor under the mouse pointer, without the overlay")),
        QCommandLineOption(activeWindowOption, i18n("Captures the active window with its frame, without the overlay")),
        QCommandLineOption(clientOnlyOption, i18n("With --active-window: leaves out the window's frame")),
        QCommandLineOption(lastRegionOption, i18n("Captures the part of the screen chosen last in the overlay, without the overlay")),
        QCommandLineOption(delayOption, i18n("Waits this many seconds before capturing; another capture request cancels the wait"), i18n("seconds")),
        QCommandLineOption(outputOption,
                           i18n("Writes the capture to this file, PNG or JPEG by its suffix (- for PNG on standard output), "
                                "instead of opening it in the editor; needs --fullscreen, --current-screen, --active-window or --last-region"),
                           i18n("file")),
    };
}

void CommandLine::setup(QCommandLineParser &parser, KAboutData &aboutData)
{
    aboutData.setupCommandLine(&parser);
    parser.addOptions(options());
}

// Stops at the first mistake and returns it in the error field. Fields filled before that stay
// filled, so a caller has to look at the error before it uses the area.
CaptureRequest CommandLine::request(const QCommandLineParser &parser)
{
    CaptureRequest request;
    int ways = 0;
    if (parser.isSet(captureOption)) {
        // The area stays empty for the overlay, which is why --capture together with --output is
        // refused further down.
        request.interactive = true;
        ++ways;
    }
    if (parser.isSet(fullScreenOption)) {
        request.area = CaptureArea::FullScreen;
        ++ways;
    }
    if (parser.isSet(currentScreenOption)) {
        request.area = CaptureArea::CurrentScreen;
        ++ways;
    }
    if (parser.isSet(activeWindowOption)) {
        request.area = parser.isSet(clientOnlyOption) ? CaptureArea::ActiveWindowClient : CaptureArea::ActiveWindowFrame;
        ++ways;
    }
    if (parser.isSet(lastRegionOption)) {
        // The region is cut from a picture of the whole desktop later on. Setting the area also
        // lets --last-region pass the test that --output makes.
        request.area = CaptureArea::FullScreen;
        request.lastRegion = true;
        ++ways;
    }
    // "--fullscreen --last-region" counts 2 and is refused, although the second has already
    // overwritten the area. A count of 0 is no mistake here: a start without a capture is allowed.
    if (ways > 1) {
        request.error = i18n("Choose only one of --capture, --fullscreen, --current-screen, --active-window and --last-region.");
        return request;
    }
    // Reached by --client-only alone or beside another way of capturing, such as --fullscreen,
    // where it would otherwise be ignored silently.
    if (parser.isSet(clientOnlyOption) && !parser.isSet(activeWindowOption)) {
        request.error = i18n("--client-only needs --active-window.");
        return request;
    }
    if (parser.isSet(delayOption)) {
        const QString text = parser.value(delayOption);
        const auto delay = parseDelay(text);
        // The value is judged before the question of what it delays, so "--delay x" on its own
        // reports the bad number.
        if (!delay) {
            request.error = i18n("--delay needs a number of seconds from 0 to %1, not \"%2\".", QString::number(longestDelaySeconds), text);
            return request;
        }
        if (!request.capturesSomething()) {
            request.error = i18n("--delay needs --capture, --fullscreen, --current-screen, --active-window or --last-region.");
            return request;
        }
        request.delay = *delay;
    }
    if (parser.isSet(outputOption)) {
        const QString file = parser.value(outputOption);
        if (!request.area) {
            request.error = i18n("--output needs --fullscreen, --current-screen, --active-window or --last-region.");
            return request;
        }
        // An empty name has no suffix either; without this test it would be reported as an unknown
        // image format.
        if (file.isEmpty()) {
            request.error = i18n("--output needs a file name, or - for standard output.");
            return request;
        }
        if (formatForFile(file).isEmpty()) {
            request.error = i18n("Cannot tell the image format of %1: name the file .png, .jpg or .jpeg.", file);
            return request;
        }
        // Kept as typed, "-" included, and set only after every check, so a request that names a
        // file has a format for it.
        request.outputFile = file;
    }
    return request;
}

namespace
{
// Before the application object strips Qt's own options a full parse
// could fail on them: only the option itself is looked for.
bool hasOption(int argc, char **argv, const char *option)
{
    const size_t length = std::strlen(option);
    // Starts at 1 because the first argument names the program.
    for (int i = 1; i < argc; ++i) {
        // What follows a bare "--" is positional, even if it looks like an option.
        if (std::strcmp(argv[i], "--") == 0) {
            return false;
        }
        // The character after the match must end the name: "--output" and "--output=a.png" count,
        // "--outputs" does not. Reading it is within bounds, since a matching prefix puts the
        // index at the terminator at the latest.
        if (std::strncmp(argv[i], option, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '=')) {
            return true;
        }
    }
    return false;
}
}

bool CommandLine::asksForFile(int argc, char **argv)
{
    return hasOption(argc, argv, "--output");
}

bool CommandLine::asksForOverlayAtOnce(int argc, char **argv)
{
    // Only the presence of --delay counts, not its value: "--capture --delay 0" gives false.
    return hasOption(argc, argv, "--capture") && !hasOption(argc, argv, "--delay");
}

QByteArray CommandLine::formatForFile(const QString &fileName)
{
    // Tested first because "-" has no suffix and would otherwise end up as unknown.
    if (fileName == standardOutput) {
        return QByteArrayLiteral("png");
    }
    // Only the part after the last dot counts, in either case: "shot.tar.PNG" gives "png", and
    // "shot" gives an empty suffix that falls through to the empty result.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return QByteArrayLiteral("png");
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        return QByteArrayLiteral("jpeg");
    }
    return {};
}
