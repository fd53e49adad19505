// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "capturetofile.h"

#include "aboutdata.h"
#include "capturebackend.h"
#include "commandline.h"
#include "directcapture.h"
#include "displayfallback.h"
#include "imageencoder.h"
#include "lastregion.h"
#include "picturefile.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
// Every failure ends with this one status; run() hands it to _Exit, and only the message on stderr
// tells the causes apart.
constexpr int failed = 1;

// Prints to stderr because with "--output -" standard output carries the picture's bytes.
// Returning the status lets a caller report and leave in one statement.
int fail(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("vistrel: %1\n").arg(message)), stderr);
    return failed;
}

bool writeToStandardOutput(const QImage &picture, QString *error)
{
    // DontCloseHandle leaves stdout open when this local QFile is destroyed; run() still flushes
    // the stdio streams afterwards.
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        *error = output.errorString();
        return false;
    }
    ImageEncoder encoder(&output, QByteArrayLiteral("png"));
    if (!encoder.write(picture)) {
        *error = encoder.errorString();
        return false;
    }
    // Buffered bytes may fail only when they are pushed out, for instance on a full disk, so
    // success is reported after the flush and not after the encoder.
    if (!output.flush()) {
        *error = output.errorString();
        return false;
    }
    return true;
}

// The checks run from the cheapest to the most demanding: mistakes on the command line, the
// display, the backend, the last region. A mistyped option is thus reported even where no display
// can be opened.
int captureAndWrite(const CaptureRequest &request, const QString &displayError)
{
    if (!request.error.isEmpty()) {
        return fail(request.error);
    }
    // The area is dereferenced for the capture below, so a request without one has to end here.
    if (!request.writesFile() || !request.area) {
        return fail(i18n("--output needs --fullscreen, --current-screen, --active-window or --last-region."));
    }
    if (!displayError.isEmpty()) {
        return fail(displayError);
    }

    CaptureBackend *backend = CaptureBackend::instance();
    const QString unavailable = backend->unavailableReason();
    if (!unavailable.isEmpty()) {
        return fail(unavailable);
    }
    // Asked before the wait: a delay is no reason to be told later.
    if (request.lastRegion && !LastRegion::rect()) {
        return fail(LastRegion::missingText());
    }
    // Blocks this thread without running an event loop; everything that can be refused beforehand
    // has been by now.
    std::this_thread::sleep_for(request.delay);
    const std::unique_ptr<DirectCapture> capture(backend->capture(*request.area, nullptr));
    if (!capture->run()) {
        return fail(capture->errorString());
    }

    QImage picture = capture->picture();
    // A last-region request carries the full-screen area, so the whole desktop has been read and
    // the region is cut out of it here.
    if (request.lastRegion) {
        const LastRegion::Cut cut = LastRegion::cut(capture.get());
        if (!cut.error.isEmpty()) {
            return fail(cut.error);
        }
        picture = cut.picture;
    }

    QString error;
    if (request.outputFile == QLatin1String("-")) {
        if (!writeToStandardOutput(picture, &error)) {
            return fail(i18n("Cannot write the picture to standard output: %1", error));
        }
        return 0;
    }
    const QUrl file = QUrl::fromLocalFile(QFileInfo(request.outputFile).absoluteFilePath());
    if (!PictureFile::write(picture, file, CommandLine::formatForFile(request.outputFile), nullptr, &error)) {
        return fail(i18n("Cannot write %1: %2", QDir::toNativeSeparators(request.outputFile), error));
    }
    return 0;
}
}

void CaptureToFile::run(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString displayError = DisplayFallback::settle();
    // Made once the application object exists, so that its texts are translated.
    KAboutData about = vistrelAboutData();
    KAboutData::setApplicationData(about);

    QCommandLineParser parser;
    CommandLine::setup(parser, about);
    // Ends the process itself for help, version and options it cannot parse, so the code below
    // sees only a command line that parsed.
    parser.process(app);
    about.processCommandLine(&parser);

    const int status = captureAndWrite(CommandLine::request(parser), displayError);
    // Everything is written and closed. Tearing down the platform integration
    // would take longer than the whole capture (Qt loads the font
    // configuration only to let go of it), so the process ends here.
    std::fflush(nullptr);
    // _Exit runs no destructors or exit handlers and need not flush stdio, hence the flush of all
    // streams just before it.
    std::_Exit(status);
}
