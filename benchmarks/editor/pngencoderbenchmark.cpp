// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The program's PNG encoder against Qt's writer at its defaults on the same
// picture: milliseconds (median, min–max) and file sizes.
//
//   pngencoderbenchmark [ROUNDS] [PICTURE.png]
//
// Without a file it encodes the X screen as it is now: run it in a session
// with windows on it (benchmarks/shell/capturebenchmark.sh sets one up).

#include "desktopgrab.h"
#include "imageencoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
struct Figures {
    std::vector<double> milliseconds;
    qint64 bytes = 0;

    QString summary() const
    {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("median %1 ms, min %2, max %3, %4 bytes")
            .arg(sorted[sorted.size() / 2], 0, 'f', 1)
            .arg(sorted.front(), 0, 'f', 1)
            .arg(sorted.back(), 0, 'f', 1)
            .arg(bytes);
    }
};

void measure(Figures *figures, const std::function<qint64()> &encode)
{
    QElapsedTimer timer;
    timer.start();
    figures->bytes = encode();
    figures->milliseconds.push_back(timer.nsecsElapsed() / 1e6);
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    QImage picture = argc > 2 ? QImage(QString::fromLocal8Bit(argv[2])) : DesktopGrab::grabRootWindowShm().copy();
    if (picture.isNull()) {
        std::fprintf(stderr, "no picture to encode\n");
        return 1;
    }
    if (!picture.hasAlphaChannel()) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }

    Figures qt;
    Figures ours;
    // Alternated, so that a change of machine load hits both alike.
    for (int round = 0; round < rounds; ++round) {
        measure(&qt, [&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture);
            return buffer.size();
        });
        measure(&ours, [&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ImageEncoder(&buffer, "png").write(picture);
            return buffer.size();
        });
    }
    print(QStringLiteral("picture %1 x %2, %3 rounds").arg(picture.width()).arg(picture.height()).arg(rounds));
    print(QStringLiteral("Qt's writer at its defaults: %1").arg(qt.summary()));
    print(QStringLiteral("the program's encoder:       %1").arg(ours.summary()));
    print(QStringLiteral("size ratio %1").arg(double(ours.bytes) / double(qt.bytes), 0, 'f', 3));
    return 0;
}
