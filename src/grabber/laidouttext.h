// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

/**
 * A text laid out once, to be measured and drawn any number of times.
 *
 * Measures what QFontMetrics::boundingRect(QRect(), Qt::AlignLeft, text)
 * does and draws what QPainter::drawText(rect, alignment, text) draws, for
 * the alignments the overlay's boxes use (left or centred across, top or
 * centred down; no wrapping, tabs or mnemonics). Each of those lays the text
 * out anew, which on a drag costs more than drawing it. Where the painter
 * differs from what the text was laid out for, it draws through drawText().
 */
class LaidOutText
{
public:
    LaidOutText();
    LaidOutText(const QString &text, const QFont &font);
    ~LaidOutText();

    const QString &text() const
    {
        return original;
    }
    QSize size() const;
    void draw(QPainter *painter, const QRect &rect, Qt::Alignment alignment) const;

private:
    bool drawsAsLaidOut(const QPainter *painter, Qt::Alignment alignment) const;

    QString original;
    QFont font;
    std::shared_ptr<QTextLayout> layout;
    QSize measured;
    // The resolution the text was laid out at.
    QPoint dpi;
};
