// The program as installed into a prefix, run as a new user runs it: an empty home
// folder, no display for the options, Qt's offscreen platform for the screens.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kTimeoutMs = 30'000; // only ends a test that would otherwise hang

const QString kPrefix = QStringLiteral(INSTALL_PREFIX);

QString installed(const QString &relative)
{
    return QDir(kPrefix).filePath(relative);
}

// A file that cannot be opened gives the same empty array as an empty file; the caller sees no
// difference.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, byte for byte, so CRLF line ends stay as given. The file is closed on
// return, before a program started next reads it. A failed check here marks the test as failed but
// returns only from this function, not from the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// A user who has never run the program: an empty $HOME, the per-user store inside it.
struct NewUser
{
    // Deleted with all its contents when the user goes, so a Run must end first. Declaring the
    // user before its runs sees to that.
    QTemporaryDir dir;
    // Starts from the tester's own environment, which keeps things such as PATH, and then changes
    // what would lead to the tester's own files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // dataHome is a path below the new $HOME. Empty leaves XDG_DATA_HOME unset, which is not the
    // same as setting it to an empty value.
    explicit NewUser(const QString &dataHome = QString())
    {
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A value set in the tester's shell must not reach the program under test.
        env.remove("VORTANA_HOME");
        if (dataHome.isEmpty())
            env.remove("XDG_DATA_HOME");
        else
            env.insert("XDG_DATA_HOME", dir.filePath(dataHome));
    }
};

// The installed program, running until it is told to end.
class Run
{
public:
    // The environment and the folder apply only to a process started after they are set, so
    // start() comes last. It does not wait: a program that cannot be started shows up in until(),
    // as one that is not running.
    explicit Run(const NewUser &user, const QStringList &args = {})
    {
        m_process.setProcessEnvironment(user.env);
        m_process.setWorkingDirectory(user.dir.path());
        m_process.start(installed("bin/vortana"), args);
    }
    // A failed check returns from the test in the middle, with the program still running. It is
    // killed and waited for here, so that it is gone before the folders it works in are deleted.
    // After terminate() has succeeded there is nothing left to do.
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kTimeoutMs);
        }
    }

    // The program's own lines on standard error up to the one that tells the main menu is
    // shown; empty when it ends or hangs before (a message box left open, for one).
    QStringList untilMainMenu() { return until(QStringLiteral("vortana: main menu shown")); }

    // Gives the program's lines up to and including the first that begins with start, or an empty
    // list when the time is up or the program has ended. What was read after that line is dropped,
    // so a second call does not see it.
    QStringList until(const QString &start)
    {
        QStringList lines;
        QByteArray pending;
        QDeadlineTimer deadline(kTimeoutMs);
        while (!deadline.hasExpired()) {
            // The result is not needed: whatever has arrived is taken, and the 100 ms only limit
            // how long it takes to look at the deadline and the process again.
            m_process.waitForReadyRead(100);
            pending += m_process.readAllStandardError();
            qsizetype end;
            // Only whole lines are taken. If a read ends at "vortana: main m", that piece stays in
            // pending until the next read brings the rest.
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(pending.left(end));
                pending.remove(0, end + 1);
                if (!line.startsWith(QLatin1String("vortana: ")))
                    continue; // Qt's own notes
                lines << line;
                if (line.startsWith(start))
                    return lines;
            }
            // Looked at only after reading, so that the last lines of a program that has ended are
            // still searched.
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        qWarning() << "no" << start << "; the program said" << lines << pending;
        return {};
    }

    // Ends it as systemd stops a unit.
    bool terminate()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        // A process that SIGTERM simply kills counts as CrashExit. True therefore means that the
        // program took the signal, ended by itself in time and returned 0.
        return m_process.waitForFinished(kTimeoutMs) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

} // namespace

