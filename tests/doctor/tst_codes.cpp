/*
 * Checks what the program's --codes run reads, reports and erases, against a unit written for
 * these tests alone. A test makes a NotesUnit, skips when its path is empty, and has a Rig run the
 * program on that path; then it compares the exit code, the text or the JSON with the bytes the
 * unit heard. The unit answers from a thread of its own, because the test blocks while the program
 * runs. Its state outlasts a run: codes erased by one run are missing in the next, and the heard
 * bytes add up over all runs on the same unit.
 */
#include "DoctorRig.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A unit written from the public notes on the wire alone, on a pseudo-terminal
// of its own: it wakes on FF FF EF, answers each command with its bit-inverse,
// sends its frames after F0 until the stop, and answers the stop with CF. It
// shares nothing with the program's simulator, so the two cannot agree on a
// mistake.
class NotesUnit : public QThread
{
public:
    // How the unit departs from the notes, fixed for its life. A mode is looked at only where it
    // changes an answer, so the wake-up is answered with 10 in all of them but Silent.
    enum class Mode
    {
        Good,       // codes 13 (now) and 08 (three starts ago)
        Silent,     // never answers
        WrongEcho,  // answers D1 with 12
        Garbage,    // echoes D1, then stray bytes and never a frame
        KeepsCodes, // echoes C1 and erases nothing
    };

    // Opens the terminal and starts the thread. On failure the path stays empty and the thread is
    // never started, which is what the tests look at before they skip. The path is set before
    // start(), so the thread never races with path().
    explicit NotesUnit(Mode mode) : m_mode(mode)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        start();
    }
    ~NotesUnit() override
    {
        // The order matters: the thread has to be gone before its descriptor is closed, or it
        // would poll a number that may by then belong to another file. The wait is short, since
        // the loop looks at the flag after a poll of at most 5 ms, and it returns at once for a
        // thread that never started.
        m_stop = true;
        wait();
        if (m_master >= 0)
            ::close(m_master);
    }

    QString path() const { return m_path; }
    QByteArray heard() const
    {
        // The test calls this while the thread may be appending, so the copy is taken under the
        // lock.
        QMutexLocker lock(&m_mutex);
        return m_heard;
    }

protected:
    void run() override
    {
        // One loop both listens and streams. The poll timeout of 5 ms bounds how late a due frame
        // or the stop flag is noticed when no bytes come in.
        QElapsedTimer clock;
        clock.start();
        qint64 nextFrame = 0;
        while (!m_stop) {
            pollfd fd{m_master, POLLIN, 0};
            // Input is looked at before a hang-up, so bytes the other end wrote just before it
            // closed are still heard. With no one on the other end poll returns at once instead of
            // waiting, and without the pause below the loop would spin.
            if (::poll(&fd, 1, 5) > 0 && (fd.revents & POLLIN)) {
                char buffer[64];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                for (ssize_t i = 0; i < n; ++i)
                    hear(quint8(buffer[i]));
            } else if (fd.revents & (POLLHUP | POLLERR)) {
                QThread::msleep(5); // nobody on the other end yet, or any more
            }
            // The first frame goes out as soon as streaming begins, as nextFrame starts at 0;
            // later ones follow at least 20 ms apart.
            if (m_streaming && clock.elapsed() >= nextFrame) {
                send(frame());
                nextFrame = clock.elapsed() + 20;
            }
        }
    }

