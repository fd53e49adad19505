// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressDialog;
class QWidget;
class TextRecognitionJob;

/**
 * The progress of a text recognition that takes longer than half a second,
 * in a dialog whose Cancel button cancels it. The dialog goes when the
 * recognition finishes; a quick one shows none.
 */
class TextRecognitionProgress : public QObject
{
    Q_OBJECT

public:
    static constexpr int showDelayMs = 500;

    /// Follows @p job, whose child it becomes; the dialog belongs to @p window, or stands alone without one.
    TextRecognitionProgress(TextRecognitionJob *job, QWidget *window);
    ~TextRecognitionProgress() override;

private:
    void show();

    TextRecognitionJob *job;
    QPointer<QWidget> window;
    QPointer<QProgressDialog> dialog;
    QTimer showTimer;
    int percent = 0;
};
