// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "clipboard.h"

#include <KSystemClipboard>

#include <QClipboard>
#include <QMimeData>

namespace Clipboard
{
// Wraps text in a new QMimeData and passes content of either kind to the system clipboard, not the
// mouse selection, giving up ownership of the data.
void setText(const QString &text)
{
    auto data = new QMimeData;
    data->setText(text);
    setMimeData(data);
}

void setMimeData(QMimeData *data)
{
    KSystemClipboard::instance()->setMimeData(data, QClipboard::Clipboard);
}
}