// Each test works on the installed files or starts the installed program as a child process, so
// what is checked is the installation and not the code linked in here. The tests that start the
// main program give it a NewUser of their own and so do not depend on their order.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void filesAreWhereTheSystemLooks_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {"bin/vortana",
                                 "bin/vortana-ecusim",
                                 "share/vortana/Local.Ini",
                                 "share/vortana/DisplayList.ini",
                                 "share/vortana/Skins/500x300List.ini",
                                 "share/vortana/Skins/Night/500x300/Night.Ini",
                                 "share/vortana/Skins/Day/800x480/ButtonUP.Jpg",
                                 "share/vortana/Bitmaps/ColorPicker.Jpg",
                                 "share/applications/vortana.desktop",
                                 "share/icons/hicolor/48x48/apps/vortana.png",
                                 "share/icons/hicolor/256x256/apps/vortana.png",
                                 "share/man/man1/vortana.1.gz",
                                 "share/man/man1/vortana-ecusim.1.gz",
                                 "share/doc/vortana/copyright",
                                 "share/doc/vortana/changelog.gz",
                                 "share/metainfo/local.vortana.vortana.metainfo.xml",
                                 "share/bash-completion/completions/vortana",
                                 "share/bash-completion/completions/vortana-ecusim",
                                 "lib/systemd/user/vortana.service",
                                 "lib/systemd/system/vortana-kiosk@.service",
                                 "lib/sysusers.d/vortana.conf",
                                 "share/vortana-kiosk/autostart/vortana.desktop"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void filesAreWhereTheSystemLooks()
    {
        QFETCH(QString, file);
        // isFile() follows links and refuses a folder, so a link that leads nowhere fails too.
        QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(installed(file)));
        if (file.startsWith("bin/"))
            QVERIFY(QFileInfo(installed(file)).isExecutable());
    }

    void defaultHomeHoldsNothingOfARun()
    {
        // The installed share folder is the home that new users are given a copy of. A log in it
        // would be the trace of a run, and would be handed on to them.
        QVERIFY(!QFileInfo::exists(installed("share/vortana/ErrorLog.Txt")));
        const QByteArray ini = readFile(installed("share/vortana/Local.Ini"));
        // Compared with the CRLF line ends included. firstStartAndARestart replaces the port's
        // default in its copy and counts on finding this value.
        QVERIFY(ini.contains("[Ports]\r\nCOM1=/dev/ttyUSB0\r\n"));
        QVERIFY(ini.contains("Com Port=1\r\n"));
    }

    // What the desktop reads, checked by the desktop's own validators.
    void desktopFilesValidate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("package"); // the validator's, in Debian
        QTest::addColumn<bool>("silent");     // it says nothing of a good file
        QTest::newRow("menu") << "share/applications/vortana.desktop"
                              << "desktop-file-validate" << QStringList{} << "desktop-file-utils"
                              << true;
        QTest::newRow("autostart")
            << "share/vortana-kiosk/autostart/vortana.desktop"
            << "desktop-file-validate" << QStringList{} << "desktop-file-utils" << true;
        // The --no-net option keeps the result from depending on a network. This validator also
        // reports on a good file, so its output cannot be held against it.
        QTest::newRow("AppStream metainfo")
            << "share/metainfo/local.vortana.vortana.metainfo.xml"
            << "appstreamcli" << QStringList{"validate", "--no-net"} << "appstream" << false;
    }
    void desktopFilesValidate()
    {
        QFETCH(QString, file);
        QFETCH(QString, validator);
        QFETCH(QStringList, options);
        QFETCH(QString, package);
        QFETCH(bool, silent);
        const QString path = QStandardPaths::findExecutable(validator);
        if (path.isEmpty())
            QSKIP(qPrintable(validator + " is not installed (Debian: " + package + ")"));
        QProcess check;
        check.start(path, options << installed(file));
        QVERIFY(check.waitForFinished(kTimeoutMs));
        const QByteArray said = check.readAllStandardOutput() + check.readAllStandardError();
        // For a validator that is silent about good files, any output fails the row, even a mere
        // warning that comes with exit code 0. What it said becomes the failure message.
        QVERIFY2(check.exitCode() == 0 && (!silent || said.isEmpty()), said.constData());
    }

    // Every option the programs know is in their manual page and their completion, so a
    // new option cannot be left out of either.
    void manualAndCompletionNameEveryOption_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("vortana") << "vortana";
        QTest::newRow("vortana-ecusim") << "vortana-ecusim";
    }
    void manualAndCompletionNameEveryOption()
    {
        QFETCH(QString, program);
        QProcess help;
        help.start(installed("bin/" + program), {"--help"});
        QVERIFY(help.waitForFinished(kTimeoutMs));
        QStringList options;
        // The option column: two spaces, then the options up to the next two spaces.
        static const QRegularExpression column(QStringLiteral("^  (-\\S.*?)(?:  |$)"),
                                               QRegularExpression::MultilineOption);
        // Takes the long names out of the option column: "-h, --help" gives "--help", and a
        // value's name after an option is left out. Options mentioned in the descriptions are not
        // picked up, as only the captured column is searched.
        static const QRegularExpression name(QStringLiteral("--[a-z][a-z0-9-]*"));
        const QString text = QString::fromLocal8Bit(help.readAllStandardOutput());
        for (auto lines = column.globalMatch(text); lines.hasNext();) {
            const QString names = lines.next().captured(1);
            for (auto it = name.globalMatch(names); it.hasNext();)
                options << it.next().captured();
        }
        // If the layout of the help changed and the pattern found nothing, the loop below would
        // check nothing and pass. Asking for more than five options prevents that.
        QVERIFY2(options.size() > 5, qPrintable(text));

        QProcess unzip;
        // With -dc the text goes to standard output and the installed file stays as it is.
        unzip.start(QStringLiteral("gzip"),
                    {"-dc", installed("share/man/man1/" + program + ".1.gz")});
        QVERIFY(unzip.waitForFinished(kTimeoutMs));
        const QString manual = QString::fromUtf8(unzip.readAllStandardOutput());
        const QString completion =
            QString::fromUtf8(readFile(installed("share/bash-completion/completions/" + program)));
        // A manual page's source opens with its title line. This also catches an unpacking that
        // gave nothing.
        QVERIFY(manual.startsWith(QLatin1String(".TH ")));
        for (const QString &option : std::as_const(options)) {
            // The page's source writes each hyphen as a backslash and a hyphen, so --hide-cursor
            // is searched for in that form. The option is copied first because replace() changes
            // the string it is called on.
            QVERIFY2(manual.contains(QString(option).replace(u'-', QLatin1String("\\-"))),
                     qPrintable(option + " is not in the manual page"));
            QVERIFY2(completion.contains(option), qPrintable(option + " is not in the completion"));
        }
    }

    void completionCompletes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("offered");
        QTest::newRow("an option") << "vortana --auto"
                                   << "--auto-connect";
        QTest::newRow("the doctor's own") << "vortana --diagnose --j"
                                          << "--json";
        // The space at the end means that a new, still empty word is being completed, so all the
        // choices for it are offered.
        QTest::newRow("a port number") << "vortana --diagnose --com "
                                       << "1 2 3 4";
        QTest::newRow("a fault") << "vortana-ecusim --fault hang"
                                 << "hang-up";
        // The whole answer is compared, so the row also shows that --help, which begins with --h
        // too, is not offered here.
        QTest::newRow("a replay takes the screen's options only")
            << "vortana --replay drive.txt --h"
            << "--home --hide-cursor";
    }
    void completionCompletes()
    {
        QFETCH(QString, line);
        QFETCH(QString, offered);
        const QString library = QStringLiteral("/usr/share/bash-completion/bash_completion");
        if (!QFileInfo::exists(library))
            QSKIP("bash-completion is not installed");
        // Empty parts are kept: "vortana --diagnose --com " gives four words, the last one empty,
        // and so a COMP_CWORD of 3. The empty word is added to the script as '' because bash would
        // drop a bare space.
        QStringList words = line.split(u' ');
        const QString program = words.first();
        // Sets by hand the variables that bash fills when Tab is pressed, with the cursor at the
        // end of the line, then calls the completion function and prints its answers. The first
        // arg() call fills the four texts in one pass, and the two after it fill the word index
        // and the function's name.
        const QString script =
            QStringLiteral("source %1; source %2; COMP_LINE='%3'; COMP_POINT=${#COMP_LINE}; "
                           "COMP_WORDS=(%4); COMP_CWORD=%5; %6; echo \"${COMPREPLY[*]}\"")
                .arg(library, installed("share/bash-completion/completions/" + program), line,
                     words.join(u' ') + (line.endsWith(u' ') ? QStringLiteral(" ''") : QString()))
                .arg(words.size() - 1)
                .arg(program == QLatin1String("vortana") ? "_vortana" : "_vortana_ecusim");
        QProcess bash;
        bash.start(QStringLiteral("bash"), {"-c", script});
        QVERIFY(bash.waitForFinished(kTimeoutMs));
        // The answers are printed on one line with spaces between them, so their order counts as
        // well; trimming removes the line end.
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).trimmed(), offered);
    }

    // Answered before any display is opened: with none there, a window system that would
    // be needed aborts the program.
    void optionsNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << "vortana " PROGRAM_VERSION "\n";
        QTest::newRow("help names the home")
            << QStringList{"--help"} << 0 << "~/.local/share/vortana";
        QTest::newRow("help names the installed defaults")
            << QStringList{"-h"} << 0 << QDir::cleanPath(installed("share/vortana"));
        // Wrong arguments end with exit code 2, and the message must quote the one that was not
        // understood.
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << "'bogus'";
        QTest::newRow("a stray argument") << QStringList{"--demo", "car"} << 2 << "'car'";
    }
    void optionsNeedNoDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        NewUser user;
        user.env.remove("DISPLAY");
        user.env.remove("WAYLAND_DISPLAY");
        // Replaces the offscreen platform set by NewUser, which needs no display and would hide a
        // program that opens a window system too early.
        user.env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess process;
        process.setProcessEnvironment(user.env);
        process.start(installed("bin/vortana"), args);
        QVERIFY(process.waitForFinished(kTimeoutMs));
        // An aborted program is a CrashExit. This is checked first, because the exit code means
        // nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // Answers are expected on standard output and complaints on standard error; a text on the
        // wrong one fails.
        const QString said = QString::fromLocal8Bit(exitCode == 0 ? process.readAllStandardOutput()
                                                                  : process.readAllStandardError());
        QVERIFY2(said.contains(says), qPrintable(said));
        QVERIFY(QDir(user.dir.path()).isEmpty()); // nothing made for a question
    }

    void firstStartAndARestart_data()
    {
        QTest::addColumn<QString>("dataHome"); // $XDG_DATA_HOME below $HOME; empty: unset
        QTest::addColumn<QString>("home");     // where the home must be, below $HOME
        QTest::newRow("XDG_DATA_HOME unset") << ""
                                             << ".local/share/vortana";
        QTest::newRow("XDG_DATA_HOME set") << "data"
                                           << "data/vortana";
    }
    void firstStartAndARestart()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, home);
        NewUser user(dataHome);
        // Only names the place where the home must appear; the program has to make the folder
        // itself.
        const QDir dir(user.dir.filePath(home));
        {
            Run run(user);
            const QStringList said = run.untilMainMenu();
            // The complete list is compared, so any other line of the program's own before the
            // main menu, such as an error, fails the test. The line also shows which home and
            // which skin were really used.
            QCOMPARE(said, QStringList{"vortana: main menu shown; home " + dir.path() +
                                       "; skin Night 500x300"});
            QVERIFY(run.terminate());
        }
        QVERIFY(!QFileInfo::exists(dir.filePath("ErrorLog.Txt")));
        QCOMPARE(readFile(dir.filePath("Skins/Night/500x300/Night.Ini")),
                 readFile(installed("share/vortana/Skins/Night/500x300/Night.Ini")));
        // The user is meant to edit these copies, so they must be writable whatever the rights of
        // the installed files.
        QVERIFY(QFileInfo(dir.filePath("Skins/Night/500x300/Night.Ini")).isWritable());

        // The user's choices: another scheme, port and units, and colours of their own.
        QByteArray ini = readFile(dir.filePath("Local.Ini"));
        // Works on the bytes, which leaves the rest of the file and its line ends alone. A default
        // that is not found is left unchanged without a word, and the checks after the second run
        // then fail.
        ini.replace("SkinScheme=Night", "SkinScheme=Day")
            .replace("Com Port=1", "Com Port=3")
            .replace("TypeUnits=1", "TypeUnits=2");
        writeFile(dir.filePath("Local.Ini"), ini);
        const QString layout = dir.filePath("Skins/Day/500x300/Day.Ini");
        // The added comment makes the layout differ from the installed one, so a second start that
        // copied the defaults again would be noticed.
        const QByteArray colours = readFile(layout) + "\r\n; my colours\r\n";
        writeFile(layout, colours);
        {
            Run run(user);
            const QStringList said = run.untilMainMenu();
            QCOMPARE(said, QStringList{"vortana: main menu shown; home " + dir.path() +
                                       "; skin Day 500x300"});
            QVERIFY(run.terminate()); // the main menu saves its port and units on the way out
        }
        const QByteArray after = readFile(dir.filePath("Local.Ini"));
        // The scheme was only read by the second run, while port and units were written back by
        // it. All three must have come through that saving.
        QVERIFY2(after.contains("SkinScheme=Day") && after.contains("Com Port=3") &&
                     after.contains("TypeUnits=2"),
                 after.constData());
        QCOMPARE(readFile(layout), colours);
        QVERIFY(!QFileInfo::exists(dir.filePath("ErrorLog.Txt")));
    }

    // systemd stops a unit with SIGTERM and kills it only much later; a message box waiting
    // for a touch on a car's screen must not hold the end up.
    void endsOnSigtermWhileAMessageIsShown()
    {
        NewUser user;
        // A folder of the user's without a Local.Ini (not empty, so not filled): start-up
        // shows its message and waits.
        QTemporaryDir broken;
        writeFile(broken.filePath("notes.txt"), "mine\n");
        Run run(user, {"--home", broken.path()});
        // Returns as soon as the message is reported. Nobody answers the box, so it is still open
        // when the signal is sent.
        QVERIFY(!run.until("vortana: ERROR: Could Not Load Skins or File Not Found").isEmpty());
        // Exit code 0 is expected here too, although start-up did not get as far as the main menu.
        QVERIFY(run.terminate());
    }

    // A new, empty folder given as the home is filled from the default home, as the
    // per-user home is; a folder that holds anything is the user's and left as it is.
    void aNewEmptyHomeIsFilled()
    {
        NewUser user;
        // This folder already exists and is empty, unlike the per-user home, which is missing
        // before the first start.
        QTemporaryDir home;
        {
            Run run(user, {"--home", home.path()});
            QCOMPARE(run.untilMainMenu(), QStringList{"vortana: main menu shown; home " +
                                                      home.path() + "; skin Night 500x300"});
            QVERIFY(run.terminate());
        }
        QVERIFY(!QFileInfo::exists(home.filePath("ErrorLog.Txt")));
        // The run used the Night skin at 500x300. Finding a layout of another scheme and size
        // shows that the copy is not limited to the skin in use.
        QCOMPARE(readFile(home.filePath("Skins/Day/800x480/Day.Ini")),
                 readFile(installed("share/vortana/Skins/Day/800x480/Day.Ini")));
    }
};

// The test shows no window itself, so it needs no GUI application and no display; the screens
// belong to the programs it starts.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
