// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "openimagedialog.h"

#include <KLocalizedString>
#include <KWindowSystem>
#include <KX11Extras>

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QWindow>

namespace
{
QString imageFilter()
{
    QMimeDatabase mimeDatabase;
    QStringList patterns;
    const auto mimeTypes = QImageReader::supportedMimeTypes();
    for (const QByteArray &name : mimeTypes) {
        const QStringList globs = mimeDatabase.mimeTypeForName(QString::fromLatin1(name)).globPatterns();
        for (const QString &glob : globs) {
            if (!patterns.contains(glob)) {
                patterns << glob;
            }
        }
    }
    return i18n("Images (%1)", patterns.join(QLatin1Char(' '))) + QLatin1String(";;") + i18n("All Files (*)");
}
}

QString OpenImageDialog::ask()
{
    QFileDialog shown(nullptr, QString(), QDir::homePath(), imageFilter());
    shown.setAcceptMode(QFileDialog::AcceptOpen);
    shown.setFileMode(QFileDialog::ExistingFile);
    dialog = &shown;
    const bool chosen = shown.exec() == QDialog::Accepted;
    return chosen ? shown.selectedFiles().value(0) : QString();
}

bool OpenImageDialog::isShown() const
{
    return dialog;
}

void OpenImageDialog::raise()
{
    // The modal window in front: the dialog, the platform's own dialog shown
    // for it, or a question that the dialog waits for.
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal) {
        return;
    }
    // Asked for by the user through another program, with no time of the
    // user's own input that a window manager (KWin) would let an activation
    // of ours through with: it would keep the other program's window in front.
    if (KWindowSystem::isPlatformX11()) {
        KX11Extras::forceActiveWindow(modal->winId());
    } else {
        modal->raise();
        modal->requestActivate();
    }
}
