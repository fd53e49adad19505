// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recognitionlanguages.h"

#include <QTest>

class RecognitionLanguagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder()
    {
    }
};

QTEST_MAIN(RecognitionLanguagesTest)

#include "recognitionlanguagestest.moc"
