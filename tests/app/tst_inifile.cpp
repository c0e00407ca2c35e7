#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vortana;

namespace {

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("Local.Ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kSample = "; hand-made comment\r\n"
                           "[Skins]\r\n"
                           "UseSkins=True\r\n"
                           "SkinScheme = Night \r\n"
                           "Form Resolution=800x480\r\n"
                           "\r\n"
                           "[frmMain]\r\n"
                           "Com Port=2\r\n";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact names") << "Skins"
                                     << "UseSkins"
                                     << "True";
        QTest::newRow("names ignore letter case") << "SKINS"
                                                  << "useskins"
                                                  << "True";
        QTest::newRow("blanks around the value are dropped") << "Skins"
                                                             << "SkinScheme"
                                                             << "Night";
        QTest::newRow("key with a blank inside") << "skins"
                                                 << "Form Resolution"
                                                 << "800x480";
        QTest::newRow("key of another section") << "frmMain"
                                                << "UseSkins"
                                                << "";
        QTest::newRow("missing section") << "Ports"
                                         << "COM1"
                                         << "";
        QTest::newRow("missing key") << "frmMain"
                                     << "TypeUnits"
                                     << "";
        QTest::newRow("last line of the file") << "frmMain"
                                               << "Com Port"
                                               << "2";
    }
    void reads()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QCOMPARE(ReadIniValue(section, key, writeFile(dir, kSample)), expected);
    }

    void readsNothingWithoutAFile()
    {
        QTemporaryDir dir;
        QCOMPARE(ReadIniValue("Skins", "UseSkins", QString()), QString());
        QCOMPARE(ReadIniValue("Skins", "UseSkins", dir.filePath("none.ini")), QString());
    }

    void longValuesAreCutAt254Characters()
    {
        QTemporaryDir dir;
        const QByteArray value(300, 'x');
        const QString path = writeFile(dir, "[Skins]\nSkinScheme=" + value + "\n");
        QCOMPARE(ReadIniValue("Skins", "SkinScheme", path), QString(254, QLatin1Char('x')));
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("changes only the key's line")
            << kSample << "skins"
            << "skinscheme"
            << "Day" << QByteArray(kSample).replace("SkinScheme = Night ", "SkinScheme=Day");
        QTest::newRow("adds a key at the end of its section")
            << kSample << "Skins"
            << "Extra"
            << "1" << QByteArray(kSample).replace("800x480\r\n", "800x480\r\nExtra=1\r\n");
        QTest::newRow("adds a key to the last section without a final break")
            << QByteArray("[frmMain]\r\nCom Port=2") << "frmMain"
            << "TypeUnits"
            << "1" << QByteArray("[frmMain]\r\nCom Port=2\r\nTypeUnits=1\r\n");
        QTest::newRow("adds a section")
            << kSample << "frmColors"
            << "AutoApply"
            << "False" << kSample + "[frmColors]\r\nAutoApply=False\r\n";
        QTest::newRow("keeps LF line breaks") << QByteArray("[a]\nk=1\n") << "a"
                                              << "j"
                                              << "2" << QByteArray("[a]\nk=1\nj=2\n");
        QTest::newRow("a line break in a value stays on its line")
            << QByteArray("[a]\r\nk=1\r\n") << "a"
            << "k"
            << "x\r\n[b]" << QByteArray("[a]\r\nk=x  [b]\r\n");
        QTest::newRow("names are stored trimmed, as they are read")
            << QByteArray("[a]\r\n") << " a "
            << " k "
            << "1" << QByteArray("[a]\r\nk=1\r\n");
        QTest::newRow("only the first section of a name counts")
            << QByteArray("[a]\r\nk=1\r\n[b]\r\nj=2\r\n[A]\r\nj=3\r\n") << "a"
            << "j"
            << "4" << QByteArray("[a]\r\nk=1\r\nj=4\r\n[b]\r\nj=2\r\n[A]\r\nj=3\r\n");
        QTest::newRow("creates the file") << QByteArray() << "Skins"
                                          << "UseSkins"
                                          << "True" << QByteArray("[Skins]\r\nUseSkins=True\r\n");
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Local.Ini"));
        if (!before.isEmpty())
            path = writeFile(dir, before);
        QVERIFY(WriteIniValue(section, key, value, path));
        QCOMPARE(readFile(path), after);
        QCOMPARE(ReadIniValue(section, key, path),
                 QString(value).replace('\r', ' ').replace('\n', ' '));
        // Nothing but the file itself is left in the folder (no temporary file).
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Local.Ini")});
    }

    void refusedWritesReportFalseAndChangeNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", QString()));
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", dir.filePath("missing/Local.Ini")));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

        QVERIFY(QDir(dir.path()).mkdir("AFolder"));
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", dir.filePath("AFolder")));

        const QString path = writeFile(dir, kSample);
        QFile::setPermissions(path, QFile::ReadOwner);
        if (QFileInfo(path).isWritable())
            QSKIP("running with rights that ignore file permissions");
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "False", path));
        QCOMPARE(readFile(path), kSample);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
