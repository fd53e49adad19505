// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "screentextpicture.h"

#include <QTest>

class ScreenTextPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder()
    {
    }
};

QTEST_MAIN(ScreenTextPictureTest)

#include "screentextpicturetest.moc"
