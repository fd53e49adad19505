// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "kwinscript.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

namespace
{
// Runs JavaScript inside KWin and turns the value it reports into a QJsonValue. run() exports an
// Answer on the session bus, writes the source behind a generated answer() function into a
// temporary file, lets KWin load and start it, then processes events until the reply arrives or
// the timeout passes. Runs share one object path, so a run begun while another still waits returns
// undefined.
const QString answerPath = QStringLiteral("/VistrelTestScriptAnswer");
const QString answerInterface = QStringLiteral("org.kde.vistrel.TestScriptAnswer");
constexpr int answerTimeoutMs = 5000;

// The interface name here has to equal answerInterface, which the script's callDBus names.
class Answer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.vistrel.TestScriptAnswer")

public Q_SLOTS:
    void answer(const QString &json)
    {
        text = json;
        answered = true;
    }

public:
    QString text;
    bool answered = false;
};
}

namespace KWinScript
{
QJsonValue run(const QString &source)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    Answer answer;
    if (!bus.registerObject(answerPath, &answer, QDBusConnection::ExportAllSlots)) {
        return QJsonValue::Undefined;
    }
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vistrel-kwin-script-XXXXXX.js"));
    // The unique bus name directs the call to this very process. The wrapping object lets a bare
    // value travel as a JSON document: answer(true) arrives as {"value":true}.
    const QString preamble = QStringLiteral("function answer(value) { callDBus(\"%1\", \"%2\", \"%3\", \"answer\", JSON.stringify({value: value})); }\n")
                                 .arg(bus.baseService(), answerPath, answerInterface);
    // KWin opens the file by its path from another process, so the text must have left the write
    // buffer before loadScript.
    if (!file.open() || file.write((preamble + source).toUtf8()) < 0 || !file.flush()) {
        bus.unregisterObject(answerPath);
        return QJsonValue::Undefined;
    }
    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"));
    const QString name = QFileInfo(file.fileName()).fileName();
    const QDBusReply<int> loaded = scripting.call(QStringLiteral("loadScript"), file.fileName(), name);
    if (loaded.isValid()) {
        scripting.call(QStringLiteral("start"));
        (void)QTest::qWaitFor(
            [&answer] {
                return answer.answered;
            },
            answerTimeoutMs);
    }
    scripting.call(QStringLiteral("unloadScript"), name);
    bus.unregisterObject(answerPath);
    if (!answer.answered) {
        qWarning() << "KWin's script gave no answer" << (loaded.isValid() ? QString() : loaded.error().message());
        return QJsonValue::Undefined;
    }
    return QJsonDocument::fromJson(answer.text.toUtf8()).object().value(QStringLiteral("value"));
}
}

#include "kwinscript.moc"