private:
    void send(const QByteArray &bytes)
    {
        // A failed write ends the stream, so the loop does not go on sending frames to a line that
        // takes none.
        if (!bytes.isEmpty() && ::write(m_master, bytes.constData(), size_t(bytes.size())) < 0)
            m_streaming = false;
    }

    QByteArray frame() const
    {
        // These bytes hold no FF, so a reader that looks for the start of a frame never finds one.
        if (m_mode == Mode::Garbage)
            return QByteArray::fromHex("0102031314");
        QByteArray data;
        if (m_answering == 0xD0)
            data = QByteArray::fromHex("0004880000000000000000000000000000") + "AB123";
        else
            data = m_codes;
        // The length byte counts the data alone: the codes 13 00 08 03 go out as FF 04 13 00 08
        // 03.
        return QByteArray::fromHex("FF") + char(data.size()) + data;
    }

    void hear(quint8 byte)
    {
        {
            // Recorded before the mode is looked at, so even a silent unit can tell what it was
            // sent.
            QMutexLocker lock(&m_mutex);
            m_heard += char(byte);
        }
        if (m_mode == Mode::Silent)
            return;
        // A sliding window over the last three bytes. The wake-up is thus found wherever it begins
        // and in any state, also when an earlier run left a command half done.
        m_last3 = (m_last3 << 8 | byte) & 0xFFFFFF;
        if (m_last3 == 0xFFFFEF) {
            send(QByteArray::fromHex("10"));
            return;
        }
        // While frames go out only the stop counts; a command sent in the middle of a stream gets
        // no echo.
        if (m_streaming) {
            if (byte == 0x30) {
                m_streaming = false;
                send(QByteArray::fromHex("CF"));
            }
            return;
        }
        switch (byte) {
        case 0x30:
            send(QByteArray::fromHex("CF"));
            break;
        case 0xD1:
        case 0xD0:
        case 0xC1:
            m_command = byte;
            // The right echo is the inverse: D1 gives 2E, D0 gives 2F and C1 gives 3E. WrongEcho
            // sends 12 for all three.
            send(QByteArray(1, char(m_mode == Mode::WrongEcho ? 0x12 : quint8(~byte))));
            break;
        case 0xF0:
            // F0 carries out the command echoed last. An erase swaps the codes for 55 00, which
            // the program is expected to report as an empty list, and starts no stream; the stop
            // after it is answered by the switch above. When the codes are kept, C1 streams them
            // like D1 does.
            if (m_command == 0xC1 && m_mode != Mode::KeepsCodes)
                m_codes = QByteArray::fromHex("5500");
            else if (m_command != 0)
                m_streaming = true;
            // The command is used up here, so a second F0 without a new command starts nothing.
            m_answering = m_command;
            m_command = 0;
            break;
        default:
            break;
        }
    }

    const Mode m_mode;
    int m_master = -1;
    QString m_path;
    QByteArray m_codes = QByteArray::fromHex("13000803");
    quint32 m_last3 = 0;
    quint8 m_command = 0;   // acknowledged, awaiting F0
    quint8 m_answering = 0; // whose frames go out
    bool m_streaming = false;
    std::atomic<bool> m_stop = false;
    mutable QMutex m_mutex;
    QByteArray m_heard;
};

// Folds a report into strings such as "08:3:CODE 08", so one comparison covers number, starts,
// meaning and order. A report whose codes are null gives an empty list too; where that matters the
// tests look at another field as well.
QStringList codesOf(const QJsonObject &report)
{
    QStringList codes;
    for (const QJsonValue &code : report[QStringLiteral("codes")].toArray())
        codes << QStringLiteral("%1:%2:%3")
                     .arg(code[QStringLiteral("code")].toString())
                     .arg(code[QStringLiteral("starts")].toInt())
                     .arg(code[QStringLiteral("meaning")].toString());
    return codes;
}

} // namespace

Q_DECLARE_METATYPE(NotesUnit::Mode)

class TestCodes : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls a slot ending in _data first, to fill the table for the slot of the same name,
    // which then runs once for each row.
    void readsAndErasesTheCodesOfAnotherUnit();
    void aUnitThatWillNotTellIsALinkFault_data();
    void aUnitThatWillNotTellIsALinkFault();
    void erasingAsksOrNeedsYes();
    void onATerminalTheQuestionComesFirst_data();
    void onATerminalTheQuestionComesFirst();
    void anEraseThatLeftTheCodesIsNoErase();
    void ctrlCAtTheQuestionEndsAtOnce();
};

