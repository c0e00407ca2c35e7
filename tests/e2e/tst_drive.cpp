#include "AppContext.h"
#include "BarGauge.h"
#include "Capture.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "CaptureReplay.h"
#include "DriveRig.h"
#include "HomeWriter.h"
#include "IniFile.h"
#include "PortMap.h"
#include "ProcessPids.h"
#include "QtSerialLink.h"
#include "ScreenFlow.h"
#include "SimulatorThread.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmEngine.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QDir>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vortana;
using namespace vortana::screens;
using vortana::test::click;
using vortana::test::Drive;

namespace {

constexpr quint8 kStop = 0x30;
const QString kNotAvailable = QStringLiteral("N/A");

// The gauges the stream request carries: a decoder row whose register, and
// second byte where it has one, were requested.
QList<int> streamedGauges(const AppState &s)
{
    QList<int> gauges;
    for (const ProcessPids::DecoderRow &row : ProcessPids::kDecoderRows) {
        if (row.gauge == 0 || !s.registers.RequestedRegisters[row.code])
            continue;
        if (row.bytes == 2 && !s.registers.RequestedRegisters[row.code + 1])
            continue;
        gauges << row.gauge;
    }
    return gauges;
}

double shown(const frmEngine &screen, int gauge)
{
    return screen.ProgressBar(gauge)->Text().toDouble();
}

} // namespace

class TestDrive : public QObject
{
    Q_OBJECT

private slots:
    void wholeDrive();
    void silentUnitFailsToInitialize();
    void portThatCannotBeOpened();
    void recordedDriveReplaysTheSame();
    void anOverheatingEngineIsShownCritical();
};

void TestDrive::wholeDrive()
{
    Drive d(ecusim::EcuOptions{});
    QVERIFY(d.start());
    QPointer<frmMain> mainMenu = d.flow->mainMenu();
    QCOMPARE(d.app.state.choices.ComPort, 1);

    click(mainMenu, 0); // CONNECT: the handshake and the scan block until done
    QVERIFY(d.prompter.shown.isEmpty());
    QVERIFY(!d.app.state.link.Connecting);
    QVERIFY(d.app.state.link.LinkActive);
    QPointer<frmMenu> dataMenu = d.flow->dataMenu();
    QVERIFY(dataMenu && dataMenu->isVisible());
    QTRY_VERIFY(!mainMenu);
    QCOMPARE(d.finished->count(), 0);
    const ecusim::RegisterSet offered = ecusim::DefaultOfferedRegisters();
    for (int r = 0; r < 36; ++r)
        QCOMPARE(d.app.state.registers.AvailableRegisters[r], offered.test(r));

    click(dataMenu, 0); // DATA 1
    QPointer<frmEngine> engine = dataMenu->engineScreen();
    QVERIFY(engine && engine->isVisible());
    QVERIFY(!dataMenu->isVisible());
    const QList<int> gauges = streamedGauges(d.app.state);
    QVERIFY(gauges.contains(1) && gauges.contains(9) && gauges.contains(12));
    for (const int g : gauges)
        QTRY_VERIFY2_WITH_TIMEOUT(engine->ProgressBar(g)->Text() != kNotAvailable,
                                  qPrintable(QString::number(g)), 10000);
    // A running engine: idle speed, a charging battery, a plausible coolant.
    QVERIFY(shown(*engine, 1) >= 400 && shown(*engine, 1) <= 8000);
    QVERIFY(shown(*engine, 9) >= 11 && shown(*engine, 9) <= 15.5);
    QVERIFY(shown(*engine, 12) > -40 && shown(*engine, 12) < 130);
    QVERIFY(engine->ProgressBar(1)->Value() > 0);
    // The readings keep moving with the engine.
    QSet<QString> readings;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const int g : gauges)
                readings.insert(QString::number(g) + QLatin1Char(':') +
                                engine->ProgressBar(g)->Text());
            return readings.size() >= gauges.size() + 3;
        }(),
        10000);

    const qsizetype heard = d.unit.received().size();
    click(engine, 4); // CLOSE
    QTRY_VERIFY(dataMenu->isVisible());
    QTRY_VERIFY(!engine);
    QTest::qWait(100); // anything more would have reached the unit by now
    QCOMPARE(d.unit.received().mid(heard), QByteArray(1, char(kStop)));

    click(dataMenu, 3); // MAIN MENU
    QVERIFY(!d.app.state.link.LinkActive);
    mainMenu = d.flow->mainMenu();
    QVERIFY(mainMenu && mainMenu->isVisible());
    QTest::mouseClick(mainMenu->lblEnglish(), Qt::LeftButton);
    click(mainMenu, 3); // EXIT
    QCOMPARE(d.finished->count(), 1);
    QCOMPARE(ReadIniValue(QStringLiteral("frmMain"), QStringLiteral("Com Port"), d.localIni()),
             QStringLiteral("1"));
    QCOMPARE(ReadIniValue(QStringLiteral("frmMain"), QStringLiteral("TypeUnits"), d.localIni()),
             QStringLiteral("2"));
}

