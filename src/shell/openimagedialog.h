// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;

/**
 * The tray menu's Open dialog: an image file of a format the program reads,
 * or any file, from the home folder on.
 */
class OpenImageDialog
{
public:
    /// The file chosen, empty after a cancel; runs until the dialog is answered.
    QString ask();
    /// Whether ask() runs.
    bool isShown() const;
    /// Brings the dialog, or the question it waits for, to the front.
    void raise();

private:
    QPointer<QFileDialog> dialog;
};
