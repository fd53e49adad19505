// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "vistrelapplication.h"

#include <KAboutData>
#include <KLocalizedString>

int main(int argc, char **argv)
{
    KLocalizedString::setApplicationDomain("vistrel");

    KAboutData aboutData(QStringLiteral("vistrel"),
                         i18n("Vistrel"),
                         QStringLiteral("0.1.1"),
                         i18n("Screenshot grabber and editor for KDE"),
                         KAboutLicense::GPL_V2,
                         i18n("Copyright 2026 Vistrel contributors"),
                         i18n("Vistrel grabs the screen, a window or a rectangle of it, lets you annotate the picture and saves or uploads it."),
                         QString(),
                         QStringLiteral("vistrel-devel@example.org"));
    aboutData.addAuthor(i18n("Vistrel contributors"), i18n("Author"), QStringLiteral("vistrel-devel@example.org"));

    VistrelApplication app(argc, argv, aboutData);
    return app.exec();
}
