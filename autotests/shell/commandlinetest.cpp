// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// What a command line asks for, and the mistakes the starting process reports.

#include "commandline.h"
#include "aboutdata.h"

#include <KLocalizedString>

#include <QCommandLineParser>
#include <QTest>

#include <vector>

// Checks how command lines become capture requests, without taking any picture. Tables of
// arguments go through one helper that sets up a new parser with the program's options and returns
// the request, whose fields or error text are then compared. A further table goes round the parser
// and tests the early search of the raw argument vector for --output. The optional area is
// registered as a metatype so that it can be a table column.
Q_DECLARE_METATYPE(std::optional<CaptureArea>)

class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void mistakes_data();
    void mistakes();
    void fileRoadIsFoundBeforeParsing_data();
    void fileRoadIsFoundBeforeParsing();

private:
    CaptureRequest parse(const QStringList &arguments);
};

// Takes the arguments without the program's name and puts it in front, because the parser skips
// the first entry. A mistake can come from the parser itself, such as an unknown option, or from
// the rules in CommandLine::request(); both end up in the error field, so callers need not tell
// them apart.
CaptureRequest CommandLineTest::parse(const QStringList &arguments)
{
    KAboutData about = vistrelAboutData();
    QCommandLineParser parser;
    CommandLine::setup(parser, about);
    // parse() reports failure to the caller, whereas process() would end the test program on a
    // mistake.
    if (!parser.parse(QStringList{QStringLiteral("vistrel")} + arguments)) {
        CaptureRequest failed;
        failed.error = parser.errorText();
        return failed;
    }
    return CommandLine::request(parser);
}

// The rows here must be accepted without an error. They expect the area, the delay in milliseconds
// and the file name just as it was typed.
void CommandLineTest::requests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<std::optional<CaptureArea>>("area");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("outputFile");

    // A typed empty value, since a table column takes exactly its declared type and std::nullopt
    // has another one. The make_optional calls below serve the same end.
    const std::optional<CaptureArea> none;
    // A start without options is no mistake: it gives a request that asks for no capture.
    QTest::newRow("nothing") << QStringList() << false << none << 0 << QString();
    QTest::newRow("overlay") << QStringList{QStringLiteral("--capture")} << true << none << 0 << QString();
    // Seconds on the command line become milliseconds in the request, 3 giving 3000.
    QTest::newRow("overlay after a delay") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay"), QStringLiteral("3")} << true << none << 3000
                                           << QString();
    QTest::newRow("full screen") << QStringList{QStringLiteral("--fullscreen")} << false << std::make_optional(CaptureArea::FullScreen) << 0 << QString();
    // 0.25 s has to arrive as 250 ms, so a conversion by whole seconds would fail here.
    QTest::newRow("current screen after a fraction of a second") << QStringList{QStringLiteral("--current-screen"), QStringLiteral("--delay=0.25")} << false
                                                                 << std::make_optional(CaptureArea::CurrentScreen) << 250 << QString();
    QTest::newRow("active window with its frame") << QStringList{QStringLiteral("--active-window")} << false
                                                  << std::make_optional(CaptureArea::ActiveWindowFrame) << 0 << QString();
    // --client-only turns the expected area from the frame into the client part. It stands first
    // here to show that the order of the options doesn't matter.
    QTest::newRow("active window without its frame") << QStringList{QStringLiteral("--client-only"), QStringLiteral("--active-window")} << false
                                                     << std::make_optional(CaptureArea::ActiveWindowClient) << 0 << QString();
    QTest::newRow("into a PNG file") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--output"), QStringLiteral("shot.png")} << false
                                     << std::make_optional(CaptureArea::FullScreen) << 0 << QStringLiteral("shot.png");
    // Covers a space in the name, the form with an equals sign, and a suffix in capitals.
    QTest::newRow("into a JPEG file, suffix in capitals") << QStringList{QStringLiteral("--active-window"), QStringLiteral("--output=/tmp/a b.JPEG")} << false
                                                          << std::make_optional(CaptureArea::ActiveWindowFrame) << 0 << QStringLiteral("/tmp/a b.JPEG");
    // The area reads FullScreen for the last region too. What sets the two apart is the lastRegion
    // flag, which requests() checks on its own.
    QTest::newRow("the last region") << QStringList{QStringLiteral("--last-region")} << false << std::make_optional(CaptureArea::FullScreen) << 0 << QString();
    QTest::newRow("the last region into a file") << QStringList{QStringLiteral("--last-region"), QStringLiteral("--output"), QStringLiteral("again.png")}
                                                 << false << std::make_optional(CaptureArea::FullScreen) << 0 << QStringLiteral("again.png");
    // A single dash is kept as the file name for standard output, and a delay of 0 is accepted as
    // the lower end of the range.
    QTest::newRow("onto standard output after a delay")
        << QStringList{QStringLiteral("--current-screen"), QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("--delay"), QStringLiteral("0")}
        << false << std::make_optional(CaptureArea::CurrentScreen) << 0 << QStringLiteral("-");
}

void CommandLineTest::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, interactive);
    QFETCH(std::optional<CaptureArea>, area);
    QFETCH(int, delayMs);
    QFETCH(QString, outputFile);

    const CaptureRequest request = parse(arguments);
    // Compared first, so that a rejected line fails with its reason and not with a puzzling field.
    QCOMPARE(request.error, QString());
    QCOMPARE(request.interactive, interactive);
    QVERIFY(request.area == area);
    QCOMPARE(int(request.delay.count()), delayMs);
    QCOMPARE(request.outputFile, outputFile);
    // Derived from the arguments instead of a column: the flag has to be set exactly when the
    // option was given.
    QCOMPARE(request.lastRegion, arguments.contains(QStringLiteral("--last-region")));
}

