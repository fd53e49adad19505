// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "aboutdata.h"
#include "vistrelapplication.h"

#include <KLocalizedString>

int main(int argc, char **argv)
{
    KLocalizedString::setApplicationDomain("vistrel");
    VistrelApplication app(argc, argv, vistrelAboutData);
    return app.exec();
}
