// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringList>

/**
 * What the test session's file manager was asked to show
 * ($VISTREL_TEST_FILE_MANAGER, one JSON object a line), from the moment the
 * object was made.
 */
class FileManagerLog
{
public:
    FileManagerLog();

    static bool isRecording();
    /// Waits for a request to show the files @p uris highlighted in their folder.
    bool waitForShownItems(const QStringList &uris, int timeout = 10000) const;

private:
    static QList<QByteArray> lines();

    int before = 0;
};