// The expected texts are complete messages, so a change of wording in the program has to be
// repeated here.
void CommandLineTest::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("two ways at once") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--active-window")}
                                      << QStringLiteral("Choose only one of --capture, --fullscreen, --current-screen, --active-window and --last-region.");
    // Refused even though the last region alone yields the FullScreen area: what counts is that
    // two ways were given.
    QTest::newRow("the last region and an area") << QStringList{QStringLiteral("--last-region"), QStringLiteral("--fullscreen")}
                                                 << QStringLiteral(
                                                        "Choose only one of --capture, --fullscreen, --current-screen, --active-window and --last-region.");
    QTest::newRow("client area without the active window")
        << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--client-only")} << QStringLiteral("--client-only needs --active-window.");
    QTest::newRow("delay without a capture") << QStringList{QStringLiteral("--delay"), QStringLiteral("2")}
                                             << QStringLiteral("--delay needs --capture, --fullscreen, --current-screen, --active-window or --last-region.");
    QTest::newRow("delay that is no number") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay"), QStringLiteral("soon")}
                                             << QStringLiteral("--delay needs a number of seconds from 0 to 86400, not \"soon\".");
    // A valid number, but below the range, so it gets the same message as a word, with the value
    // quoted.
    QTest::newRow("negative delay") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay=-1")}
                                    << QStringLiteral("--delay needs a number of seconds from 0 to 86400, not \"-1\".");
    // This message comes from QCommandLineParser, not from the program's own rules, as does the
    // one for the unknown option.
    QTest::newRow("delay without its value") << QStringList{QStringLiteral("--capture"), QStringLiteral("--delay")}
                                             << QStringLiteral("Missing value after '--delay'.");
    // The overlay lets the user choose what happens, so a file name is refused there, with the
    // same words as when no area is given.
    QTest::newRow("file for the overlay") << QStringList{QStringLiteral("--capture"), QStringLiteral("--output"), QStringLiteral("a.png")}
                                          << QStringLiteral("--output needs --fullscreen, --current-screen, --active-window or --last-region.");
    QTest::newRow("file without an area") << QStringList{QStringLiteral("--output"), QStringLiteral("a.png")}
                                          << QStringLiteral("--output needs --fullscreen, --current-screen, --active-window or --last-region.");
    // The option is present with an empty value, which has to be told apart from a missing option.
    QTest::newRow("empty file name") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--output=")}
                                     << QStringLiteral("--output needs a file name, or - for standard output.");
    // The suffix is judged while the command line is read, so the mistake is known before anything
    // is captured.
    QTest::newRow("unknown suffix") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--output"), QStringLiteral("shot.bmp")}
                                    << QStringLiteral("Cannot tell the image format of shot.bmp: name the file .png, .jpg or .jpeg.");
    QTest::newRow("no suffix") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--output"), QStringLiteral("shot")}
                               << QStringLiteral("Cannot tell the image format of shot: name the file .png, .jpg or .jpeg.");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fulscreen")} << QStringLiteral("Unknown option 'fulscreen'.");
}

void CommandLineTest::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QCOMPARE(parse(arguments).error, error);
}

// These rows are about the search through the raw arguments, where no parser has yet sorted out
// options, values and Qt's own switches.
void CommandLineTest::fileRoadIsFoundBeforeParsing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asksForFile");

    QTest::newRow("option and value") << QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--output"), QStringLiteral("a.png")} << true;
    QTest::newRow("option with its value") << QStringList{QStringLiteral("--output=a.png"), QStringLiteral("--fullscreen")} << true;
    // An option unknown to the program, together with its value, must not stop the search.
    QTest::newRow("behind Qt's own options") << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--output=-")} << true;
    QTest::newRow("editor road") << QStringList{QStringLiteral("--fullscreen")} << false;
    // A match has to be the whole name, alone or followed by an equals sign; a common beginning is
    // not enough.
    QTest::newRow("look-alike option") << QStringList{QStringLiteral("--outputs"), QStringLiteral("a.png")} << false;
    // After a bare double dash the rest are plain arguments, even if they look like options.
    QTest::newRow("after the end of the options") << QStringList{QStringLiteral("--"), QStringLiteral("--output")} << false;
}

void CommandLineTest::fileRoadIsFoundBeforeParsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, asksForFile);
    // Owns the bytes that the argument vector points into, so it has to live until the call is
    // over.
    std::vector<QByteArray> storage{QByteArrayLiteral("vistrel")};
    for (const QString &argument : arguments) {
        storage.push_back(argument.toLocal8Bit());
    }
    std::vector<char *> argv;
    // Goes by reference because data() on a copy would detach, and the pointer would die with the
    // copy at the end of the round.
    for (QByteArray &argument : storage) {
        argv.push_back(argument.data());
    }
    // The count includes the program's name, as in main(). The vector has no null pointer at its
    // end, so the count is the only limit handed over.
    QCOMPARE(CommandLine::asksForFile(int(argv.size()), argv.data()), asksForFile);
}

int main(int argc, char **argv)
{
    // Set before any text is looked up, so that the messages belong to the program's own
    // translation domain.
    KLocalizedString::setApplicationDomain("vistrel");
    // No window is opened here, so the core application is enough and the test needs no display.
    QCoreApplication app(argc, argv);
    CommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "commandlinetest.moc"
