/*
 * Two table-driven tests, their bodies run once per row of the matching _data() function. One
 * builds DeviceFacts by hand, so no real port is needed, and checks the failure name and the
 * wording ClassifyOpenFailure gives. The other checks the text registerName gives for a register
 * number. In the first test the row's tag is input as well as a label.
 */
#include "OpenFailure.h"
#include "ReportFormat.h"

#include <QTest>

#include <cerrno>

using namespace vortana::doctor;

class TestParts : public QObject
{
    Q_OBJECT

private slots:
    void openFailures_data();
    void openFailures();
    void registerNames_data();
    void registerNames();
};

void TestParts::openFailures_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("accessErrno");
    QTest::addColumn<int>("openErrno");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reasonHas");

    QTest::newRow("missing") << false << 0 << 0 << QStringList{} << "no-device"
                             << "does not exist";
    QTest::newRow("not allowed names the group to join")
        << true << EACCES << EACCES << QStringList{} << "no-permission"
        << "usermod -aG dialout";
    // The columns up to the holders equal those of the row above; only the tag sets the two apart,
    // as openFailures() searches it for "without read".
    QTest::newRow("a group without read and write bits is no group to join")
        << true << EACCES << EACCES << QStringList{} << "no-permission"
        << "joining a group will not help";
    QTest::newRow("openable, so held by another program")
        << true << 0 << 0 << QStringList{"minicom (pid 42)"} << "port-busy"
        << "minicom (pid 42)";
    // EBUSY with no known holder is still port-busy, but the reason can only speak of another
    // program.
    QTest::newRow("an exclusive open by someone else")
        << true << 0 << EBUSY << QStringList{} << "port-busy"
        << "another program";
    QTest::newRow("a device node with nothing behind it")
        << true << 0 << ENXIO << QStringList{} << "no-device"
        << "no device answers";
    QTest::newRow("anything else") << true << 0 << EIO << QStringList{} << "open-failed"
                                   << "would not open";
}

void TestParts::openFailures()
{
    QFETCH(bool, exists);
    QFETCH(int, accessErrno);
    QFETCH(int, openErrno);
    QFETCH(QStringList, holders);
    QFETCH(QString, failure);
    QFETCH(QString, reasonHas);
    DeviceFacts facts;
    facts.device = QStringLiteral("/dev/ttyUSB0");
    facts.exists = exists;
    facts.accessErrno = accessErrno;
    facts.openErrno = openErrno;
    facts.group = QStringLiteral("dialout");
    // True for a tag without that text, so rewording the tag of the "without read and write bits"
    // row would turn its expected reason into the usermod one.
    facts.groupMayReadWrite = !QByteArray(QTest::currentDataTag()).contains("without read");
    facts.holders = holders;
    const OpenFailureReason why = ClassifyOpenFailure(facts);
    QCOMPARE(failureName(why.failure), failure);
    QVERIFY2(why.reason.contains(reasonHas), qPrintable(why.reason));
    QVERIFY(why.reason.contains(facts.device));
}

void TestParts::registerNames_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("name");
    QTest::newRow("engine speed") << 0x00 << "RPM";
    // A second byte is described through the register before it: 0x01 through RPM at 0x00, 0x03
    // through 0x02, which is shown nowhere itself.
    QTest::newRow("its second byte") << 0x01 << "second byte of RPM";
    QTest::newRow("assembled and dropped") << 0x02 << "shown nowhere";
    QTest::newRow("second byte of that") << 0x03 << "second byte, shown nowhere";
    QTest::newRow("coolant") << 0x08 << "COOLANT";
    QTest::newRow("never requested") << 0x0E << "never requested";
    QTest::newRow("received only") << 0x13 << "shown nowhere";
    QTest::newRow("right injection") << 0x22 << "INJ(RH)";
}

void TestParts::registerNames()
{
    QFETCH(int, reg);
    QFETCH(QString, name);
    QCOMPARE(registerName(reg), name);
}

QTEST_GUILESS_MAIN(TestParts)
#include "tst_parts.moc"
