// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "quitadaptor.h"

QuitAdaptor::QuitAdaptor(QObject *application)
    : QDBusAbstractAdaptor(application)
{
}

void QuitAdaptor::quit()
{
    Q_EMIT quitRequested();
}
