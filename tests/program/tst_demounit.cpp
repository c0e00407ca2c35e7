// --demo's unit: the real vortana-ecusim from the build's program folder, and stand-ins
// for a simulator that is missing or fails, in a folder of their own.
#include "DemoUnit.h"
#include "PortExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

using vortana::program::DemoUnit;

namespace {

constexpr int kTimeoutMs = 10'000; // only ends a test that would otherwise hang

// The process is gone, or a zombie nobody reaps yet: it runs no more.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class TestDemoUnit : public QObject
{
    Q_OBJECT

private slots:
    void servesATerminalUntilItIsEnded();
    void aUnitThatCannotStartSaysWhy_data();
    void aUnitThatCannotStartSaysWhy();
};

void TestDemoUnit::servesATerminalUntilItIsEnded()
{
    qint64 pid = 0;
    {
        DemoUnit unit(QStringLiteral(VORTANA_BIN_DIR));
        QString error;
        QVERIFY2(unit.start(&error), qPrintable(error));
        pid = unit.processId();
        QVERIFY(pid > 0);
        QVERIFY2(unit.terminal().startsWith(QStringLiteral("/dev/")), qPrintable(unit.terminal()));

        // The demo's registers reach the unit: 0C has a gauge, 02 none.
        QSerialPort port(unit.terminal());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        auto exchange = [&](const char *sent, qsizetype expected) {
            return vortana::test::Exchange(port, sent, expected).toHex().toUpper();
        };
        QCOMPARE(exchange("FFFFEF", 1), QByteArray("10"));
        QCOMPARE(exchange("5A0C30", 3), QByteArray("A50CCF"));
        QCOMPARE(exchange("5A0230", 3), QByteArray("A5FECF"));
        QVERIFY(!hasEnded(pid));
    }
    QVERIFY(hasEnded(pid));
}

void TestDemoUnit::aUnitThatCannotStartSaysWhy_data()
{
    QTest::addColumn<QByteArray>("script"); // the stand-in; empty: none in the folder
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reasonHas");
    QTest::newRow("not in the folder") << QByteArray() << true << "vortana-ecusim is not in ";
    QTest::newRow("not executable")
        << QByteArray("#!/bin/sh\n") << false << "vortana-ecusim is not in ";
    QTest::newRow("ends at once, saying why")
        << QByteArray("#!/bin/sh\necho 'vortana-ecusim: no pseudo-terminal' >&2\nexit 1\n") << true
        << "vortana-ecusim ended before it gave a terminal (exit code 1): vortana-ecusim: no "
           "pseudo-terminal";
    QTest::newRow("dies of a signal")
        << QByteArray("#!/bin/sh\nkill -KILL $$\n") << true
        << "vortana-ecusim ended before it gave a terminal (it crashed)";
    QTest::newRow("names no terminal") << QByteArray("#!/bin/sh\necho hello\nexec sleep 30\n")
                                       << true << "vortana-ecusim named no terminal: hello";
    QTest::newRow("names a terminal that is not there")
        << QByteArray("#!/bin/sh\necho /dev/pts/no-such\nexec cat\n") << true
        << "vortana-ecusim named no terminal: /dev/pts/no-such";
}

void TestDemoUnit::aUnitThatCannotStartSaysWhy()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, executable);
    QFETCH(QString, reasonHas);
    QTemporaryDir folder;
    if (!script.isEmpty()) {
        QFile file(folder.filePath(QLatin1String(DemoUnit::kExecutable)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(file.fileName()).constData(), executable ? 0755 : 0644),
                 0);
    }
    DemoUnit unit(folder.path());
    QString error;
    QVERIFY(!unit.start(&error));
    QVERIFY2(error.startsWith(reasonHas), qPrintable(error));
    QVERIFY(unit.terminal().isEmpty());
    // A stand-in that would have waited is ended with the failed start.
    QCOMPARE(unit.processId(), 0);
}

QTEST_GUILESS_MAIN(TestDemoUnit)
#include "tst_demounit.moc"
