// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "aboutdata.h"
#include "capturetofile.h"
#include "commandline.h"
#include "displayfallback.h"
#include "overlayshell.h"
#include "vistrelapplication.h"

#include <KLocalizedString>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char **argv)
{
    KLocalizedString::setApplicationDomain("vistrel");
    // Nothing here draws with OpenGL: without this the first window loads the
    // GL integration, and with it Mesa and LLVM (about 50 MB resident).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    // Without an X display the command line is still answered before the
    // start ends with a message.
    DisplayFallback::arm(argc, argv);
    // A capture into a file needs neither the single instance nor the tray.
    if (CommandLine::asksForFile(argc, argv)) {
        CaptureToFile::run(argc, argv);
    }
    // fontconfig reads its configuration while the application object is
    // made; the font database is built on it later. Nothing but fontconfig
    // is touched, so the thread may still run when an early answer ends the
    // process. Only for a start into the overlay: a program waiting in the
    // tray would hold several megabytes of it for nothing.
    if (CommandLine::asksForOverlayAtOnce(argc, argv)) {
        std::thread(FcInit).detach();
    }
    // In a Wayland session the overlay's surfaces lie above everything.
    OverlayShell::install();
    VistrelApplication app(argc, argv, vistrelAboutData);
    return app.exec();
}
