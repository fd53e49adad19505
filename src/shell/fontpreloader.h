// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QFont>
#include <QList>
#include <QObject>

class QThread;

/**
 * Resolves fonts on a thread of its own while the program goes on starting.
 *
 * The first font any thread resolves builds Qt's font database from every
 * font fontconfig knows, a tenth of a second on a desktop with a few
 * thousand; the first text painted then finds it built.
 */
class FontPreloader : public QObject
{
    Q_OBJECT

public:
    explicit FontPreloader(const QList<QFont> &fonts, QObject *parent = nullptr);
    /// Waits for the thread.
    ~FontPreloader() override;

private:
    QThread *thread;
};
