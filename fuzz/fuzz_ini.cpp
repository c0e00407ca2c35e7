// ReadIniValue / WriteIniValue on any file contents: nothing crashes, a value
// written reads back as stored, every other key reads as before the write, and a
// section read once (IniSection) finds what each read finds.
#include "FuzzInput.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace vortana;

namespace {

// Shared by all inputs of a run; each input rewrites the same file inside it, so nothing carries
// over from one to the next.
std::unique_ptr<QTemporaryDir> g_dir;

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_ini: %s %s\n", what, qPrintable(detail));
    std::abort();
}

const char *const kNames[] = {"Skins",   "UseSkins", "SkinScheme", "Form Resolution",
                              "frmMain", "Com Port", "Ports",      "COM1",
                              "Colors",  "a",        "A",          "x y"};

// A section or key name as the program uses them: letters, digits and inner blanks.
QString nameFrom(fuzz::FuzzInput &in)
{
    // Values below 192 pick from the 12 names, 16 values for each, so section and key often match
    // something in the file; the rest build a name of 1 to 6 characters. An exhausted input gives
    // 0, the first name.
    const quint8 pick = in.byte();
    if (pick < 0xC0)
        return QLatin1String(kNames[pick % std::size(kNames)]);
    QString name;
    const int n = 1 + in.below(6);
    static constexpr char kChars[] = "abcXYZ019 ";
    for (int i = 0; i < n; ++i)
        name += QLatin1Char(kChars[in.below(sizeof kChars - 1)]);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("k") : name;
}

// The section and key names as a simple reader of the text would find them.
QList<QPair<QString, QString>> namesIn(const QByteArray &bytes)
{
    QList<QPair<QString, QString>> pairs;
    QString section;
    const QString text = QString::fromLocal8Bit(bytes);
    // The CR LF pair comes first in the pattern so that it counts as one line break, not two.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.contains(u']')) {
            section = line.mid(1, line.indexOf(u']') - 1).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines starting with '=' and lines before the first named section are passed over, since
        // they give no section and key to ask for.
        if (eq > 0 && !section.isEmpty()) {
            const QString key = line.left(eq).trimmed();
            // The cap bounds the work per input, as each pair costs several lookups in the file.
            if (!key.isEmpty() && pairs.size() < 40)
                pairs.append({section, key});
        }
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_dir = std::make_unique<QTemporaryDir>();
    return g_dir->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The order of these reads fixes the input's layout: two names, a value of up to 300
    // characters, and whatever is left as the file's contents.
    fuzz::FuzzInput in(data, size);
    const QString section = nameFrom(in);
    const QString key = nameFrom(in);
    const QString value = in.text(300);
    const QByteArray contents = in.rest();

    // The inner scope closes the file, and so flushes it, before the first read by path below.
    const QString path = g_dir->filePath(QStringLiteral("Local.Ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(contents) != contents.size())
            fail("cannot write the test file");
    }

    // Entries of before and others share an index, which the check after the write relies on.
    auto others = namesIn(contents);
    QList<QString> before;
    for (const auto &[s, k] : others) {
        before.append(ReadIniValue(s, k, path));
        // A section read once finds what each read finds.
        if (IniSection(path, s, {k}).find(k) != FindIniValue(s, k, path))
            fail("a section read once reads otherwise:", s + u'/' + k);
    }
    const QString old = ReadIniValue(section, key, path);
    if (old.size() > kIniValueMaxLength)
        fail("a value read longer than the limit");

    if (!WriteIniValue(section, key, value, path))
        fail("a write to a writable file failed");

    // Mirrors what storing does to a value: CR and LF each become a blank, the ends are trimmed,
    // then the length is cut. A value of "a", CR, LF, "b" is thus expected back with two blanks
    // inside. Trimming comes before the cut, so a blank left last by the cut stays.
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    expected = expected.trimmed().left(kIniValueMaxLength);
    const QString back = ReadIniValue(section, key, path);
    if (back != expected)
        fail("the value written does not read back:", section + u'/' + key + u'=' + back);

    for (qsizetype i = 0; i < others.size(); ++i) {
        // Names match without regard to case, so a pair such as com1 counts as the written COM1
        // and may change.
        const auto &[s, k] = others[i];
        if (s.compare(section, Qt::CaseInsensitive) == 0 &&
            k.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        if (ReadIniValue(s, k, path) != before[i])
            fail("a write changed another key:", s + u'/' + k);
    }
    return 0;
}
