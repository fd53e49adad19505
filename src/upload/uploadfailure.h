// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>

class QUrl;

/// What made an upload fail, told in the user's words.
namespace UploadFailure
{
enum class Kind {
    /// The server refused the login, or asked for a password that was not given.
    Login,
    /// The server refused the file before any of it was sent.
    WriteRefused,
    /// The folder of the file is not on the server (found out after a WriteRefused).
    MissingFolder,
    NoConnection,
    /// The server took the connection but never greeted.
    NoAnswer,
    /// The connection went during the transfer.
    ConnectionLost,
    /// The transfer's worker ended before it got anywhere.
    WorkerDied,
    Other,
};

/// The server's and the worker's own words in the @p errorText of a transfer
/// to @p destination, without the names of files the user never chose.
QString serverWords(const QString &errorText, const QUrl &destination);

/// The kind of a transfer's @p error with the server's @p words; @p dataRequested when the worker asked for the file's data.
Kind classify(int error, const QString &words, bool dataRequested);

/// The sentence the user reads for a transfer to @p destination.
QString message(Kind kind, const QUrl &destination, const QString &errorString);

/// What is shown below the sentence: the server's @p words, where the sentence does not already say all.
QString details(Kind kind, const QString &words);

/// Nothing of the file can have reached the server.
bool leftNothing(Kind kind);
}
