// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureclipboard.h"

#include "clipboard.h"
#include "editornotification.h"
#include "picturemimedata.h"

#include <KLocalizedString>

namespace
{
void confirm(const QString &text)
{
    EditorNotification::make(QStringLiteral("copied"), text.toHtmlEscaped(), KNotification::CloseOnTimeout)->sendEvent();
}
}

namespace PictureClipboard
{
void copy(const QImage &picture)
{
    // The clipboard owns the data: the picture stays after its window closes.
    Clipboard::setMimeData(new PictureMimeData(picture));
    confirm(i18n("The picture is on the clipboard."));
}

void copyText(const QString &text, const QString &confirmation)
{
    Clipboard::setText(text);
    confirm(confirmation);
}
}
