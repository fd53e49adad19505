// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "namedpipe.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(const QString &path)
    : path(path)
{
    const QByteArray name = QFile::encodeName(path);
    created = ::mkfifo(name.constData(), 0600) == 0;
    if (created) {
        writer = std::thread([name] {
            // Waits until a reader opens the pipe.
            const int descriptor = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        });
    }
}

NamedPipe::~NamedPipe()
{
    if (!created) {
        return;
    }
    // A reader of our own releases the writer, should nobody have opened the pipe.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    QFile::remove(path);
}

bool NamedPipe::isValid() const
{
    return created;
}
