// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

/// The fields of a fuzz input: its text as UTF-8, split at the record
/// separator (0x1e), so that a field may hold line breaks.
inline QStringList inputFields(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)).split(QChar(0x1e));
}
