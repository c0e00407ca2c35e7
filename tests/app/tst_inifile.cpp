/*
 * Exercises the reading and writing of INI values on real files in temporary folders: which
 * section and key match, which bytes a save leaves behind, and what happens when the disk or the
 * path refuses. The usual path is to put raw bytes in place with writeFile, act through the INI
 * functions and compare raw bytes again, so that a stray change to a comment, a blank line or a
 * line break is noticed. Failures come from a really full disk or from Fault, which hooks into the
 * steps of a save. That hook is shared by the whole process, so a Fault has to end before other
 * saves are expected to work.
 */
#include "FullDisk.h"
#include "IniFile.h"
#include "SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/stat.h>

using namespace vortana;

namespace {

// The name is fixed, so a second call for the same folder replaces the first contents. The file is
// closed on return, which puts the bytes on disk before the caller reads them. An empty path means
// that it couldn't be opened.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("Local.Ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// A file that can't be opened gives the same empty array as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds what a careless rewrite would lose: a comment, a blank line, blanks around '=' and a key
// with a blank inside.
const QByteArray kSample = "; hand-made comment\r\n"
                           "[Skins]\r\n"
                           "UseSkins=True\r\n"
                           "SkinScheme = Night \r\n"
                           "Form Resolution=800x480\r\n"
                           "\r\n"
                           "[frmMain]\r\n"
                           "Com Port=2\r\n";

// Hidden and system entries are listed too, so that a leftover temporary file shows even when its
// name starts with a dot.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Makes one step of every save fail while it lives, and counts the steps seen.
struct Fault
{
    QList<FileFaults::Step> seen;
    // The injector keeps a pointer to this object, so a Fault must stay where it was built until
    // it is destroyed. Without a failing step it only records; with one, that step gets ENOSPC and
    // the others 0, which lets them go ahead.
    explicit Fault(std::optional<FileFaults::Step> failing = std::nullopt)
    {
        FileFaults::SetInjectorForTests([this, failing](FileFaults::Step step) {
            seen.append(step);
            return failing && *failing == step ? ENOSPC : 0;
        });
    }
    // Takes the hook out again; a later save would otherwise call into a destroyed object.
    ~Fault() { FileFaults::SetInjectorForTests({}); }
};

QByteArray withBom(const QString &text, const QByteArray &encoding)
{
    if (encoding == "UTF-8")
        return "\xEF\xBB\xBF" + text.toUtf8();
    const bool big = encoding == "UTF-16BE";
    // The encoder adds no mark by default, so the two bytes are put in front by hand: FE FF for
    // big-endian, FF FE for little-endian.
    QStringEncoder encoder(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return (big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + QByteArray(encoder(text));
}

} // namespace

// Lets a Step be a column of a QTest table and be fetched from it.
Q_DECLARE_METATYPE(vortana::FileFaults::Step)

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
        // A key is looked up in its own section only, although UseSkins does exist under [Skins].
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
        const QString path = writeFile(dir, kSample);
        QCOMPARE(ReadIniValue(section, key, path), expected);
        // A section read once must give the same answer as the single lookup above, for found and
        // missing values alike.
        QCOMPARE(IniSection(path, section, {key}).read(key), expected);
    }

    void aSectionReadOnceFindsWhatEachReadFinds()
    {
        // The first section of a name and the first line of a key count; a value
        // is cut at 254 characters; a key without '=' or behind ';' is none.
        QTemporaryDir dir;
        // In the first [A], x=1 wins over the later " X = 2 ". The last [a] has the same name but
        // comes second, so w=5 is never found.
        const QByteArray text =
            "[A]\r\nx=1\r\n X = 2 \r\n;y=3\r\nnokey\r\nlong=" + QByteArray(300, 'v') +
            "\r\n[b]\r\nz=4\r\n[a]\r\nw=5\r\n";
        // The second pass puts a UTF-8 mark before the first header, which must not hide section
        // A.
        for (const QByteArray &contents : {text, QByteArray("\xEF\xBB\xBF") + text}) {
            const QString path = writeFile(dir, contents);
            const QStringList keys{"x", "X ", ";y", "y", "nokey", "long", "z", "w"};
            for (const QString section : {"A", " a ", "B", "C"}) {
                const IniSection once(path, section, keys);
                // find is compared with FindIniValue, not with fixed texts, so the two ways of
                // reading can't drift apart on odd keys such as "X " or ";y".
                for (const QString &key : keys)
                    QCOMPARE(once.find(key), FindIniValue(section, key, path));
                // A key not asked for is not kept.
                QVERIFY(!IniSection(path, section, {"w"}).find("x"));
            }
        }
        QVERIFY(!IniSection(dir.filePath("missing.ini"), "A", {"x"}).find("x"));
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
        // 300 characters are stored and the first 254 come back; the file here also uses plain LF
        // breaks.
        QCOMPARE(ReadIniValue("Skins", "SkinScheme", path), QString(254, QLatin1Char('x')));
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Only the changed line is written anew, and it loses the blanks around '='; the other
        // lines keep their bytes.
        QTest::newRow("changes only the key's line")
            << kSample << "skins"
            << "skinscheme"
            << "Day" << QByteArray(kSample).replace("SkinScheme = Night ", "SkinScheme=Day");
        // The new key goes after the last key of its section and before the blank line that closes
        // it, not after that line.
        QTest::newRow("adds a key at the end of its section")
            << kSample << "Skins"
            << "Extra"
            << "1" << QByteArray(kSample).replace("800x480\r\n", "800x480\r\nExtra=1\r\n");
        // The missing break has to be added first, or the new key would run on into "Com Port=2".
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
        // CR and LF each become one blank, so the value is stored as "x  [b]" with two blanks.
        // Written raw, it would open a section of its own.
        QTest::newRow("a line break in a value stays on its line")
            << QByteArray("[a]\r\nk=1\r\n") << "a"
            << "k"
            << "x\r\n[b]" << QByteArray("[a]\r\nk=x  [b]\r\n");
        QTest::newRow("names are stored trimmed, as they are read")
            << QByteArray("[a]\r\n") << " a "
            << " k "
            << "1" << QByteArray("[a]\r\nk=1\r\n");
        // j exists in [b] and in the second [A], yet it is added to the first [a], because readers
        // look only there.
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
        // An empty "before" leaves the file missing, which is what the row that creates it needs.
        if (!before.isEmpty())
            path = writeFile(dir, before);
        QVERIFY(WriteIniValue(section, key, value, path));
        QCOMPARE(readFile(path), after);
        // Reading back gives the value with its breaks already turned into blanks, so the expected
        // text is changed the same way.
        QCOMPARE(ReadIniValue(section, key, path),
                 QString(value).replace('\r', ' ').replace('\n', ' '));
        // Nothing but the file itself is left in the folder (no temporary file).
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Local.Ini")});
    }

    void refusedWritesReportFalseAndChangeNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", QString()));
        // A missing folder makes the save fail; it isn't created on the way.
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", dir.filePath("missing/Local.Ini")));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

        QVERIFY(QDir(dir.path()).mkdir("AFolder"));
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", dir.filePath("AFolder")));

        const QString path = writeFile(dir, kSample);
        QFile::setPermissions(path, QFile::ReadOwner);
        // A user such as root can write in spite of the permissions, so the refusal can't be seen
        // there and the rest is skipped.
        if (QFileInfo(path).isWritable())
            QSKIP("running with rights that ignore file permissions");
        // Replacing a file by rename needs rights on the folder only, so a read-only file has to
        // be respected by a check of its own.
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "False", path));
        QCOMPARE(readFile(path), kSample);
    }

    void aFullDiskLeavesTheFileAsItWas()
    {
        test::FullDisk disk;
        if (!disk.mounted())
            QSKIP(disk.reason());
        const QString path = disk.filePath("Local.Ini");
        {
            // The block closes the file, and so flushes it, while the disk still has room.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kSample);
        }
        QVERIFY(disk.fill());
        QVERIFY(
            !WriteIniValues({{"frmMain", "Com Port", "3"}, {"frmMain", "TypeUnits", "2"}}, path));
        QCOMPARE(readFile(path), kSample);
        // The filler is what takes up the room; nothing else may be left beside the old file, no
        // half-written copy included.
        QCOMPARE(filesIn(disk.path()), (QStringList{".filler", "Local.Ini"}));

        // The same save works once there is room, which shows that the full disk was the reason
        // for the refusal.
        disk.release();
        QVERIFY(
            WriteIniValues({{"frmMain", "Com Port", "3"}, {"frmMain", "TypeUnits", "2"}}, path));
        QCOMPARE(readFile(path),
                 QByteArray(kSample).replace("Com Port=2\r\n", "Com Port=3\r\nTypeUnits=2\r\n"));
    }

    void aFailingStepIsReported_data()
    {
        QTest::addColumn<FileFaults::Step>("step");
        QTest::addColumn<bool>("keepsOldFile");
        QTest::newRow("write cut short") << FileFaults::Step::Write << true;
        QTest::newRow("sync finds no room") << FileFaults::Step::Sync << true;
        QTest::newRow("rename refused") << FileFaults::Step::Rename << true;
        // By this step the rename has already put the new file in place, so the old contents are
        // gone although the save reports failure. A false result therefore doesn't always mean
        // that nothing changed.
        QTest::newRow("folder not synced") << FileFaults::Step::SyncFolder << false;
    }
    void aFailingStepIsReported()
    {
        QFETCH(FileFaults::Step, step);
        QFETCH(bool, keepsOldFile);
        QTemporaryDir dir;
        const QString path = writeFile(dir, kSample);
        {
            // The fault lives only inside this block, so the checks below run with the hook
            // removed.
            Fault fault(step);
            QVERIFY(!WriteIniValue("frmMain", "Com Port", "4", path));
        }
        QCOMPARE(readFile(path) == kSample, keepsOldFile);
        QCOMPARE(filesIn(dir.path()), QStringList{"Local.Ini"});
        // A page or an export says why it was not written, as the system words it.
        QString why;
        {
            Fault fault(step);
            QVERIFY(!ReplaceFileContents(path, "other\r\n", &why));
        }
        // The injected error is ENOSPC for every step, so the reason must be the system's text for
        // it, whichever step failed.
        QCOMPARE(why, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }

    void theValuesOfOneSaveGoInOneReplacement()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, kSample);
        // With no failing step it merely counts, and it keeps counting until the end of the test.
        Fault fault;
        QVERIFY(WriteIniValues({{"frmMain", "Com Port", "4"},
                                {"frmMain", "TypeUnits", "2"},
                                {"frmColors", "AutoApply", "True"}},
                               path));
        // Three values in two sections cost one rename, so a reader sees all of them or none.
        QCOMPARE(fault.seen.count(FileFaults::Step::Rename), 1);
        QCOMPARE(readFile(path),
                 QByteArray(kSample).replace("Com Port=2\r\n", "Com Port=4\r\nTypeUnits=2\r\n") +
                     "[frmColors]\r\nAutoApply=True\r\n");

        // A bad entry anywhere stores none of them.
        QVERIFY(!WriteIniValues({{"frmMain", "Com Port", "1"}, {"", "TypeUnits", "1"}}, path));
        // The first entry was valid, but the empty section name in the second refuses the whole
        // call: Com Port stays 4 and doesn't become 1.
        QCOMPARE(ReadIniValue("frmMain", "Com Port", path), QStringLiteral("4"));

        // Values already stored as given are not written again.
        fault.seen.clear();
        // The key differs in letter case only and the value is the same, so the call succeeds
        // without a write step.
        QVERIFY(WriteIniValues({{"frmMain", "com port", "4"}}, path));
        QVERIFY(!fault.seen.contains(FileFaults::Step::Write));
    }

    void leftoversOfSavesCutShortAreRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Night.Ini");
        const QStringList leftovers{"Night.Ini.a1B2c3", "Night.Ini.XyZ9Qw",
                                    "Night.Ini.saving-k3Jd9a"};
        // backup, Backup and 201231 have six characters, as the first two leftovers do, but those
        // mix digits with capital and small letters. A cleanup that went by length alone would
        // delete a user's own copies. Files of another name, such as Day.Ini, are left alone too.
        const QStringList kept{"Night.Ini",        "Night.Ini.backup", "Night.Ini.Backup",
                               "Night.Ini.201231", "Night.Ini.bak",    "Day.Ini.a1B2c3"};
        for (const QString &name : leftovers + kept) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Colors]\r\n");
        }
        QVERIFY(WriteIniValue("Colors", "LabelForeColor", "255", path));
        QStringList expected = kept;
        // filesIn returns names in order, so the expected list has to be sorted as well.
        expected.sort();
        QCOMPARE(filesIn(dir.path()), expected);
    }

    void namedPipesAreNoFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Local.Ini");
        // Opening a pipe for reading normally blocks until somebody writes to it, so the code has
        // to notice the file type beforehand.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ReadIniValue("Skins", "UseSkins", path), QString());
        QVERIFY(!FindIniValue("Skins", "UseSkins", path));
        QVERIFY(!WriteIniValue("Skins", "UseSkins", "True", path));
        QVERIFY(timer.elapsed() < 60000); // never waits for a writer
        // The refused write must leave the pipe itself in place and not replace it with an
        // ordinary file.
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    void byteOrderMarksKeepTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("UTF-8 with a mark") << QByteArray("UTF-8");
        QTest::newRow("UTF-16 little-endian") << QByteArray("UTF-16LE");
        QTest::newRow("UTF-16 big-endian") << QByteArray("UTF-16BE");
    }
    void byteOrderMarksKeepTheirEncoding()
    {
        QFETCH(QByteArray, encoding);
        // The accented letters take two bytes in UTF-8 and one 16-bit unit in UTF-16, so decoding
        // with the wrong encoding would garble the scheme name.
        const QString before =
            QStringLiteral("[Skins]\r\nUseSkins=True\r\nSkinScheme=Nuit \u00e9t\u00e9\r\n"
                           "[frmMain]\r\nCom Port=2\r\n");
        QTemporaryDir dir;
        const QString path = writeFile(dir, withBom(before, encoding));
        QCOMPARE(ReadIniValue("skins", "UseSkins", path), QStringLiteral("True"));
        QCOMPARE(ReadIniValue("Skins", "SkinScheme", path), QStringLiteral("Nuit \u00e9t\u00e9"));

        QVERIFY(WriteIniValues({{"frmMain", "Com Port", "3"},
                                {"frmMain", "TypeUnits", "2"},
                                {"frmColors", "AutoApply", "False"}},
                               path));
        const QString after = QString(before).replace("Com Port=2", "Com Port=3\r\nTypeUnits=2") +
                              QStringLiteral("[frmColors]\r\nAutoApply=False\r\n");
        // A changed key, an added key and an added section must all be in the encoding of the
        // mark, and the mark itself must still be there once, at the front.
        QCOMPARE(readFile(path), withBom(after, encoding));
        QCOMPARE(ReadIniValue("frmColors", "AutoApply", path), QStringLiteral("False"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
