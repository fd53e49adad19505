// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QDBusAbstractAdaptor>

/**
 * Takes the place of QCoreApplication::quit() on the application object's
 * D-Bus path, which would end the program at once: a quit asked for over
 * the bus goes the way every other quit goes, through the editor's question
 * about an unsaved picture.
 */
class QuitAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qtproject.Qt.QCoreApplication")

public:
    /// @p application is the object exported on the bus.
    explicit QuitAdaptor(QObject *application);

public Q_SLOTS:
    /// Answers at once; the quit itself follows from the event loop.
    void quit();

Q_SIGNALS:
    void quitRequested();
};
