// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

#include <thread>

/**
 * A named pipe in the file system that nothing is ever written to. A writer
 * opens it and closes it again as soon as a reader has opened it, so that a
 * reader that waits for data sees an empty file instead of waiting forever.
 */
class NamedPipe
{
public:
    explicit NamedPipe(const QString &path);
    ~NamedPipe();

    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isValid() const;

private:
    QString path;
    bool created = false;
    std::thread writer;
};