void TestDrive::silentUnitFailsToInitialize()
{
    ecusim::EcuOptions options;
    options.fault = ecusim::Fault::Silent;
    Drive d(options);
    QVERIFY(d.start());
    QPointer<frmMain> mainMenu = d.flow->mainMenu();

    click(mainMenu, 0);
    QCOMPARE(mainMenu->ProgressGauge()->Text(), QStringLiteral("INITIALIZING FAILED"));
    QVERIFY(d.app.state.link.Connecting);
    click(mainMenu, 3); // refused while the failure is pending
    QVERIFY(mainMenu && mainMenu->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(d.messages, QStringList{QStringLiteral("INITIALIZE FAILED")}, 10000);
    QVERIFY(!d.app.state.link.Connecting);
    QCOMPARE(mainMenu->ProgressGauge()->Text(), QStringLiteral("VORTANA"));
    QVERIFY(!d.flow->dataMenu());

    click(mainMenu, 3);
    QCOMPARE(d.finished->count(), 1);
}

void TestDrive::portThatCannotBeOpened()
{
    Drive d(ecusim::EcuOptions{});
    QVERIFY(d.start());
    click(d.flow->mainMenu(), 0);
    QPointer<frmMenu> dataMenu = d.flow->dataMenu();
    QVERIFY(dataMenu && dataMenu->isVisible());

    // The adapter is pulled between the scan and DATA 1.
    d.ports.setOverride(QDir(d.home.path()).filePath(QStringLiteral("no-such-tty")));
    click(dataMenu, 0);
    QCOMPARE(d.messages, QStringList{QStringLiteral("UNABLE TO OPEN COM 1")});
    QPointer<frmEngine> engine = dataMenu->engineScreen();
    QVERIFY(engine && engine->isVisible());
    QTest::qWait(300);
    QCOMPARE(engine->ProgressBar(1)->Text(), kNotAvailable);

    click(engine, 4);
    QTRY_VERIFY(dataMenu->isVisible());
    click(dataMenu, 3);
    QVERIFY(d.flow->mainMenu() && d.flow->mainMenu()->isVisible());
    click(d.flow->mainMenu(), 3);
    QCOMPARE(d.finished->count(), 1);
}

// CONNECT, then DATA 1; the engine data screen, or null when the link did not come up.
QPointer<frmEngine> connectAndStream(Drive &d)
{
    click(d.flow->mainMenu(), 0);
    QPointer<frmMenu> dataMenu = d.flow->dataMenu();
    if (!dataMenu || !d.app.state.link.LinkActive)
        return nullptr;
    click(dataMenu, 0);
    return dataMenu->engineScreen();
}

QStringList gaugeTexts(const frmEngine &engine)
{
    QStringList texts;
    for (int g = 1; g <= 20; ++g)
        texts << engine.ProgressBar(g)->Text();
    return texts;
}

void TestDrive::recordedDriveReplaysTheSame()
{
    // A drive that ends with the car dropping the line, so the capture ends on the
    // very frame the gauges show last. (Closing the screen instead may leave a frame
    // the unit finished after the stop byte: on the wire, so replayed, but not shown.)
    ecusim::EcuOptions car;
    car.fault = ecusim::Fault::HangUp;
    car.hangUpAfterFrames = 60;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drive.txt"));
    QStringList shownLast;
    decltype(AppState{}.registers.AvailableRegisters) offered{};
    {
        Drive d(car);
        capture::CaptureFile capture(d.clock);
        QVERIFY(capture.open(path));
        d.capture = &capture;
        QVERIFY(d.start());
        QPointer<frmEngine> engine = connectAndStream(d);
        QVERIFY(engine);
        QTRY_VERIFY_WITH_TIMEOUT(d.unit.hasHungUp(), 15000);
        // The program sees the line drop once it has read all that came before,
        // and closes the channel: from then on the gauges stay as they are. (A
        // busy machine may take a while to get there.)
        QVERIFY(!d.links.isEmpty());
        const QPointer<link::SerialLink> stream = d.links.constLast();
        QTRY_VERIFY_WITH_TIMEOUT(!stream || !stream->isOpen(), 15000);
        shownLast = gaugeTexts(*engine);
        QVERIFY(shownLast.count(kNotAvailable) < 10);
        offered = d.app.state.registers.AvailableRegisters;
        capture.close();
    }

    QString error;
    const std::optional<capture::Capture> drive = capture::ReadCaptureFile(path, &error);
    QVERIFY2(drive, qPrintable(error));
    QVERIFY(drive->frameCount() > 50);

    Drive d([&] { return ecusim::ReplayModel(*drive, {}); });
    QVERIFY(d.start());
    QPointer<frmEngine> engine = connectAndStream(d);
    QVERIFY(engine);
    QCOMPARE(d.app.state.registers.AvailableRegisters, offered);
    // The replay plays the captured frames at their pace and falls silent on the last.
    QTRY_COMPARE_WITH_TIMEOUT(gaugeTexts(*engine), shownLast, 15000);
}

void TestDrive::anOverheatingEngineIsShownCritical()
{
    // The unit holds its coolant at 115 C (the byte is the degrees plus 50); a new
    // home warns from 100 and calls 110 critical.
    ecusim::EcuOptions options;
    options.courses = {*ecusim::ParseCourse(QStringLiteral("08:hold:165"))};
    Drive d(options);
    QVERIFY(d.start());
    click(d.flow->mainMenu(), 0); // CONNECT
    QPointer<frmMenu> dataMenu = d.flow->dataMenu();
    QVERIFY(dataMenu && dataMenu->isVisible());
    click(dataMenu, 0); // DATA 1
    QPointer<frmEngine> engine = dataMenu->engineScreen();
    QVERIFY(engine);
    QTRY_COMPARE_WITH_TIMEOUT(engine->ProgressBar(12)->Text(), QStringLiteral("115"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->lblCaption()->text(),
                              QStringLiteral("ENGINE - COOLANT CRITICAL"), 10000);
    click(engine, 4); // CLOSE
    QTRY_VERIFY(!engine);
}

QTEST_MAIN(TestDrive)
#include "tst_drive.moc"
