/*
 * Runs --diagnose against the simulated unit and checks the report it gives on a working link, on
 * a range of faults, on ports that will not open, on recorded runs and on signals. A test usually
 * starts the unit with options that shape its behaviour, hands its terminal to the program with
 * --port, and reads the JSON report or the printed text. The unit's own trace then shows what was
 * really sent, above all the final stop byte 30. That trace is written by another process, so
 * checks on its end are retried until they hold or time out.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "DoctorRig.h"
#include "OtherUsersProgram.h"

namespace {

// The stream frames a capture holds (a line per frame, FF its first byte).
int framesRecorded(const QString &capture)
{
    // A capture that cannot be opened, such as one not yet created, counts as no frames, so a
    // caller that waits for frames can simply ask again.
    QFile file(capture);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int frames = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains(" < FF "))
            ++frames;
    }
    return frames;
}

// The classes in the order reported. Comparing the whole list with a single entry also proves that
// no second failure was reported beside it.
QStringList failureClasses(const QJsonObject &report)
{
    QStringList classes;
    for (const QJsonValue &failure : report[QStringLiteral("failures")].toArray())
        classes << failure[QStringLiteral("class")].toString();
    return classes;
}

// The register numbers in the order the scan reports them; a report without a scan gives an empty
// list, since the missing levels read as empty.
QList<int> registerNumbers(const QJsonObject &report)
{
    QList<int> numbers;
    for (const QJsonValue &reg :
         report[QStringLiteral("scan")][QStringLiteral("registers")].toArray())
        numbers << reg[QStringLiteral("number")].toInt();
    return numbers;
}

} // namespace

// Each test makes a Rig of its own, so the home folder, the stored pauses and the unit do not
// carry over from one test or row to the next.
class TestDiagnose : public QObject
{
    Q_OBJECT

private slots:
    void aWorkingLinkIsReportedInFull();
    void saysWhichGaugesTheRequestLeavesDark_data();
    void saysWhichGaugesTheRequestLeavesDark();
    void usesTheStoredPortAndUnits_data();
    void usesTheStoredPortAndUnits();
    void eachFaultNamesItsClass_data();
    void eachFaultNamesItsClass();
    void aSecondReaderIsNamed();
    void readsTheCodesBeforeTheStream_data();
    void readsTheCodesBeforeTheStream();
    void aPortThatWillNotOpenSaysWhy_data();
    void aPortThatWillNotOpenSaysWhy();
    void aRecordedRunReplaysToTheSameReport();
    void ctrlCStopsTheUnitAndClosesThePort_data();
    void ctrlCStopsTheUnitAndClosesThePort();
    void badArgumentsAreAUsageError_data();
    void badArgumentsAreAUsageError();
};

void TestDiagnose::aWorkingLinkIsReportedInFull()
{
    Rig rig;
    // Two-byte engine speed, coolant, speed and battery: 5 register bytes a frame.
    const QString pty = rig.startUnit({"--registers", "00-01,08,0B,0C"});
    QVERIFY(!pty.isEmpty());
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "2", "--json"}, &report), 0);

    QCOMPARE(report["verdict"].toString(), QStringLiteral("ok"));
    QCOMPARE(report["device"].toString(), pty);
    const QJsonObject wake = report["wake"].toObject();
    QCOMPARE(wake["sent"].toString(), QStringLiteral("FF FF EF"));
    QCOMPARE(wake["answer"].toString(), QStringLiteral("10"));
    // The default of -1 makes a missing time fail here rather than pass as 0.
    QVERIFY(wake["answerMs"].toInt(-1) >= 0);
    QVERIFY(wake["answerMs"].toInt() < kWakePauseMs);

    // The range 00-01 counts as two registers, which gives the five register bytes the frame
    // length below rests on.
    QCOMPARE(registerNumbers(report), (QList<int>{0x00, 0x01, 0x08, 0x0B, 0x0C}));
    const QJsonObject scan = report["scan"].toObject();
    QCOMPARE(scan["registers"].toArray()[0].toObject()["name"].toString(), QStringLiteral("RPM"));
    // Every one of the 36 probes is acknowledged, so each pauses D4 and D5.
    QCOMPARE(scan["floorMs"].toInt(), 36 * 2 * kProbePauseMs);
    QVERIFY(scan["ms"].toInt() >= scan["floorMs"].toInt());

    const QJsonObject stream = report["stream"].toObject();
    // Two bytes frame the five register bytes, so a frame is 7 bytes long.
    QCOMPARE(stream["frameBytes"].toInt(), 2 + 5);
    // At 960 bytes a second the line can carry 960 / 7, about 137.1, of these frames a second. The
    // measured rate may differ by a tenth, about 13.7 either way.
    const double line = 960.0 / 7;
    QCOMPARE(stream["lineFramesPerSecond"].toDouble(), line);
    const double fps = stream["framesPerSecond"].toDouble();
    QVERIFY2(qAbs(fps - line) <= 0.1 * line, qPrintable(QString::number(fps)));
    // Two seconds at 137 frames a second give about 274, so 200 leaves room for a slow start.
    QVERIFY(stream["frames"].toInt() > 200);
    QCOMPARE(stream["discardedBytes"].toInt(), 0);
    QCOMPARE(stream["wrongLengthFrames"].toInt(), 0);
    QCOMPARE(stream["lineDropped"].toBool(), false);
    QStringList shown;
    for (const QJsonValue &value : stream["values"].toArray()) {
        shown << value["caption"].toString();
        QVERIFY(value["text"].toString() != QStringLiteral("N/A"));
    }
    // Five registers make four gauges, because engine speed takes two of them.
    QCOMPARE(shown, (QStringList{"RPM", "SPEED", "BATT - (Volts)", "COOLANT"}));

    // Whether alerts can be spoken, and by which engine: speech needs both.
    const QJsonObject speech = report["speech"].toObject();
    const bool works = speech["works"].toBool();
    // Compared with its two parts instead of with true, so the test holds on machines with and
    // without sound.
    QCOMPARE(works, speech["soundDevice"].toBool() && speech["engine"].isString());
    QCOMPARE(speech["text"].toString().startsWith(u"speech works"), works);

    QCOMPARE(report["stopSent"].toBool(), true);
    // The trace ends with the stream's start, F0, and then the stop, so nothing else was sent
    // after the stream began.
    QTRY_VERIFY2(rig.heard().endsWith(QStringLiteral("F0 30")), qPrintable(rig.heard()));
}

void TestDiagnose::usesTheStoredPortAndUnits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("port");
    // Both rows run with the same Local.Ini, which stores port 3; the second shows that the
    // command line wins over it.
    QTest::newRow("the port stored in Local.Ini") << QStringList{} << 3;
    QTest::newRow("--com over the stored port") << QStringList{"--com", "2"} << 2;
}

void TestDiagnose::usesTheStoredPortAndUnits()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, port);
    Rig rig;
    const QString pty = rig.startUnit({"--registers", "0B,08"});
    QVERIFY(!pty.isEmpty());
    // Only the chosen port leads to the unit.
    QByteArray ports;
    for (int com = 1; com <= 4; ++com)
        ports += "COM" + QByteArray::number(com) + '=' +
                 (com == port ? pty.toLocal8Bit() : QByteArray("/dev/ttyVORTANA-not-there")) +
                 "\r\n";
    // The other three ports lead to a device that does not exist, so a run that picks the wrong
    // one cannot exit with 0.
    rig.writeLocalIni("[frmMain]\r\nCom Port=3\r\nTypeUnits=2\r\n[Ports]\r\n" + ports);
    QJsonObject report;
    QCOMPARE(rig.diagnose(QStringList{"--seconds", "1", "--json"} + arguments, &report), 0);
    QCOMPARE(report["comPort"].toInt(), port);
    QCOMPARE(report["device"].toString(), pty);
    QCOMPARE(report["units"].toString(), QStringLiteral("english"));
    QStringList units;
    for (const QJsonValue &value : report["stream"].toObject()["values"].toArray())
        units << value["unit"].toString();
    // Registers 0B and 08 feed speed and coolant. TypeUnits=2 must reach both, as MPH and F.
    QCOMPARE(units, (QStringList{"MPH", "F"}));
    // The first pause comes from the per-user store the rig wrote, which shows that the store is
    // read beside Local.Ini.
    QCOMPARE(report["pausesMs"].toArray().first().toInt(), kWakePauseMs);
}

void TestDiagnose::saysWhichGaugesTheRequestLeavesDark_data()
{
    QTest::addColumn<QByteArray>("localIni");
    QTest::addColumn<QList<int>>("dark");
    QTest::addColumn<int>("frameBytes");
    // Both rows ask for 19 registers, so the frame stays at 21 bytes; what changes is which
    // registers they are. With Choose=Gauges the gauges 8, 14 and 16 gain data and five stay dark
    // instead of eight.
    QTest::newRow("the first 19 offered")
        << QByteArray() << QList<int>{8, 14, 15, 16, 17, 18, 19, 20} << 2 + 19;
    QTest::newRow("Choose=Gauges")
        << QByteArray("[Stream]\r\nChoose=Gauges\r\n") << QList<int>{15, 17, 18, 19, 20} << 2 + 19;
}

void TestDiagnose::saysWhichGaugesTheRequestLeavesDark()
{
    QFETCH(QByteArray, localIni);
    QFETCH(QList<int>, dark);
    QFETCH(int, frameBytes);
    Rig rig;
    const QString pty = rig.startUnit({"--registers", "all"});
    QVERIFY(!pty.isEmpty());
    rig.writeLocalIni(localIni);
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "1", "--json"}, &report), 0);
    const QJsonObject stream = report["stream"].toObject();
    QCOMPARE(stream["frameBytes"].toInt(), frameBytes);
    QList<int> shown;
    for (const QJsonValue &gauge : stream["gaugesWithoutData"].toArray())
        shown << gauge.toInt();
    QCOMPARE(shown, dark);
    // Only the second row writes any text to Local.Ini, so an empty text stands for the default
    // choice here and in the checks on the text below.
    QCOMPARE(stream["choseGauges"].toBool(), !localIni.isEmpty());

    // The same run again without --json, as the names of the dark gauges and the hint are checked
    // in the text.
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "1"}), 0);
    const QString text = QString::fromUtf8(rig.output());
    QString line;
    for (const QString &l : text.split(u'\n'))
        if (l.contains(QStringLiteral("without data: ")))
            line = l;
    QVERIFY2(!line.isEmpty(), qPrintable(text));
    QVERIFY(line.contains(QStringLiteral("INJ(RH)")) &&
            line.contains(QStringLiteral("A/F SELF (RH)")));
    // The hint to set Choose=Gauges belongs only where it is not set yet.
    QCOMPARE(text.contains(QStringLiteral("Choose=Gauges in the [Stream] section of Local.Ini")),
             localIni.isEmpty());
    // TIMING is dark with the default choice and lit with Choose=Gauges, while the two gauges
    // checked above are dark in both rows.
    QCOMPARE(line.contains(QStringLiteral("TIMING")), localIni.isEmpty());
}

void TestDiagnose::eachFaultNamesItsClass_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("failure");

    QTest::newRow("a silent unit gives no answer")
        << QStringList{"--fault", "silent"} << "no-answer";
    QTest::newRow("a wrong wake-up answer")
        << QStringList{"--fault", "wrong-wake"} << "wrong-answer";
    // The delay of 300 has to stay well above the pauses of 30 the rig stores, or the answer would
    // no longer come late.
    QTest::newRow("an answer later than the pauses asks for a longer D3")
        << QStringList{"--fault", "late", "--late-delay", "300"} << "late-answer";
    QTest::newRow("stray bytes garble the stream")
        << QStringList{"--fault", "garbage"} << "garbled-stream";
    QTest::newRow("frames of the wrong length garble the stream")
        << QStringList{"--fault", "wrong-length"} << "garbled-stream";
    QTest::newRow("a flood of frames garbles the stream")
        << QStringList{"--fault", "flood"} << "garbled-stream";
    QTest::newRow("a line that hangs up has dropped")
        << QStringList{"--fault", "hang-up"} << "line-dropped";
    QTest::newRow("a unit that offers nothing")
        << QStringList{"--registers", "40"} << "no-registers";
    // The unit does offer registers here, yet none that the program would stream, and that must be
    // reported like a unit that offers nothing.
    QTest::newRow("a unit that offers only registers never requested")
        << QStringList{"--registers", "0E,10"} << "no-registers";
}

void TestDiagnose::eachFaultNamesItsClass()
{
    QFETCH(QStringList, unit);
    QFETCH(QString, failure);
    Rig rig;
    const QString pty = rig.startUnit(unit);
    QVERIFY(!pty.isEmpty());
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "2", "--json"}, &report), 1);
    QCOMPARE(report["verdict"].toString(), QStringLiteral("fault"));
    // Exactly one class: a fault must not bring others along, such as a garbled stream that is
    // called a dropped line as well.
    QCOMPARE(failureClasses(report), QStringList{failure});
    const QString advice = report["failures"].toArray()[0].toObject()["advice"].toString();
    QVERIFY(!advice.isEmpty());
    // The advice is checked word for word only for the late answer, where it names the setting to
    // change.
    if (failure == QLatin1String("late-answer"))
        QVERIFY2(advice.contains(QStringLiteral("raise D3 on the ADVANCE screen")),
                 qPrintable(advice));
    // The unit is told to stop whenever the port is still there to tell it.
    if (failure != QLatin1String("line-dropped")) {
        // A line that hung up is left out above, because no stop can reach the unit on it.
        QVERIFY(report["stopSent"].toBool());
        QTRY_VERIFY2(rig.heard().endsWith(QStringLiteral("30")), qPrintable(rig.heard()));
    }
}

void TestDiagnose::aSecondReaderIsNamed()
{
    Rig rig;
    const QString pty = rig.startUnit({"--registers", "00-01,08,0B,0C"});
    QVERIFY(!pty.isEmpty());
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "1", "--json"}, &report), 0);
    // The baseline: with nobody else on the terminal, the unit at its other end must not be
    // counted as a holder.
    QCOMPARE(report["open"].toObject()["otherHolders"].toArray().size(), 0);

    // This test opens the port without a lock, as a terminal program would, and
    // reads whatever comes, in a thread of its own, once the stream is about to
    // run (a scan whose answers it took would wait a second for each): the
    // doctor tells each step as it ends, the codes last before the stream.
    const int fd = ::open(QFile::encodeName(pty).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    QProcess doctor;
    rig.startDoctor(doctor, {"--port", pty, "--seconds", "2"});
    QByteArray told;
    // The assignment inside the condition is meant: the macro evaluates it again on each try, and
    // so adds up output that arrives in pieces.
    QTRY_VERIFY_WITH_TIMEOUT((told += doctor.readAllStandardOutput()).contains("Fault codes:"),
                             kTimeoutMs);
    std::atomic<bool> done = false;
    std::thread thief([&] {
        char byte;
        // The poll waits at most 10 ms, so the thread soon sees that it is to end even when no
        // bytes come. A failing read pauses, because poll would report the same state again at
        // once.
        while (!done) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && ::read(fd, &byte, 1) < 0)
                QThread::msleep(10);
        }
    });
    // The result is kept and checked only after the thread is joined and the descriptor closed. A
    // failing QVERIFY returns from the test, and destroying a thread that is still joinable would
    // end the whole process.
    const bool finished = doctor.waitForFinished(kTimeoutMs);
    done = true;
    thief.join();
    ::close(fd);
    QVERIFY(finished);
    told += doctor.readAllStandardOutput();
    QCOMPARE(doctor.exitCode(), 1);
    QVERIFY2(told.contains("second-reader:"), told.constData());
    QVERIFY2(told.contains("open in another program too, which may take its bytes:"),
             told.constData());
    // The other reader is this test, so the program must name this process's own id.
    QVERIFY2(told.contains(QStringLiteral("(pid %1)").arg(::getpid()).toUtf8()), told.constData());
}

void TestDiagnose::readsTheCodesBeforeTheStream_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("offered");
    // The codes go to the unit as number:starts, so 08:3 is code 08, last seen three starts ago.
    QTest::newRow("13 now and 08 three starts ago")
        << "13:0,08:3" << QStringList{"13", "08"} << true;
    QTest::newRow("none stored") << "none" << QStringList{} << true;
    // Not a link fault: the stream is what the link is judged by.
    QTest::newRow("a unit that does not answer D1") << "unoffered" << QStringList{} << false;
}

void TestDiagnose::readsTheCodesBeforeTheStream()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, listed);
    QFETCH(bool, offered);
    Rig rig;
    const QString pty = rig.startUnit({"--registers", "00-01,0C", "--codes", codes});
    QVERIFY(!pty.isEmpty());
    QJsonObject report;
    // Exit code 0 is expected in all three rows: a unit that offers no codes still has a working
    // link.
    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "1", "--json"}, &report), 0);
    QCOMPARE(report["verdict"].toString(), QStringLiteral("ok"));
    QStringList numbers;
    for (const QJsonValue &code : report["codes"].toArray())
        numbers << code["code"].toString();
    QCOMPARE(numbers, listed);
    QCOMPARE(report["codesOffered"].toBool(), offered);
    // Null means the codes were not offered, an empty list that none are stored. Comparing the
    // numbers alone could not tell the two apart.
    QCOMPARE(report["codes"].isNull(), !offered);
    if (offered) {
        QCOMPARE(report["identity"].toObject()["partNumber"].toString(),
                 QStringLiteral("0488 23710-50F00"));
        // After the scan and before the stream request; the unit's trace comes in its time.
        const auto inOrder = [&rig] {
            // D1 F0 30 reads the codes and D0 F0 30 the identity, each ended by a stop. 5A 00 may
            // turn up in the scan as well, so the last one is taken for the stream request. If D1
            // is not in the trace yet, its index is -1 and the first comparison fails, so the
            // check is tried again.
            const QString heard = rig.heard();
            const qsizetype codes = heard.indexOf(QStringLiteral("D1 F0 30"));
            return codes > heard.indexOf(QStringLiteral("5A 23")) &&
                   heard.indexOf(QStringLiteral("D0 F0 30")) > codes &&
                   heard.lastIndexOf(QStringLiteral("5A 00")) > codes;
        };
        QTRY_VERIFY2(inOrder(), qPrintable(rig.heard()));
    } else {
        QVERIFY(report["codesProblem"].toString().startsWith(QStringLiteral("codes not offered")));
    }

    QCOMPARE(rig.diagnose({"--port", pty, "--seconds", "1"}), 0);
    QVERIFY(rig.output().contains(offered ? "Identity: 0488 23710-50F00" : "codes not offered"));
}

void TestDiagnose::aPortThatWillNotOpenSaysWhy_data()
{
    QTest::addColumn<QString>("device"); // "unit": the simulated unit's terminal
    QTest::addColumn<bool>("held");      // the test holds the port open
    QTest::addColumn<bool>("asNobody");  // the doctor runs as a user outside its group
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reasonHas");
    QTest::addColumn<QString>("owner"); // asNobody: the device's group and mode
    QTest::addColumn<int>("mode");

    QTest::newRow("a missing device")
        << "/dev/ttyVORTANA-not-there" << false << false << "no-device"
        << "does not exist"
        << "" << 0;
    QTest::newRow("a device another program holds") << "unit" << true << false << "port-busy"
                                                    << "busy"
                                                    << "" << 0;
    // The group may read and write, so joining dialout would open the device and the reason must
    // give the command for it.
    QTest::newRow("a device of a group the user is not in")
        << "unit" << false << true << "no-permission"
        << "usermod -aG dialout"
        << "dialout" << 0660;
    // Here the group may read and write as well, but it is root, and the reason must not send the
    // user into that group.
    QTest::newRow("a device of group root: no group to join")
        << "unit" << false << true << "no-permission"
        << "joining a group will not help"
        << "root" << 0660;
    // Mode 0600 gives the group nothing, so being a member of dialout would change nothing.
    QTest::newRow("a group without read and write bits: no group to join")
        << "unit" << false << true << "no-permission"
        << "joining a group will not help"
        << "dialout" << 0600;
    // Each opens (a pipe would even wait in its open), and none is a serial device,
    // whoever else has it open.
    for (const char *path : {"/dev/zero", "/dev/null", "a regular file", "a pipe"})
        QTest::addRow("%s", path) << path << false << false << "not-serial"
                                  << "is not a serial device"
                                  << "" << 0;
}

void TestDiagnose::aPortThatWillNotOpenSaysWhy()
{
    QFETCH(QString, device);
    QFETCH(bool, held);
    QFETCH(bool, asNobody);
    QFETCH(QString, failure);
    QFETCH(QString, reasonHas);
    QFETCH(QString, owner);
    QFETCH(int, mode);
    Rig rig;
    const vortana::test::OtherUsersProgram program(QStringLiteral(VORTANA_EXECUTABLE));
    // Skipped unless run as root. The dialout group is looked up here because its entry is used
    // without a further check when the device is handed over.
    if (asNobody) {
        // Only root can hand a device to a group and run the doctor as someone else.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const group *dialout = ::getgrnam("dialout");
        if (::geteuid() != 0 || setpriv.isEmpty() || !dialout)
            QSKIP("needs root, setpriv and a dialout group");
        // The supplementary groups are cleared because those of root would otherwise stay with the
        // process and could still open the device.
        rig.setRunAs({setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}, program.path());
    }
    // From here on device turns from the row's label into a real path. This has to come before the
    // owner and mode are set, as those calls need the device to exist.
    if (device == QLatin1String("unit")) {
        device = rig.startUnit({});
        QVERIFY(!device.isEmpty());
    }
    QTemporaryDir folder;
    if (device == QLatin1String("a regular file")) {
        device = folder.filePath(QStringLiteral("Local.Ini"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (device == QLatin1String("a pipe")) {
        device = folder.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    }
    if (asNobody) {
        const QByteArray path = QFile::encodeName(device);
        // Root owns the device, and the user 65534 is in no group of it, so only the bits for
        // others count. Both 0660 and 0600 leave these at zero, and the open must fail.
        QCOMPARE(::chown(path.constData(), 0, ::getgrnam(owner.toLatin1().constData())->gr_gid), 0);
        QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    }
    QSerialPort holder;
    // QSerialPort opens a port for exclusive use, unlike the plain open in the second reader's
    // test, so the program cannot open it at all.
    if (held) {
        holder.setPortName(device);
        QVERIFY(holder.open(QIODevice::ReadWrite));
    }
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", device, "--json"}, &report), 1);
    const QJsonObject open = report["open"].toObject();
    QCOMPARE(open["opened"].toBool(), false);
    QCOMPARE(failureClasses(report), QStringList{failure});
    // The class has to be the same in the list of failures and in the details of the open.
    QCOMPARE(open["failure"].toString(), failure);
    const QString reason = open["reason"].toString();
    QVERIFY2(reason.contains(reasonHas), qPrintable(reason));
    // The reason must name the path itself, which for most rows exists only since this run.
    QVERIFY(reason.contains(device));
    QVERIFY2(!reason.contains(QStringLiteral("-aG root")), qPrintable(reason));
    // The unit at the line's other end is no program that holds the port.
    QVERIFY2(!reason.contains(QStringLiteral("ecusim")), qPrintable(reason));
    // The holders named are those of that very terminal: this test among them.
    if (held)
        QVERIFY2(
            reason.contains(QStringLiteral("(pid %1)").arg(QCoreApplication::applicationPid())),
            qPrintable(reason));
}

// The gauge values as an array, so two reports can be compared in one step; a report without a
// stream gives an empty array.
QJsonArray shownValues(const QJsonObject &report)
{
    return report["stream"].toObject()["values"].toArray();
}

void TestDiagnose::aRecordedRunReplaysToTheSameReport()
{
    // The folder stands outside the block below, so the capture is still there when the first rig
    // and its unit are gone.
    QTemporaryDir folder;
    const QString capture = folder.filePath(QStringLiteral("drive.txt"));
    QJsonObject car;
    {
        Rig rig;
        // The last five bytes of the identity, 41 42 31 32 33, are the ASCII text AB123, which
        // must come back as the end of the part number.
        const QString pty =
            rig.startUnit({"--registers", "00-01,08,0B,0C,11", "--codes", "13:0,08:3", "--identity",
                           "00048800000000000000000000000000004142313233"});
        QVERIFY(!pty.isEmpty());
        const int exitCode =
            rig.diagnose({"--port", pty, "--seconds", "1", "--json", "--record", capture}, &car);
        QVERIFY2(exitCode == 0, rig.output().constData());
    }
    Rig desk;
    const QString pty = desk.startUnit({"--replay", capture});
    QVERIFY(!pty.isEmpty());
    QJsonObject replayed;
    // Watched longer than the capture lasts, so every captured frame comes.
    desk.diagnose({"--port", pty, "--seconds", "3", "--json"}, &replayed);
    QCOMPARE(registerNumbers(replayed), registerNumbers(car));
    // Printed before the comparison, because a failing QCOMPARE leaves the test at once and the
    // two reports and the capture would be lost with it.
    if (shownValues(replayed) != shownValues(car)) {
        QFile file(capture);
        file.open(QIODevice::ReadOnly);
        qWarning().noquote() << "car:" << QJsonDocument(car).toJson()
                             << "replayed:" << QJsonDocument(replayed).toJson()
                             << "capture:" << file.readAll();
    }
    QCOMPARE(shownValues(replayed), shownValues(car));
    // At least as many, not equally many: the capture may hold frames that the first run did not
    // count in its report.
    QVERIFY(replayed["stream"].toObject()["frames"].toInt() >=
            car["stream"].toObject()["frames"].toInt());
    // The codes and the identity the capture holds are answered as the car did.
    QCOMPARE(replayed["codes"].toArray().size(), 2);
    QCOMPARE(replayed["codes"], car["codes"]);
    QCOMPARE(replayed["identity"], car["identity"]);
    QCOMPARE(replayed["identity"].toObject()["partNumber"].toString(),
             QStringLiteral("0488 23710-AB123"));
}

void TestDiagnose::ctrlCStopsTheUnitAndClosesThePort_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QByteArray>("stepBefore"); // Ctrl+C comes a little after this line
    QTest::addColumn<QByteArray>("verdict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("heardLast");

    QTest::addColumn<int>("framesBefore"); // ...and once the doctor has taken this many frames
    QTest::addColumn<int>("signal");

    // A stream cut short is judged on the frames that came.
    QTest::newRow("while streaming")
        << QStringList{"--registers", "00-01,0C"} << QByteArray("Scan:")
        << QByteArray("Verdict: the link works.") << 0 << "F0 30" << 3 << int(SIGINT);
    // The doctor listens on for a late answer; Ctrl+C ends that at once.
    QTest::newRow("while listening for an answer")
        << QStringList{"--fault", "silent"} << QByteArray("Device:") << QByteArray("interrupted: ")
        << 1 << "FF FF EF 30" << 0 << int(SIGINT);
    // What timeout(1) sends, and what a dropped SSH session does: as Ctrl+C.
    QTest::newRow("SIGTERM while streaming")
        << QStringList{"--registers", "00-01,0C"} << QByteArray("Scan:")
        << QByteArray("Verdict: the link works.") << 0 << "F0 30" << 3 << int(SIGTERM);
    // The silent rows wait for no frames, as none will come. The trace must end in FF FF EF 30:
    // the wake-up got no answer, and the stop is sent all the same.
    QTest::newRow("SIGHUP while listening for an answer")
        << QStringList{"--fault", "silent"} << QByteArray("Device:") << QByteArray("interrupted: ")
        << 1 << "FF FF EF 30" << 0 << int(SIGHUP);
}

void TestDiagnose::ctrlCStopsTheUnitAndClosesThePort()
{
    QFETCH(QStringList, unit);
    QFETCH(QByteArray, stepBefore);
    QFETCH(QByteArray, verdict);
    QFETCH(int, exitCode);
    QFETCH(QString, heardLast);
    QFETCH(int, framesBefore);
    QFETCH(int, signal);
    Rig rig;
    const QString pty = rig.startUnit(unit);
    QVERIFY(!pty.isEmpty());
    // The doctor's own capture tells which frames it has taken: on a busy
    // machine the stream may start long after the scan is printed.
    QTemporaryDir folder;
    const QString capture = folder.filePath(QStringLiteral("drive.txt"));
    QProcess doctor;
    // The 60 seconds are far longer than the test needs, so the run cannot end by itself before
    // the signal.
    rig.startDoctor(doctor, {"--port", pty, "--seconds", "60", "--record", capture});
    QByteArray text;
    QElapsedTimer waited;
    waited.start();
    // Waits for the printed step and for the frames, and gives up when the program ends or the
    // time is over. Reading with a 100 ms limit paces the loop, so the capture is not read over
    // and over without a pause.
    while ((!text.contains(stepBefore) || framesRecorded(capture) < framesBefore) &&
           doctor.state() == QProcess::Running && waited.elapsed() < kTimeoutMs) {
        doctor.waitForReadyRead(100);
        text += doctor.readAllStandardOutput();
    }
    // Lets the program get past the printed step. In the silent rows that is time to send the
    // wake-up and run through the short pauses of 30 ms.
    QTest::qWait(600);
    // A process that is gone has no id, and kill(0) would hit this test's own group.
    QVERIFY2(doctor.state() == QProcess::Running && doctor.processId() > 0, text.constData());
    ::kill(pid_t(doctor.processId()), signal);
    // The end is prompt; the bound only ends a hang, and a busy machine may be slow.
    QVERIFY(doctor.waitForFinished(kTimeoutMs));
    // Death by the signal would count as a crash exit, so this shows that the program caught it
    // and ended by itself.
    QCOMPARE(doctor.exitStatus(), QProcess::NormalExit);
    text += doctor.readAllStandardOutput();
    QVERIFY2(text.contains(verdict), text.constData());
    QCOMPARE(doctor.exitCode(), exitCode);
    QTRY_VERIFY2(rig.heard().endsWith(heardLast), qPrintable(rig.heard() + u'\n' + text));
    // Closed: the terminal can be opened again at once.
    QSerialPort again(pty);
    // QSerialPort asks for exclusive use, so this open would fail if the port were still held.
    QVERIFY(again.open(QIODevice::ReadWrite));
}

void TestDiagnose::badArgumentsAreAUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("an option the program does not know") << QStringList{"--sconds", "2"};
    QTest::newRow("no seconds") << QStringList{"--seconds", "0"};
    QTest::newRow("seconds that are no number") << QStringList{"--seconds", "ten"};
    QTest::newRow("a port number beyond 4") << QStringList{"--com", "5"};
    QTest::newRow("a port named twice") << QStringList{"--com", "1", "--port", "/dev/null"};
    // /dev/null is not a serial device and would give exit code 1 if it were tried. The expected 2
    // therefore shows that the capture is checked before the port is judged.
    QTest::newRow("a capture that cannot be written")
        << QStringList{"--port", "/dev/null", "--record", "/nonexistent-folder/drive.txt"};
}

void TestDiagnose::badArgumentsAreAUsageError()
{
    QFETCH(QStringList, arguments);
    Rig rig;
    // 2 stands apart from the 1 of a link fault, so a script can tell a mistyped command from a
    // bad line.
    QCOMPARE(rig.diagnose(arguments), 2);
    // Standard output stays empty, so whoever reads the report from it never takes an error
    // message for one.
    QVERIFY(rig.output().isEmpty());
    QVERIFY(!rig.errors().isEmpty());
}

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestDiagnose)
#include "tst_diagnose.moc"
