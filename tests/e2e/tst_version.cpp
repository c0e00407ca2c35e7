#include <QProcess>
#include <QTest>

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    // The main menu's title says "VER 0.24": the command line says the same.
    void versionOnTheCommandLine()
    {
        QProcess program;
        program.start(QStringLiteral(VORTANA_EXECUTABLE), {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("vortana 0.24"));
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
