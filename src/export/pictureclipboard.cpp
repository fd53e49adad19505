// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "pictureclipboard.h"

#include "editornotification.h"
#include "picturemimedata.h"

#include <KLocalizedString>

#include <QClipboard>
#include <QGuiApplication>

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
    // The clipboard owns the data.
    QGuiApplication::clipboard()->setMimeData(new PictureMimeData(picture));
    confirm(i18n("The picture is on the clipboard."));
}

void copyText(const QString &text, const QString &confirmation)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    confirm(confirmation);
}
}
