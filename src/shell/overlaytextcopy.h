// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QObject>

class QImage;
class TextRecognitionResult;

/**
 * The text of a part of the screen chosen in the overlay, copied: recognized
 * off the user-interface thread, put on the clipboard as plain text, and told
 * in a notification with its first line, or that there was no text, or
 * which package the recognition needs.
 */
class OverlayTextCopy : public QObject
{
    Q_OBJECT

public:
    /// Notifications show this many characters of the first line at most.
    static constexpr int shownLineLength = 80;

    explicit OverlayTextCopy(QObject *parent = nullptr);

    /// Recognizes the text of @p picture in the language of the settings.
    void copyText(const QImage &picture);

Q_SIGNALS:
    /// The recognition of a picture is over, whatever it found.
    void finished(const TextRecognitionResult &result);

private:
    void tell(const TextRecognitionResult &result);
};
