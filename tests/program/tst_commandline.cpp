// The command line, what it answers without a window, and where the home folder is:
// chosen, and filled for an installed program.
#include "CommandLine.h"
#include "CommandOptions.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vortana;
using namespace vortana::program;

namespace {

// Makes the folders on the way, so a test can name a deep path at once. QVERIFY2 returns from this
// helper alone: the test is marked failed but goes on. The file is closed, and so flushed, when
// the function returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Gives a marker text for a file that cannot be opened, so that a comparison fails with a readable
// reason and an absent file is not mistaken for an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs each private slot as a test, with the slots ending in _data filling the tables. The
// parser gets its surroundings through HomeSources, so the tests set no environment variables, and
// files are made in temporary folders that go away with their QTemporaryDir.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Every option --help offers is in the manual page and the completion, and
    // every option of the table is one the parser takes.
    void manualAndCompletionNameEveryOption()
    {
        // VORTANA_DIST has to be a string literal set by the build, because it is joined to the
        // file name by the compiler.
        const QString manual = QString::fromUtf8(readFile(VORTANA_DIST "/vortana.1"));
        const QString completion =
            QString::fromUtf8(readFile(VORTANA_DIST "/bash-completion/vortana"));
        HomeSources sources;
        const QString help = ParseCommandLine({"vortana", "--help"}, sources).message;
        for (const OptionRow &row : kOptions) {
            // Built from pointer and length, so the name need not end in a null character.
            const QString name = QString::fromUtf8(row.name().data(), qsizetype(row.name().size()));
            // A name of one letter takes one dash and a longer one two: h becomes -h, home becomes
            // --home.
            const QString option =
                (name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + name;
            // The space or comma after the name keeps -h from being found inside --help. The
            // comparison works both ways: an option with help text has to be shown, and one
            // without has to stay out of --help.
            QCOMPARE(help.contains(option + u' ') || help.contains(option + u','),
                     !row.help.empty());
            // An option that --help leaves out need not be documented, so the two checks below
            // pass over it.
            if (row.help.empty())
                continue;
            // The manual page writes a hyphen as \-, so --hide-cursor is looked for as
            // \-\-hide\-cursor.
            QVERIFY2(manual.contains(QString(option).replace(u'-', QLatin1String("\\-"))),
                     qPrintable(option + " is not in the manual page"));
            QVERIFY2(completion.contains(option), qPrintable(option + " is not in the completion"));
        }
    }

    void informationOnlyArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("informationOnly");
        QTest::newRow("no arguments") << QStringList{} << false;
        QTest::newRow("demo with a home") << QStringList{"--demo", "--home", "/tmp/x"} << false;
        QTest::newRow("version") << QStringList{"--version"} << true;
        QTest::newRow("help after other options") << QStringList{"--demo", "-h"} << true;
        // The text after = belongs to --home, so a plain search of the arguments for --version
        // would answer wrongly here.
        QTest::newRow("a home folder named like an option is still a folder")
            << QStringList{"--home=--version"} << false;
    }
    void informationOnlyArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, informationOnly);
        // These arrays own the text that argv points into. The list is complete before the first
        // pointer is taken and is not changed afterwards, so the pointers hold until the call
        // returns.
        QList<QByteArray> bytes{"vortana"};
        for (const QString &a : args)
            bytes << a.toLocal8Bit();
        std::vector<char *> argv;
        // The loop takes references, because data() of a copy would point into a buffer that ends
        // with the round. No null pointer closes argv here, so the count passed along is what
        // bounds it.
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        QCOMPARE(AsksOnlyForInformation(int(argv.size()), argv.data()), informationOnly);
    }

    // The rows walk down the order of choice: the option, VORTANA_HOME, the program's own folder,
    // XDG_DATA_HOME and at last ~/.local/share. Where a row has several sources filled in, the
    // expected origin shows which one wins.
    void homeChoice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("vortanaHome");
        QTest::addColumn<bool>("programFolderHoldsHome");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected"); // "<bin>" is the program's folder
        QTest::addColumn<int>("origin");
        // The enum values travel as int, so no metatype has to be declared for them.
        const auto option = int(HomeOrigin::Option);
        const auto environment = int(HomeOrigin::Environment);
        const auto program = int(HomeOrigin::ProgramFolder);
        const auto perUser = int(HomeOrigin::PerUser);
        QTest::newRow("--home wins over everything")
            << QStringList{"--home", "/srv/car"} << "/env/home" << true << "/data"
            << "/srv/car" << option;
        QTest::newRow("--home=DIR") << QStringList{"--home=/srv/car"} << "" << false << ""
                                    << "/srv/car" << option;
        QTest::newRow("VORTANA_HOME wins over the program's folder")
            << QStringList{} << "/env/home" << true << "/data"
            << "/env/home" << environment;
        QTest::newRow("a build tree keeps its home beside the program")
            << QStringList{} << "" << true << "/data"
            << "<bin>" << program;
        QTest::newRow("an installed program lives in XDG_DATA_HOME")
            << QStringList{} << "" << false << "/data"
            << "/data/vortana" << perUser;
        QTest::newRow("XDG_DATA_HOME unset: ~/.local/share")
            << QStringList{} << "" << false << ""
            << "/home/driver/.local/share/vortana" << perUser;
        // The value data is not an absolute path. Taken as it stands, it would put the home below
        // whatever folder the program was started from.
        QTest::newRow("a relative XDG_DATA_HOME counts as unset")
            << QStringList{} << "" << false << "data"
            << "/home/driver/.local/share/vortana" << perUser;
    }
    void homeChoice()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, vortanaHome);
        QFETCH(bool, programFolderHoldsHome);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        QFETCH(int, origin);

        QTemporaryDir bin;
        // Local.Ini beside the program is what marks its folder as a home; without it the choice
        // falls through to the per-user folder.
        if (programFolderHoldsHome)
            writeFile(QDir(bin.path()).filePath("Local.Ini"), "[Skins]\r\n");
        HomeSources sources;
        sources.vortanaHome = vortanaHome;
        sources.executableDir = bin.path();
        sources.defaultHome = "/usr/share/vortana";
        sources.xdgDataHome = xdgDataHome;
        sources.userHome = "/home/driver";

        const CommandLine line = ParseCommandLine(QStringList{"vortana"} + args, sources);
        QCOMPARE(int(line.action), int(CommandLine::Action::Run));
        // The temporary folder gets its name when the test runs, so the table can hold only a mark
        // for it.
        expected.replace("<bin>", bin.path());
        QCOMPARE(line.home, expected);
        QCOMPARE(int(line.homeOrigin), origin);
        // The default home is passed on unchanged whichever source won, because it is where a new
        // home is filled from and not a candidate itself.
        QCOMPARE(line.defaultHome, QString("/usr/share/vortana"));
    }

    // A row gives the arguments, the action expected and a piece of the message. A piece is enough
    // to pin down which mistake was found without tying the test to the full wording.
    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("says"); // a piece of the message
        const auto run = int(CommandLine::Action::Run);
        const auto help = int(CommandLine::Action::Help);
        const auto version = int(CommandLine::Action::Version);
        const auto usage = int(CommandLine::Action::UsageError);
        // The message names the option without its dashes, while a stray argument in the next row
        // is quoted as it was typed.
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << usage << "'bogus'";
        QTest::newRow("a stray argument") << QStringList{"car"} << usage << "'car'";
        QTest::newRow("--home without a folder") << QStringList{"--home"} << usage << "home";
        QTest::newRow("--home with an empty folder")
            << QStringList{"--home", ""} << usage << "--home needs a folder";
        QTest::newRow("help names the per-user home")
            << QStringList{"--help"} << help << "~/.local/share/vortana";
        QTest::newRow("help names the installed default home")
            << QStringList{"-h"} << help << "/usr/share/vortana";
        // --help wins over the unknown option before it, so a user who mistyped still gets the
        // list of options.
        QTest::newRow("help answers beside a mistake")
            << QStringList{"--bogus", "--help"} << help << "--demo";
        QTest::newRow("help offers the full screen")
            << QStringList{"--help"} << help << "--fullscreen";
        QTest::newRow("help offers a hidden cursor")
            << QStringList{"--help"} << help << "--hide-cursor";
        QTest::newRow("help tells the stable device names")
            << QStringList{"--help"} << help << "/dev/serial/by-id/";
        // The 1.2.3 is the version that arguments() passes to the parser, not that of the program
        // under test.
        QTest::newRow("version") << QStringList{"--version"} << version << "vortana 1.2.3\n";
        QTest::newRow("the version names the licence")
            << QStringList{"--version"} << version << "License GPL-3.0-or-later";
        // The parser has to know that -platform takes a value; otherwise offscreen would be
        // refused as a stray argument, like car above.
        QTest::newRow("Qt's -platform and its value are Qt's")
            << QStringList{"-platform", "offscreen", "--demo"} << run << "";
        QTest::newRow("Qt's options with = or two dashes")
            << QStringList{"--platform=linuxfb", "-reverse", "-style", "Fusion"} << run << "";
        // After -- the text --demo is an ordinary argument, and since the program takes none, it
        // is a usage error.
        QTest::newRow("after -- nothing is an option")
            << QStringList{"--", "--demo"} << usage << "'--demo'";
        // -o needs a run that writes a file. On its own it is refused, not ignored, so the user
        // learns that nothing would be written.
        QTest::newRow("-o without --report")
            << QStringList{"-o", "drive.html"} << usage << "give --report LOG";
        QTest::newRow("--report without a log") << QStringList{"--report"} << usage << "report";
        // Report, replay, export, calibration, codes and diagnosis are each a run of their own;
        // the pairs tried in this table are refused with the same advice.
        QTest::newRow("a report and a diagnosis at once")
            << QStringList{"--report", "a.csv", "--diagnose"} << usage << "give one";
        QTest::newRow("a report and a replay at once")
            << QStringList{"--report", "a.csv", "--replay", "b.txt"} << usage << "give one";
        QTest::newRow("--export without --format")
            << QStringList{"--export", "a.csv"} << usage << "--format msl";
        QTest::newRow("--export in a format it has not")
            << QStringList{"--export", "a.csv", "--format", "xls"} << usage << "--format msl";
        QTest::newRow("--format without --export")
            << QStringList{"--format", "msl"} << usage << "give --export LOG";
        QTest::newRow("an export and a report at once")
            << QStringList{"--export", "a.csv", "--format", "csv", "--report", "a.csv"} << usage
            << "give one";
        QTest::newRow("--calibrate-speed without a log")
            << QStringList{"--calibrate-speed"} << usage << "calibrate-speed";
        QTest::newRow("a calibration and a diagnosis at once")
            << QStringList{"--calibrate-speed", "a.csv", "--diagnose"} << usage << "give one";
        QTest::newRow("help offers the export") << QStringList{"--help"} << help << "--export";
        QTest::newRow("help offers the calibration")
            << QStringList{"--help"} << help << "--calibrate-speed";
        QTest::newRow("help offers the report") << QStringList{"--help"} << help << "--report";
        QTest::newRow("help offers the replay") << QStringList{"--help"} << help << "--replay";
        QTest::newRow("help offers the fault codes") << QStringList{"--help"} << help << "--codes";
        QTest::newRow("--codes and --diagnose at once")
            << QStringList{"--codes", "--diagnose"} << usage << "give one";
        // The chain goes step by step: --clear needs --codes, and --yes needs --clear. Each
        // message names the option that is lacking.
        QTest::newRow("--clear without --codes") << QStringList{"--clear"} << usage << "--codes";
        QTest::newRow("--yes without --clear")
            << QStringList{"--codes", "--yes"} << usage << "--clear";
        QTest::newRow("--json without --diagnose")
            << QStringList{"--json"} << usage << "--json goes with --diagnose or --codes";
        // Three options are out of place, and the message names --seconds because it was typed
        // first, so the order of the arguments counts here.
        QTest::newRow("the doctor's options without --diagnose, the first one named")
            << QStringList{"--seconds", "5", "--json", "--com", "2"} << usage
            << "--seconds goes with --diagnose;";
        QTest::newRow("--com without --diagnose")
            << QStringList{"--com", "2", "--demo"} << usage << "--com goes with --diagnose";
        // --codes shares --json and --com with --diagnose but not --seconds, so this row is
        // refused while codesOptionsAreSeen() passes the other two.
        QTest::newRow("--seconds is the doctor's alone")
            << QStringList{"--codes", "--seconds", "5"} << usage
            << "--seconds goes with --diagnose;";
        // Unlike --com and --seconds, these two are taken with no --diagnose or --codes beside
        // them, so the run goes ahead.
        QTest::newRow("--port and --record serve the screens too")
            << QStringList{"--port", "/dev/ttyUSB0", "--record", "x.txt"} << run << "";
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, says);
        HomeSources sources;
        sources.defaultHome = "/usr/share/vortana";
        // The third argument is the version text; the row for --version expects to find it in the
        // message.
        const CommandLine line =
            ParseCommandLine(QStringList{"vortana"} + args, sources, QStringLiteral("1.2.3"));
        QCOMPARE(int(line.action), action);
        QVERIFY2(line.message.contains(says), qPrintable(line.message));
        // A usage error also has to point the user to --help, whatever the mistake was.
        if (action == int(CommandLine::Action::UsageError))
            QVERIFY2(line.message.contains("vortana --help"), qPrintable(line.message));
        // One line break means one line of text: three misplaced options must not yield three
        // complaints.
        if (says.contains("goes with --diagnose"))
            QCOMPARE(line.message.count(u'\n'), 1);
    }

    void codesOptionsAreSeen()
    {
        const CommandLine line = ParseCommandLine(
            {"vortana", "--codes", "--clear", "--yes", "--com", "2", "--json"}, {});
        QCOMPARE(int(line.action), int(CommandLine::Action::Run));
        // --codes fills the doctor's options but leaves diagnose false, so code that starts a run
        // has to look at both.
        QVERIFY(line.doctor.codes && line.doctor.clear && line.doctor.yes && line.doctor.json &&
                !line.diagnose);
        QCOMPARE(line.doctor.comPort, 2);
        // Without arguments the three flags are off; clear and yes matter most, as a stray true
        // would lead towards erasing codes.
        const CommandLine plain = ParseCommandLine({"vortana"}, {});
        QVERIFY(!plain.doctor.codes && !plain.doctor.clear && !plain.doctor.yes);
    }

    void demoIsSeen()
    {
        // offscreen must be used up as the value of -platform, so that --demo behind it is still
        // read as an option.
        QVERIFY(ParseCommandLine({"vortana", "-platform", "offscreen", "--demo"}, {}).demo);
        QVERIFY(!ParseCommandLine({"vortana"}, {}).demo);
    }

    void kioskOptionsAreSeen()
    {
        const CommandLine kiosk =
            ParseCommandLine({"vortana", "--auto-connect", "--fullscreen", "--hide-cursor",
                              "--port", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"},
                             {});
        QCOMPARE(int(kiosk.action), int(CommandLine::Action::Run));
        QVERIFY(kiosk.autoConnect && kiosk.fullscreen && kiosk.hideCursor);
        // The device name is kept letter for letter, although its many dashes could look like
        // options.
        QCOMPARE(kiosk.port,
                 QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
        // The plain command line shows that the flags seen above come from the arguments and not
        // from defaults.
        const CommandLine plain = ParseCommandLine({"vortana"}, {});
        QVERIFY(!plain.autoConnect && !plain.fullscreen && !plain.hideCursor);
        QVERIFY(plain.port.isEmpty());
    }

    // Every file written on the user's word passes one guard: --record (for the
    // screens, the doctor and beside a replay) and the report's -o alike.
    void outputTargets_data()
    {
        QTest::addColumn<QString>("target");  // below HOME, the home of the run, or OUT beside it
        QTest::addColumn<QString>("refused"); // a piece of the message; empty: taken
        const QString own = QStringLiteral("a file the program keeps in its home");
        const QString input = QStringLiteral("is the file this run reads");
        // Of the files in the home, outputTargets() creates just Local.Ini. The rows below it are
        // refused by their place and name, before such a file exists.
        QTest::newRow("Local.Ini") << "HOME/Local.Ini" << own;
        // The refusal ignores case, so local.ini counts as the program's Local.Ini even where the
        // file system tells the two apart.
        QTest::newRow("Local.Ini in other letters") << "HOME/local.ini" << own;
        QTest::newRow("the error log") << "HOME/ErrorLog.Txt" << own;
        QTest::newRow("the fault code meanings") << "HOME/FaultCodes.ini" << own;
        QTest::newRow("a drive log") << "HOME/Logs/2026-12-31_09-50-12.csv" << own;
        QTest::newRow("a skin's layout file") << "HOME/Skins/Blue/500x300/Blue.Ini" << own;
        QTest::newRow("a colour picture") << "HOME/Bitmaps/ColorPicker.Jpg" << own;
        // The link is followed far enough to see that it leads to Local.Ini, and that reason is
        // given instead of the general one for links.
        QTest::newRow("a link to Local.Ini") << "OUT/settings-link" << own;
        QTest::newRow("a link to a file elsewhere") << "OUT/drive-link"
                                                    << "is a symbolic link";
        // Nothing exists at the link's far end, so a test for an existing file would take the name
        // as free.
        QTest::newRow("a dangling link") << "OUT/nowhere-link"
                                         << "is a symbolic link";
        QTest::newRow("the input") << "OUT/input.csv" << input;
        QTest::newRow("the input by another name") << "OUT/../out/input.csv" << input;
        // A hard link has a path of its own that leads nowhere else, so comparing paths cannot
        // find it; the two names have to be recognised as the same file.
        QTest::newRow("a hard link to the input") << "OUT/input-again.csv" << input;
        // Holds neither HOME nor OUT, so the replacement in outputTargets() leaves this path as it
        // is.
        QTest::newRow("a device") << "/dev/null"
                                  << "is not a regular file";
        QTest::newRow("a pipe") << "OUT/pipe"
                                << "is not a regular file";
        QTest::newRow("a folder") << "OUT"
                                  << "is not a regular file";
        // The home is not closed as a whole: a name the program does not use itself may be written
        // there.
        QTest::newRow("a file of its own in the home") << "HOME/drive.txt"
                                                       << "";
        QTest::newRow("an earlier file, replaced") << "OUT/drive.txt"
                                                   << "";
    }
    void outputTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        const QString out = dir.filePath("out");
        const QString input = out + "/input.csv";
        writeFile(home + "/Local.Ini", "[Skins]\nUseSkins=True\n");
        writeFile(out + "/drive.txt", "# an earlier drive\n");
        writeFile(input, "seconds,SPEED [KPH]\n0,10\n");
        // QFile::link() makes a symbolic link here, while ::link() further down is the system call
        // for a hard link. The table needs both kinds.
        QVERIFY(QFile::link(home + "/Local.Ini", out + "/settings-link"));
        QVERIFY(QFile::link(out + "/drive.txt", out + "/drive-link"));
        // gone.txt is not created at any point, which leaves this link dangling.
        QVERIFY(QFile::link(out + "/gone.txt", out + "/nowhere-link"));
        QCOMPARE(::link(QFile::encodeName(input).constData(),
                        QFile::encodeName(out + "/input-again.csv").constData()),
                 0);
        // Opening a pipe for writing can block until somebody reads from it, so the guard has to
        // refuse it by its type and not by trying it.
        QCOMPARE(::mkfifo(QFile::encodeName(out + "/pipe").constData(), 0600), 0);
        target.replace("HOME", home).replace("OUT", out);
        // Four ways to name an output: --record beside a replay, -o for a report, -o for an export
        // and --record for a diagnosis. Each target goes through all four, so a way that skipped
        // the guard would show.
        for (const QStringList &args :
             {QStringList{"vortana", "--home", home, "--replay", input, "--record", target},
              QStringList{"vortana", "--home", home, "--report", input, "-o", target},
              QStringList{"vortana", "--home", home, "--export", input, "--format", "msl", "-o",
                          target},
              QStringList{"vortana", "--diagnose", "--home", home, "--record", target}}) {
            const CommandLine line = ParseCommandLine(args, {});
            const bool readsInput = !args.contains("--diagnose");
            // The diagnosis reads no log, so for it input.csv is an ordinary file and the rows
            // about the input are expected to pass. The word reads picks out those rows, as no
            // other refusal text in the table holds it.
            if (refused.isEmpty() || (!readsInput && refused.contains("reads"))) {
                QCOMPARE(int(line.action), int(CommandLine::Action::Run));
                // Each kind of run keeps its output path in a field of its own, and the path is
                // absolute whatever was typed.
                QCOMPARE(args.contains("--export") ? line.exportOutput
                         : args.contains("-o")     ? line.reportOutput
                                                   : line.record,
                         QFileInfo(target).absoluteFilePath());
            } else {
                QCOMPARE(int(line.action), int(CommandLine::Action::UsageError));
                QVERIFY2(line.message.contains(refused) &&
                             line.message.contains(QFileInfo(target).absoluteFilePath()),
                         qPrintable(line.message));
                QCOMPARE(line.message.count(u'\n'), 1);
            }
        }
        // Parsing decides but writes nothing: after the four runs the settings and the input still
        // hold their first contents.
        QCOMPARE(readFile(home + "/Local.Ini"), QByteArray("[Skins]\nUseSkins=True\n"));
        QCOMPARE(readFile(input), QByteArray("seconds,SPEED [KPH]\n0,10\n"));
    }

    void reportAndReplayFilesAreAbsolute()
    {
        // Relative paths are resolved against the current folder while parsing, so a later change
        // of folder cannot send the output elsewhere.
        const CommandLine report =
            ParseCommandLine({"vortana", "--report", "Logs/drive.csv", "-o", "out.html"}, {});
        QCOMPARE(int(report.action), int(CommandLine::Action::Run));
        QCOMPARE(report.report, QDir::current().absoluteFilePath("Logs/drive.csv"));
        QCOMPARE(report.reportOutput, QDir::current().absoluteFilePath("out.html"));
        const CommandLine replay = ParseCommandLine({"vortana", "--replay", "drive.txt"}, {});
        QCOMPARE(replay.replay, QDir::current().absoluteFilePath("drive.txt"));
        QVERIFY(replay.report.isEmpty());
        const CommandLine exported = ParseCommandLine(
            {"vortana", "--export", "Logs/drive.csv", "--format", "csv", "-o", "out.csv"}, {});
        QCOMPARE(exported.exportLog, QDir::current().absoluteFilePath("Logs/drive.csv"));
        QCOMPARE(exported.exportFormat, QStringLiteral("csv"));
        QCOMPARE(exported.exportOutput, QDir::current().absoluteFilePath("out.csv"));
        // -o serves both the report and the export; with --export it must fill exportOutput alone,
        // or a report could seem to be asked for.
        QVERIFY(exported.reportOutput.isEmpty());
        const CommandLine calibration =
            ParseCommandLine({"vortana", "--calibrate-speed", "Logs/drive.csv"}, {});
        QCOMPARE(calibration.calibrateSpeed, QDir::current().absoluteFilePath("Logs/drive.csv"));
    }

    void seedingNeverReplacesTheUsersFiles()
    {
        QTemporaryDir defaults;
        QTemporaryDir user;
        const QDir from(defaults.path());
        const QDir to(user.path());
        // The defaults differ from the user's Local.Ini in the scheme, Night against Day, so the
        // check below can tell which of the two files was kept.
        writeFile(from.filePath("Local.Ini"), "[Skins]\r\nSkinScheme=Night\r\n");
        writeFile(from.filePath("Skins/Night/500x300/Night.Ini"), "[Colors]\r\n");
        writeFile(from.filePath("Bitmaps/ColorPicker.Jpg"), "picture");
        // An installed default home is read-only.
        QFile::setPermissions(from.filePath("Skins/Night/500x300/Night.Ini"),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        writeFile(to.filePath("Local.Ini"), "[Skins]\r\nSkinScheme=Day\r\n");

        QString error;
        // The first seeding, into a home that already has its settings: Local.Ini stays, and the
        // skin and the picture are added.
        QVERIFY2(SeedHome(defaults.path(), user.path(), &error), qPrintable(error));
        QCOMPARE(readFile(to.filePath("Local.Ini")), QByteArray("[Skins]\r\nSkinScheme=Day\r\n"));
        QCOMPARE(readFile(to.filePath("Bitmaps/ColorPicker.Jpg")), QByteArray("picture"));
        // A plain copy would carry over the read-only mode, and the user's colours could then not
        // be saved.
        QVERIFY(QFileInfo(to.filePath("Skins/Night/500x300/Night.Ini")).isWritable());

        // The user's colours saved into the copy survive the next start.
        writeFile(to.filePath("Skins/Night/500x300/Night.Ini"), "[Colors]\r\nTitle=255\r\n");
        // The second seeding meets both cases at once: a changed file that has to stay and a
        // deleted one that has to come back. Files are thus judged one by one, not by whether the
        // home exists.
        QFile::remove(to.filePath("Bitmaps/ColorPicker.Jpg"));
        QVERIFY2(SeedHome(defaults.path(), user.path(), &error), qPrintable(error));
        QCOMPARE(readFile(to.filePath("Skins/Night/500x300/Night.Ini")),
                 QByteArray("[Colors]\r\nTitle=255\r\n"));
        QCOMPARE(readFile(to.filePath("Bitmaps/ColorPicker.Jpg")), QByteArray("picture"));
        QVERIFY(HoldsHome(user.path()));
    }

    void seedingIntoAFileFails()
    {
        QTemporaryDir defaults;
        QTemporaryDir user;
        writeFile(QDir(defaults.path()).filePath("Local.Ini"), "[Skins]\r\n");
        // A regular file stands where the home folder should be, so no folder can be made there.
        // SeedHome() has to return false and name that path in its message.
        const QString blocked = QDir(user.path()).filePath("vortana");
        writeFile(blocked, "not a folder");
        QString error;
        QVERIFY(!SeedHome(defaults.path(), blocked, &error));
        QVERIFY2(error.contains(blocked), qPrintable(error));
    }
};

// Needs no display, as the parser and the seeding work without a window.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
