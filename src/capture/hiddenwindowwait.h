// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>

class QWidget;

/**
 * Waits until the window system has taken the program's hidden windows off
 * the screen, so that a picture taken right after them shows none of them.
 */
class HiddenWindowWait : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The window whose hides are not waited for while it does not show on the screen.
    virtual void setOwnWidget(const QWidget *widget) = 0;
    /// Starts waiting anew; finished() follows once, from the event loop.
    virtual void start() = 0;
    /// No finished() for the wait under way.
    virtual void cancel() = 0;

Q_SIGNALS:
    void finished();
};
