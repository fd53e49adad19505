// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "filenamepattern.h"

#include "imagefilename.h"

#include <QLocale>

namespace
{
constexpr QChar placeholderSign(u'%');
constexpr QChar counterLetter(u'n');

// The digits of the date and time whatever the user's language.
QString timePart(const QDateTime &when, const QString &format)
{
    return QLocale::c().toString(when, format);
}

// What the letter after a placeholder sign stands for; a null text for a letter that is none.
QString placeholder(QChar letter, int counterWidth, const FileNamePattern::Values &values)
{
    switch (letter.unicode()) {
    case u'Y':
        return timePart(values.when, QStringLiteral("yyyy"));
    case u'y':
        return timePart(values.when, QStringLiteral("yy"));
    case u'm':
        return timePart(values.when, QStringLiteral("MM"));
    case u'd':
        return timePart(values.when, QStringLiteral("dd"));
    case u'H':
        return timePart(values.when, QStringLiteral("hh"));
    case u'M':
        return timePart(values.when, QStringLiteral("mm"));
    case u'S':
        return timePart(values.when, QStringLiteral("ss"));
    case u'n':
        return QString::number(values.counter).rightJustified(counterWidth, QLatin1Char('0'));
    case u't':
        // Not null: a window without a title stands for nothing.
        return values.windowTitle.isNull() ? QStringLiteral("") : values.windowTitle;
    default:
        return QString();
    }
}

// The counter's width of "%3n" at @p sign, 0 without one.
int counterWidthAt(const QString &pattern, int sign)
{
    if (sign + 2 < pattern.size() && pattern.at(sign + 1) >= QLatin1Char('1') && pattern.at(sign + 1) <= QLatin1Char('9')
        && pattern.at(sign + 2) == counterLetter) {
        return pattern.at(sign + 1).digitValue();
    }
    return 0;
}

QString substituted(const QString &pattern, const FileNamePattern::Values &values)
{
    QString name;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != placeholderSign || i + 1 == pattern.size()) {
            name += pattern.at(i);
            continue;
        }
        const int width = counterWidthAt(pattern, i);
        const int letter = width > 0 ? i + 2 : i + 1;
        const QString value = placeholder(pattern.at(letter), width, values);
        if (value.isNull()) {
            // Not a placeholder: the sign stays, and is cleaned with the rest.
            name += pattern.at(i);
            continue;
        }
        name += value;
        i = letter;
    }
    return name;
}
}

namespace FileNamePattern
{
QString defaultPattern()
{
    return QStringLiteral("screen_%Y%m%d-%H%M%S");
}

QString expand(const QString &pattern, const Values &values)
{
    const QString name = ImageFileName::sanitized(substituted(pattern, values));
    return name.isEmpty() ? ImageFileName::sanitized(substituted(defaultPattern(), values)) : name;
}

bool usesCounter(const QString &pattern)
{
    // Exactly where the names of two counts differ.
    const QDateTime when = QDateTime::currentDateTime();
    return substituted(pattern, {when, 1, QString()}) != substituted(pattern, {when, 2, QString()});
}
}
