// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/// The fields of a fuzz input: its text as UTF-8, split at the record
/// separator (0x1e), so that a field may hold line breaks.
class InputFields
{
public:
    InputFields(const uint8_t *data, size_t size)
        : fields(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)).split(QChar(0x1e)))
    {
    }

    const QStringList &all() const
    {
        return fields;
    }

    int count() const
    {
        return int(fields.size());
    }

    /// The field, or a null text beyond the last one.
    QString at(int index) const
    {
        return index < fields.size() ? fields.at(index) : QString();
    }

    /// Ends the run: @p result, made from these fields, breaks @p property.
    [[noreturn]] void fail(const char *property, const QString &result) const
    {
        std::fprintf(stderr, "%s: %s\nfrom: %s\n", property, qPrintable(result), qPrintable(fields.join(QStringLiteral(" | "))));
        std::abort();
    }

private:
    QStringList fields;
};
