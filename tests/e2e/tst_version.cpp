#include <QProcess>
#include <QTest>

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    // The main menu's title says "VER 0.24": both programs say the same on the command
    // line, first, and then under which licence they come.
    void versionOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("the display") << QStringLiteral(VORTANA_EXECUTABLE) << QByteArray("vortana");
        QTest::newRow("the simulated unit")
            << QStringLiteral(ECUSIM_EXECUTABLE) << QByteArray("vortana-ecusim");
    }
    void versionOnTheCommandLine()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, name);
        QProcess process;
        process.start(program, {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        QCOMPARE(lines.constFirst(), name + " 0.24");
        QVERIFY(lines.contains("License GPL-3.0-or-later: GNU GPL version 3 or later "
                               "<https://www.gnu.org/licenses/gpl.html>."));
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
