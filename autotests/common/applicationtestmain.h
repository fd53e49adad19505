// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "aboutdata.h"
#include "vistrelapplication.h"

#include <KAboutData>
#include <KLocalizedString>

#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <type_traits>

/**
 * The main() of a test that runs inside the program's application object:
 * test folders, the program's catalogue, the application made with the about
 * data of @p makeAboutData, and then the test, which gets the application
 * where its constructor takes one. The application reads no test options: it
 * gets the program name alone.
 */
template<typename Test>
int runInApplication(int argc, char **argv, const std::function<KAboutData()> &makeAboutData = vistrelAboutData)
{
    QStandardPaths::setTestModeEnabled(true);
    KLocalizedString::setApplicationDomain("vistrel");
    const KAboutData aboutData = makeAboutData();
    int appArgc = 1;
    VistrelApplication app(appArgc, argv, aboutData);
    if constexpr (std::is_constructible_v<Test, VistrelApplication *>) {
        Test test(&app);
        return QTest::qExec(&test, argc, argv);
    } else {
        Test test;
        return QTest::qExec(&test, argc, argv);
    }
}
