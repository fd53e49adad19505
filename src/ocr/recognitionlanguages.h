// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringList>

/**
 * The languages text recognition can read: those whose data file of the
 * engine is installed, named by the engine's codes ("eng", "deu",
 * "chi_sim"), and the choice among them.
 *
 * Debian packages each language's file as "tesseract-ocr-" and the code.
 */
namespace RecognitionLanguages
{
/// The folder of the engine's data files: $TESSDATA_PREFIX when set, else the engine's own.
QString dataFolder();

/// The languages with a data file in @p folder, sorted; the files of script
/// and orientation detection ("osd") and of equations ("equ") are no language.
QStringList installed(const QString &folder = dataFolder());

/// The engine's codes for the desktop's languages, the preferred first.
QStringList desktopLanguages();

/// The engine's code of a locale name ("de_DE", "pt-BR", "zh_TW", "sr@latin");
/// empty when the engine has no data for that language.
QString codeForLocale(const QString &name);

/// What to read with for the setting @p setting (a code, or empty for the
/// desktop's languages): that language where it is installed; otherwise the
/// installed desktop languages, then English where installed; when neither
/// is, the first installed language. Empty when nothing is installed.
QStringList chosen(const QString &setting, const QStringList &installed, const QStringList &desktop);

/// The Debian package holding a language's data: "tesseract-ocr-chi-sim".
QString package(const QString &code);

/// The package to install when no language is: that of the desktop's first
/// language the engine knows, else English's.
QString suggestedPackage(const QStringList &desktop);

/// The locale name of a language ("de", "zh_TW", "sr@latin"), for its name
/// in the user's language; empty for a code without one ("frk", "enm").
QString localeName(const QString &code);
}
