// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The command `vistrel`: hands the command line to the running instance and
// exits with its answer, or starts the program itself in this process. It
// links only QtCore and QtDBus, so that a request to a running instance does
// not pay for loading the program's libraries.

#include "commandlineforwarder.h"
#include "config-forwarder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
// The program, found from this command's own place, so that an installed
// tree can move as a whole and a build tree works as it lies.
QByteArray programPath()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFile::encodeName(QDir::cleanPath(QFileInfo(self).absolutePath() + QStringLiteral("/" VISTREL_PROGRAM_FROM_COMMAND)));
}
}

int main(int argc, char **argv)
{
    std::optional<int> status;
    {
        QCoreApplication app(argc, argv);
        status = CommandLineForwarder(QCoreApplication::arguments(), QDir::currentPath()).forward();
    }
    if (status) {
        return *status;
    }
    // The same arguments, the first included: the program names itself after it.
    const QByteArray program = programPath();
    execv(program.constData(), argv);
    std::fprintf(stderr, "vistrel: cannot start %s: %s\n", program.constData(), std::strerror(errno));
    return 127;
}
