// A drive log in the formats other tools open: rows as the log holds them.
#include "LogExport.h"

#include <QBuffer>
#include <QtTest>

using namespace vortana::drivelog;

namespace {

// Checks the export of a drive log to MSL and CSV, plus the helpers that look up a format by name
// and propose an output path. The tests of content go through exported(), which runs
// ExportDriveLog between two memory buffers and hands back lines, so success and failure are both
// compared as plain lists. This sample holds the awkward cases: a comment, empty cells, a short
// row, a line that is no row and a last line without its newline.
const QByteArray kLog = "# vortana drive log, started 2027-01-03 12:00:00 UTC\n"
                        "seconds,RPM [rpm],COOLANT [C],LAT [deg],GPS FIX,events\n"
                        "0.022,750,85,-33.8500000,3,\n"
                        "0.044,,86,,,\n"
                        "0.066,2450,101,-33.8501370,3,COOLANT warning start\n"
                        "0.088,2450,101\n" // an older writer's short row
                        "no row at all\n"
                        "0.110,2500,102,-33.85"; // cut by a power cut

// A failure comes back as a one-line list with the error text, so a test that expects rows shows
// the reason in its mismatch.
QList<QByteArray> exported(ExportFormat format, const QByteArray &log = kLog)
{
    QBuffer in, out;
    in.setData(log);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    QString error;
    if (!ExportDriveLog(in, out, format, &error))
        return {"failed: " + error.toUtf8()};
    QByteArray text = out.data();
    if (!text.endsWith('\n'))
        return {"(no whole last line)"};
    // Without this the split would add an empty line after the last newline.
    text.chop(1);
    return text.split('\n');
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void mslHasNamesUnitsAndTheRows();
    void csvDropsTheCommentLine();
    void aFileWithoutHeaderIsRefused_data();
    void aFileWithoutHeaderIsRefused();
    void formatNamesAndDefaultPaths();
};

void TestExport::mslHasNamesUnitsAndTheRows()
{
    const QList<QByteArray> lines = exported(ExportFormat::Msl);
    // The row at 0.088 is filled up to six cells, hence its three tabs at the end. The line that
    // is no row and the cut one at 0.110 are both left out.
    QCOMPARE(lines, (QList<QByteArray>{
                        "Time\tRPM\tCOOLANT\tLAT\tGPS FIX\tMarker",
                        "s\trpm\tC\tdeg\t\t",
                        "0.022\t750\t85\t-33.8500000\t3\t",
                        "0.044\t\t86\t\t\t",
                        "0.066\t2450\t101\t-33.8501370\t3\tCOOLANT warning start",
                        "0.088\t2450\t101\t\t\t",
                    }));
}

void TestExport::csvDropsTheCommentLine()
{
    const QList<QByteArray> lines = exported(ExportFormat::Csv);
    QCOMPARE(lines, (QList<QByteArray>{
                        "seconds,RPM [rpm],COOLANT [C],LAT [deg],GPS FIX,events",
                        "0.022,750,85,-33.8500000,3,",
                        "0.044,,86,,,",
                        "0.066,2450,101,-33.8501370,3,COOLANT warning start",
                        "0.088,2450,101,,,",
                    }));
    // A cell with a comma stays one cell.
    QCOMPARE(
        exported(ExportFormat::Csv, "seconds,A,events\n1.0,2,\"X warning start;Y, z\"\n").value(1),
        QByteArray("1.0,2,\"X warning start;Y, z\""));
}

void TestExport::aFileWithoutHeaderIsRefused_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another CSV") << QByteArray("time,value\n1,2\n");
    QTest::newRow("a comment only")
        << QByteArray("# vortana drive log, started 2027-01-03 12:00:00 UTC\n");
}

void TestExport::aFileWithoutHeaderIsRefused()
{
    QFETCH(QByteArray, log);
    for (const ExportFormat format : {ExportFormat::Msl, ExportFormat::Csv})
        QCOMPARE(exported(format, log), (QList<QByteArray>{"failed: it has no header line"}));
}

void TestExport::formatNamesAndDefaultPaths()
{
    QCOMPARE(ExportFormatNamed("msl"), ExportFormat::Msl);
    QCOMPARE(ExportFormatNamed("csv"), ExportFormat::Csv);
    // Names match by exact case; an unknown one gives an empty result.
    QVERIFY(!ExportFormatNamed("MSL"));
    QCOMPARE(DefaultExportPath("/h/Logs/2027-01-03_12-00-00.csv", ExportFormat::Msl),
             QStringLiteral("/h/Logs/2027-01-03_12-00-00.msl"));
    // Swapping only the suffix would give the log's own path here, so CSV gets a longer ending.
    QCOMPARE(DefaultExportPath("/h/Logs/2027-01-03_12-00-00.csv", ExportFormat::Csv),
             QStringLiteral("/h/Logs/2027-01-03_12-00-00.export.csv"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