void TestCodes::readsAndErasesTheCodesOfAnotherUnit()
{
    NotesUnit unit(NotesUnit::Mode::Good);
    if (unit.path().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));
    // Only 13 gets a meaning here; 08 is left out so that the fallback text "CODE 08" is checked
    // too.
    QFile meanings(rig.homePath() + QStringLiteral("/FaultCodes.ini"));
    QVERIFY(meanings.open(QIODevice::WriteOnly));
    meanings.write("[Codes]\r\n13=engine coolant temperature sensor\r\n");
    meanings.close();

    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--json"}, &report), 0);
    QCOMPARE(codesOf(report),
             (QStringList{"13:0:engine coolant temperature sensor", "08:3:CODE 08"}));
    QCOMPARE(report["codes"].toArray()[0].toObject()["presentNow"].toBool(), true);
    const QJsonObject identity = report["identity"].toObject();
    QCOMPARE(identity["partNumber"].toString(), QStringLiteral("0488 23710-AB123"));
    QVERIFY(identity["hex"].toString().startsWith(QStringLiteral("00 04 88 00")));
    QVERIFY(report["stopSent"].toBool());

    // The text says the same for people.
    QCOMPARE(rig.diagnose({"--port", unit.path()}), 0);
    QVERIFY(rig.output().contains("13 engine coolant temperature sensor, present now"));
    QVERIFY(rig.output().contains("08 CODE 08, last seen 3 starts ago"));

    QCOMPARE(rig.diagnose({"--port", unit.path(), "--clear", "--yes", "--json"}, &report), 0);
    QCOMPARE(codesOf(report), QStringList{});
    QVERIFY(report["cleared"].toBool());
    // Erase, stop, then a fresh D1: the program must read the codes back before it reports them
    // cleared.
    QVERIFY(unit.heard().contains(QByteArray::fromHex("C1F030D1F030")));
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--json"}, &report), 0);
    // An empty list alone could also mean that the codes were never read, so codesRead is checked
    // beside it.
    QVERIFY(report["codesRead"].toBool());
    QCOMPARE(codesOf(report), QStringList{});
}

void TestCodes::aUnitThatWillNotTellIsALinkFault_data()
{
    QTest::addColumn<NotesUnit::Mode>("mode");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("a silent unit") << NotesUnit::Mode::Silent << "no-answer"
                                   << "nothing came back";
    // 2E is the inverse of D1, the echo that was due.
    QTest::newRow("a wrong echo") << NotesUnit::Mode::WrongEcho << "no-codes"
                                  << "the unit answered D1 with 12, not 2E";
    QTest::newRow("garbage after the echo")
        << NotesUnit::Mode::Garbage << "no-codes"
        << "the unit echoed D1 but sent no whole frame after it";
}

void TestCodes::aUnitThatWillNotTellIsALinkFault()
{
    QFETCH(NotesUnit::Mode, mode);
    QFETCH(QString, failure);
    QFETCH(QString, said);
    NotesUnit unit(mode);
    if (unit.path().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(rig.diagnose({"--port", unit.path()}), 1);
    // Covers the whole run with the start of the process, so a unit that never answers must not
    // hold the program up for long.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(rig.output().contains(said.toUtf8()), rig.output().constData());
    QVERIFY(rig.output().contains(failure.toUtf8()));
    // The unit was told to stop last, whatever it said before.
    QCOMPARE(unit.heard().back(), char(0x30));

    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--json"}, &report), 1);
    QCOMPARE(report["failures"].toArray()[0].toObject()["class"].toString(), failure);
    QVERIFY(report["codes"].isNull());
    QVERIFY(report["stopSent"].toBool());
}

void TestCodes::erasingAsksOrNeedsYes()
{
    NotesUnit unit(NotesUnit::Mode::Good);
    if (unit.path().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));
    // No terminal to ask on: nothing is sent to the unit at all.
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--clear"}), 2);
    QVERIFY(rig.errors().contains("--yes"));
    QVERIFY(unit.heard().isEmpty());
}

void TestCodes::onATerminalTheQuestionComesFirst_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("erased");
    QTest::newRow("no keeps the codes") << QByteArray("n\n") << false;
    QTest::newRow("an empty answer is no") << QByteArray("\n") << false;
    QTest::newRow("yes erases them") << QByteArray("y\n") << true;
}

