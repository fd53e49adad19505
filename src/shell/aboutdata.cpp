// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "aboutdata.h"

#include <KLocalizedString>

KAboutData vistrelAboutData()
{
    const QString maintainerAddress = QStringLiteral("vistrel-devel@example.org");
    KAboutData aboutData(QStringLiteral("vistrel"),
                         i18n("Vistrel"),
                         QStringLiteral("0.1.1"),
                         i18n("Screenshot grabber and editor for KDE"),
                         KAboutLicense::GPL_V2,
                         i18n("Copyright 2026 Vistrel contributors"),
                         i18n("Vistrel grabs the screen, a window or a rectangle of it, lets you annotate the picture and saves or uploads it."),
                         QString(),
                         maintainerAddress);
    aboutData.setLicense(KAboutLicense::GPL_V2, KAboutLicense::OrLaterVersions);
    aboutData.addAuthor(i18n("Vistrel contributors"), i18n("Author"), maintainerAddress);
    return aboutData;
}
