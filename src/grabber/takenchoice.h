// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

/// What the user asked the overlay to do with the choice: its key.
enum class ChoiceAction {
    /// Enter: open it in the editor.
    Edit,
    /// Ctrl+C: put it on the clipboard.
    Copy,
    /// Ctrl+S: save it without the editor.
    Save,
    /// Ctrl+P: pin it to the screen.
    Pin,
};

/// A choice of the overlay, confirmed with one of its keys.
struct TakenChoice {
    /// The chosen pixels, cut to size.
    QPixmap picture;
    /// Where they lay on the screen, in the overlay's coordinates.
    QPoint topLeft;
    /// Where they lay in device pixels of the desktop picture.
    QRect pixels;
    /// The picked window's title; empty for a rectangle.
    QString windowTitle;
    ChoiceAction action = ChoiceAction::Edit;
};
Q_DECLARE_METATYPE(TakenChoice)
