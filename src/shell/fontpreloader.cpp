// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "fontpreloader.h"

#include <QFontMetrics>
#include <QThread>

// Asks each font for its line spacing on a worker thread, which makes Qt resolve it; the
// destructor waits first, since destroying a running QThread aborts.
FontPreloader::FontPreloader(const QList<QFont> &fonts, QObject *parent)
    : QObject(parent)
    , thread(QThread::create([fonts] {
        for (const QFont &font : fonts) {
            QFontMetrics(font).lineSpacing();
        }
    }))
{
    thread->start();
}

FontPreloader::~FontPreloader()
{
    thread->wait();
    delete thread;
}
