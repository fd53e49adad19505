// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QDBusPendingCallWatcher;
class QSocketNotifier;

/**
 * One picture from KWin's org.kde.KWin.ScreenShot2: the call hands KWin the
 * write end of a pipe, the reply tells the picture's format and size, and
 * the pixels follow on the pipe. Both are read from the event loop, the
 * pixels straight into the picture handed out.
 *
 * KWin gives the pictures only to programs whose installed desktop file
 * lists the interface in X-KDE-DBUS-Restricted-Interfaces.
 */
class KWinScreenshot : public QObject
{
    Q_OBJECT

public:
    /// @p method is one of ScreenShot2's Capture methods, @p arguments what
    /// it takes before its options. Always without the pointer and at the
    /// monitors' own resolution.
    KWinScreenshot(const QString &method, const QVariantList &arguments, const QVariantMap &options, QObject *parent = nullptr);
    ~KWinScreenshot() override;

    /// Reads the reply only, not the pixels.
    void setPixelsWanted(bool wanted);
    void start();

    /// Opaque, in device pixels, at the device pixel ratio of its monitors.
    QImage picture() const;
    QImage takePicture();
    /// The reply: width, height, scale, and per method the screen or window.
    QVariantMap results() const;
    QString errorString() const;

    /// The bus name KWin's screenshot interface is registered under.
    static QString serviceName();
    /// Why KWin cannot hand out pictures now, or nothing.
    static QString unavailableReason();

Q_SIGNALS:
    void finished(bool captured);

private:
    void replied(QDBusPendingCallWatcher *call);
    void readPixels();
    void done(const QString &error);
    void closePipe();

    QString method;
    QVariantList arguments;
    QVariantMap options;
    bool pixelsWanted = true;
    int pipe = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QVariantMap reply;
    QImage image;
    // What the pipe still owes, and where it goes.
    qsizetype received = 0;
    qsizetype expected = 0;
    QString error;
    bool finishedOnce = false;
};
