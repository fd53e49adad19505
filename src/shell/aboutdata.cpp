// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "aboutdata.h"

#include "config-vistrel.h"
#include "vistrel_version.h"

#include <KLocalizedString>

// Builds the program's KAboutData from fixed texts and the build's version and bug address. The
// i18n() texts are looked up during the call, and each call returns a fresh object.
KAboutData vistrelAboutData()
{
    KAboutData aboutData(QStringLiteral("vistrel"),
                         i18n("Vistrel"),
                         QStringLiteral(VISTREL_VERSION_STRING),
                         i18n("Screenshot grabber and editor for KDE"),
                         KAboutLicense::GPL_V2,
                         i18n("Copyright 2026 Vistrel contributors"),
                         i18n("Vistrel grabs the screen, a window or a rectangle of it, lets you annotate the picture and saves or uploads it."),
                         QString(),
                         QStringLiteral(VISTREL_BUG_ADDRESS));
    // The constructor takes no version restriction, so the licence is set again with one, to agree
    // with the GPL-2.0-or-later of the sources.
    aboutData.setLicense(KAboutLicense::GPL_V2, KAboutLicense::OrLaterVersions);
    aboutData.addAuthor(i18n("Vistrel contributors"), i18n("Author"));
    // Names the installed desktop file, the application icon and the global-shortcut component.
    aboutData.setDesktopFileName(QStringLiteral("org.kde.vistrel"));
    return aboutData;
}
