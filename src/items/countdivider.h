// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QtGlobal>

/**
 * Division by the pixel count of a block as a multiplication: floor(n / count)
 * is (n * factor) >> 32 for every n below 2^32 / count, which holds for the
 * sums of a block of up to 4095 pixels (n < 256 * count).
 */
class CountDivider
{
public:
    quint32 divide(quint32 n, quint32 count)
    {
        if (count >= 4096) {
            return n / count;
        }
        if (count != divisor) {
            divisor = count;
            factor = ((quint64(1) << 32) + count - 1) / count;
        }
        return quint32((n * factor) >> 32);
    }

    // The rounded mean of count values adding up to n.
    quint32 mean(quint32 n, quint32 count)
    {
        return divide(n + count / 2, count);
    }

private:
    quint32 divisor = 0;
    quint64 factor = 0;
};
