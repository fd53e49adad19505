// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

/**
 * Pictures of known text, drawn as the screen shows text: antialiased, in a
 * font the project's scripts install, line by line.
 */
namespace TextPicture
{
struct Style {
    QString family;
    int pixelSize = 13;
    QColor text = QColor(35, 38, 41);
    QColor background = QColor(239, 240, 241);
};

/// An icon of the Breeze theme drawn before or after the text of a line.
struct LineIcons {
    int line = 0;
    QString before;
    QString after;
};

/// Light text on a dark background, as terminals and dark colour schemes show it.
Style dark(const QString &family, int pixelSize);
Style light(const QString &family, int pixelSize);

/// @p text line by line, an empty line leaving a line's height, with a
/// margin of a line around it; icons 22 pixels high where asked for.
QImage render(const QString &text, const Style &style, const QList<LineIcons> &icons = {});

/// Whether the font family is installed, rather than a fallback for it.
bool hasFamily(const QString &family);

/// The text with each line's whitespace made single spaces and trimmed,
/// empty lines one at most in a row and none at the ends.
QString normalised(const QString &text);
}

Q_DECLARE_METATYPE(TextPicture::Style)
Q_DECLARE_METATYPE(QList<TextPicture::LineIcons>)
