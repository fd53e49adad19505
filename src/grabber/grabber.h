// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPixmap>
#include <QWidget>

/**
 * The full-screen selection overlay.
 *
 * Shown by the tray item's activation, it hides at once and 50 ms later
 * freezes the desktop into a picture that covers the screen, takes mouse and
 * keyboard, and reports the chosen region or that the user left.
 */
class Grabber : public QWidget
{
    Q_OBJECT

public:
    explicit Grabber(QWidget *parent = nullptr);
    ~Grabber() override;

Q_SIGNALS:
    void regionGrabbed(const QPixmap &pixmap, const QPoint &topLeft);
    void quitRequested();

public Q_SLOTS:
    void init();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void resetGrabberState();

    QPixmap desktopPixmap;
    QPixmap grayDesktopPixmap;
    bool initializing = false;
};