void TestCodes::onATerminalTheQuestionComesFirst()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, erased);
    NotesUnit unit(NotesUnit::Mode::Good);
    // A second terminal, apart from the unit's: this one plays the user's keyboard.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (unit.path().isEmpty() || terminal < 0 || ::grantpt(terminal) != 0 ||
        ::unlockpt(terminal) != 0)
        QSKIP("no pseudo-terminal can be opened on this machine");
    // The answer waits on the terminal for the question that reads it.
    QCOMPARE(::write(terminal, answer.constData(), size_t(answer.size())), ssize_t(answer.size()));
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));
    QProcess doctor;
    doctor.setStandardInputFile(QString::fromLocal8Bit(::ptsname(terminal)));
    doctor.setProcessChannelMode(QProcess::MergedChannels); // one stream, in the order written
    rig.startDoctor(doctor, {"--port", unit.path(), "--clear"});
    QVERIFY(doctor.waitForFinished(kTimeoutMs));
    ::close(terminal);
    const QByteArray said = doctor.readAll();
    QCOMPARE(doctor.exitCode(), 0);

    const qsizetype question = said.indexOf("Erase the stored fault codes?");
    QVERIFY2(question >= 0 && said.indexOf("[y/N]") > question, said.constData());
    // Nothing read or said before the question, and every result once after it.
    QVERIFY2(!said.left(question).contains("  13 ") && !said.left(question).contains("Erase:"),
             said.constData());
    QVERIFY2(said.count("Erase:") <= 1, said.constData());
    // Refused, the codes are listed once; erased, they are not listed at all, not even as they
    // were before the erase.
    QCOMPARE(said.count("  13 "), erased ? 0 : 1);
    QCOMPARE(said.count("  08 "), erased ? 0 : 1);
    QCOMPARE(unit.heard().contains(char(0xC1)), erased);
}

void TestCodes::anEraseThatLeftTheCodesIsNoErase()
{
    NotesUnit unit(NotesUnit::Mode::KeepsCodes);
    if (unit.path().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--clear", "--yes"}), 1);
    QVERIFY2(rig.output().contains("Erase: failed: the unit kept its codes: 13, 08\n"),
             rig.output().constData());
    QJsonObject report;
    QCOMPARE(rig.diagnose({"--port", unit.path(), "--clear", "--yes", "--json"}, &report), 1);
    // The default of true makes a missing field fail the test.
    QCOMPARE(report["cleared"].toBool(true), false);
    QCOMPARE(report["failures"].toArray()[0].toObject()["class"].toString(),
             QStringLiteral("codes-kept"));
    QCOMPARE(codesOf(report).size(), 2);
    QVERIFY(unit.heard().contains(QByteArray::fromHex("C1F030D1F030")));
}

// The question waits on a terminal; Ctrl+C there ends the run at once, nothing erased.
void TestCodes::ctrlCAtTheQuestionEndsAtOnce()
{
    NotesUnit unit(NotesUnit::Mode::Good);
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (unit.path().isEmpty() || terminal < 0 || ::grantpt(terminal) != 0 ||
        ::unlockpt(terminal) != 0)
        QSKIP("no pseudo-terminal can be opened on this machine");
    // Copied, because ptsname returns a buffer of its own that a later call may overwrite.
    const QByteArray keyboard = ::ptsname(terminal);
    Rig rig;
    rig.setRun(QStringLiteral("--codes"));
    QProcess doctor;
    // Runs in the child between fork and exec, once QProcess has set up the standard channels, so
    // the terminal replaces the pipe on standard input. Only calls that are allowed after a fork,
    // such as open and dup2, may stand here.
    doctor.setChildProcessModifier([keyboard] {
        const int fd = ::open(keyboard.constData(), O_RDWR);
        if (fd >= 0)
            ::dup2(fd, STDIN_FILENO);
    });
    rig.startDoctor(doctor, {"--port", unit.path(), "--clear"});
    QByteArray errors;
    QElapsedTimer asked;
    asked.start();
    // The pieces are added up because the prompt may arrive split over two reads. The loop also
    // ends when the program does, so an early exit fails the check below instead of using up the
    // whole timeout.
    while (!errors.contains("[y/N]") && asked.elapsed() < kTimeoutMs &&
           doctor.state() == QProcess::Running) {
        doctor.waitForReadyRead(100);
        errors += doctor.readAllStandardError();
    }
    QVERIFY2(errors.contains("[y/N]"), errors.constData());
    ::kill(pid_t(doctor.processId()), SIGINT);
    // Generous: a question that waits for Enter never ends at all.
    QVERIFY(doctor.waitForFinished(10'000));
    ::close(terminal);
    // A normal exit shows that the program handled the signal; death by SIGINT would count as a
    // crash exit.
    QCOMPARE(doctor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(doctor.exitCode(), 1);
    QVERIFY(doctor.readAllStandardError().contains("interrupted; nothing was sent"));
    QVERIFY(unit.heard().isEmpty());
}

QTEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"
