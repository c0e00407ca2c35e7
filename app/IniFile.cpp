#include "IniFile.h"

#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <QSet>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

namespace vortana {

namespace {

// The text of a file as lines are found in it. 8-bit files are kept as bytes
// and each line is decoded on its own, so lines the program never touches keep
// every byte even when they are not valid in the system's encoding; UTF-16
// files are kept as code units for the same reason.
enum class Encoding
{
    EightBit,
    Utf8Bom,
    Utf16LE,
    Utf16BE,
};

struct IniText
{
    Encoding encoding = Encoding::EightBit;
    QByteArray bytes; // 8-bit text after any byte-order mark
    QString units;    // UTF-16 text after the byte-order mark
    QByteArray tail;  // a last odd byte of a UTF-16 file, kept as it was
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LEBom("\xFF\xFE");
const QByteArray kUtf16BEBom("\xFE\xFF");

IniText decode(const QByteArray &file)
{
    IniText text;
    auto units = [&](qsizetype bom, bool bigEndian) {
        const qsizetype count = (file.size() - bom) / 2;
        text.units.resize(count);
        const auto *p = reinterpret_cast<const uchar *>(file.constData() + bom);
        for (qsizetype i = 0; i < count; ++i) {
            const uchar a = p[2 * i], b = p[2 * i + 1];
            text.units[i] = QChar(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
        text.tail = file.mid(bom + 2 * count);
    };
    if (file.startsWith(kUtf8Bom)) {
        text.encoding = Encoding::Utf8Bom;
        text.bytes = file.mid(kUtf8Bom.size());
    } else if (file.startsWith(kUtf16LEBom)) {
        text.encoding = Encoding::Utf16LE;
        units(kUtf16LEBom.size(), false);
    } else if (file.startsWith(kUtf16BEBom)) {
        text.encoding = Encoding::Utf16BE;
        units(kUtf16BEBom.size(), true);
    } else {
        text.bytes = file;
    }
    return text;
}

QByteArray encode(const IniText &text)
{
    auto units = [&](const QByteArray &bom, bool bigEndian) {
        QByteArray out = bom;
        out.reserve(bom.size() + 2 * text.units.size() + text.tail.size());
        for (const QChar c : text.units) {
            const char16_t u = c.unicode();
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
        }
        return out + text.tail;
    };
    switch (text.encoding) {
    case Encoding::Utf8Bom:
        return kUtf8Bom + text.bytes;
    case Encoding::Utf16LE:
        return units(kUtf16LEBom, false);
    case Encoding::Utf16BE:
        return units(kUtf16BEBom, true);
    case Encoding::EightBit:
        break;
    }
    return text.bytes;
}

// What the line code needs of a buffer of bytes or of UTF-16 code units.
char16_t unitAt(const QByteArray &b, qsizetype i)
{
    return uchar(b.at(i));
}
char16_t unitAt(const QString &s, qsizetype i)
{
    return s.at(i).unicode();
}
QString textOf(const QByteArray &b, qsizetype start, qsizetype length)
{
    return QString::fromLocal8Bit(b.constData() + start, length);
}
QString textOf(const QString &s, qsizetype start, qsizetype length)
{
    return s.mid(start, length);
}
void encodeInto(QByteArray &, const QString &text, QByteArray &out)
{
    out = text.toLocal8Bit();
}
void encodeInto(QString &, const QString &text, QString &out)
{
    out = text;
}
template <typename Buf> Buf encoded(const QString &text)
{
    Buf tag, out;
    encodeInto(tag, text, out);
    return out;
}

struct Line
{
    qsizetype start = 0; // offset of the first unit of the line
    qsizetype end = 0;   // offset just past its text, before any line break
    qsizetype next = 0;  // offset of the following line
};

// Splits on LF, CRLF or a lone CR without copying, so untouched lines keep their units.
template <typename Buf, typename Take> void forEachLine(const Buf &buf, Take take)
{
    qsizetype pos = 0;
    const qsizetype size = buf.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && unitAt(buf, end) != u'\n' && unitAt(buf, end) != u'\r')
            ++end;
        qsizetype next = end;
        if (next < size && unitAt(buf, next) == u'\r')
            ++next;
        if (next < size && unitAt(buf, next) == u'\n' &&
            (next == end || unitAt(buf, next - 1) == u'\r'))
            ++next;
        take(Line{pos, end, next});
        pos = next;
    }
}

template <typename Buf> QList<Line> splitLines(const Buf &buf)
{
    QList<Line> lines;
    forEachLine(buf, [&](const Line &line) { lines.append(line); });
    return lines;
}

// The section name when the line is a header "[name]", trimmed of blanks.
std::optional<QString> sectionOf(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

struct KeyValue
{
    QString key;
    QString value;
};

std::optional<KeyValue> keyValueOf(const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return std::nullopt;
    const QString key = text.left(eq).trimmed();
    if (key.isEmpty() || key.startsWith(QLatin1Char(';')))
        return std::nullopt;
    return KeyValue{key, text.mid(eq + 1).trimmed()};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives in a file: its line, or the last line of its section.
struct Location
{
    qsizetype keyLine = -1;
    qsizetype sectionLastLine = -1; // last non-blank line of the section (its header at least)
    QString value;
};

template <typename Buf>
Location locate(const Buf &buf, const QList<Line> &lines, const QString &section,
                const QString &key)
{
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = textOf(buf, lines[i].start, lines[i].end - lines[i].start);
        if (const auto name = sectionOf(text)) {
            if (where.sectionLastLine >= 0)
                break; // only the first section of that name counts
            inSection = sameName(*name, section);
            if (inSection)
                where.sectionLastLine = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!text.trimmed().isEmpty())
            where.sectionLastLine = i;
        const auto kv = keyValueOf(text);
        if (kv && sameName(kv->key, key)) {
            where.keyLine = i;
            where.value = kv->value;
            return where;
        }
    }
    return where;
}

template <typename Buf> Buf lineBreakOf(const Buf &buf)
{
    if (buf.contains(encoded<Buf>(QStringLiteral("\r\n"))))
        return encoded<Buf>(QStringLiteral("\r\n"));
    if (buf.contains(encoded<Buf>(QStringLiteral("\n"))))
        return encoded<Buf>(QStringLiteral("\n"));
    return encoded<Buf>(QStringLiteral("\r\n"));
}

template <typename Buf> bool endsWithBreak(const Buf &buf)
{
    if (buf.isEmpty())
        return false;
    const char16_t last = unitAt(buf, buf.size() - 1);
    return last == u'\n' || last == u'\r';
}

// One value stored into the text: the key's line rewritten, or the key added
// at the end of its section, or the section added at the end of the file.
template <typename Buf>
void store(Buf &buf, const QString &section, const QString &key, const QString &value)
{
    const QList<Line> lines = splitLines(buf);
    const Location where = locate(buf, lines, section, key);
    const Buf eol = lineBreakOf(buf);
    if (where.keyLine >= 0) {
        const Line &line = lines[where.keyLine];
        const QString text = textOf(buf, line.start, line.end - line.start);
        const QString keyText = text.left(text.indexOf(QLatin1Char('='))).trimmed();
        buf = buf.left(line.start) + encoded<Buf>(keyText + QLatin1Char('=') + value) +
              buf.mid(line.end);
    } else if (where.sectionLastLine >= 0) {
        const Line &line = lines[where.sectionLastLine];
        const Buf entry = encoded<Buf>(key + QLatin1Char('=') + value);
        if (line.next == line.end) // last line of the file has no break of its own
            buf = buf + eol + entry + eol;
        else
            buf = buf.left(line.next) + entry + eol + buf.mid(line.next);
    } else {
        if (!buf.isEmpty() && !endsWithBreak(buf))
            buf += eol;
        buf += encoded<Buf>(QLatin1Char('[') + section + QLatin1Char(']')) + eol;
        buf += encoded<Buf>(key + QLatin1Char('=') + value) + eol;
    }
}

template <typename Buf>
std::optional<QString> find(const Buf &buf, const QString &section, const QString &key)
{
    const Location where = locate(buf, splitLines(buf), section, key);
    if (where.keyLine < 0)
        return std::nullopt;
    return where.value.left(kIniValueMaxLength);
}

bool isAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmedAscii(QByteArrayView v)
{
    while (!v.isEmpty() && isAsciiBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isAsciiBlank(v.back()))
        v.chop(1);
    return v;
}

// The keys a reader asks for, case-folded; plain ASCII keys also as lower-case
// bytes, so a line of plain ASCII (most lines of most files) is matched without
// making text of it, and a large file of other keys reads quickly.
class WantedKeys
{
public:
    explicit WantedKeys(const QStringList &keys)
    {
        for (const QString &key : keys) {
            const QString folded = key.trimmed().toCaseFolded();
            m_folded.insert(folded);
            const QByteArray latin = folded.toLatin1();
            if (QString::fromLatin1(latin) == folded)
                m_ascii.insert(latin.toStdString());
        }
    }
    bool wants(const QString &folded) const { return m_folded.contains(folded); }
    bool wantsAscii(QByteArrayView key) const
    {
        m_lower.assign(key.data(), size_t(key.size()));
        for (char &c : m_lower)
            c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return m_ascii.contains(m_lower);
    }

private:
    QSet<QString> m_folded;
    std::unordered_set<std::string> m_ascii;
    mutable std::string m_lower; // reused from line to line
};

void keep(QHash<QString, QString> &values, const QString &folded, const QString &value)
{
    if (!values.contains(folded))
        values.insert(folded, value.left(kIniValueMaxLength));
}

// The section a line heads, or the key it holds when that is wanted, as sectionOf
// and keyValueOf read them.
std::optional<QString> readLine(const QString &text, bool inSection, const WantedKeys &wanted,
                                QHash<QString, QString> &values)
{
    if (auto name = sectionOf(text))
        return name;
    if (inSection) {
        if (const auto kv = keyValueOf(text)) {
            const QString folded = kv->key.toCaseFolded();
            if (wanted.wants(folded))
                keep(values, folded, kv->value);
        }
    }
    return std::nullopt;
}

std::optional<QString> readLine(const QString &buf, const Line &line, bool inSection,
                                const WantedKeys &wanted, QHash<QString, QString> &values)
{
    return readLine(textOf(buf, line.start, line.end - line.start), inSection, wanted, values);
}

std::optional<QString> readLine(const QByteArray &buf, const Line &line, bool inSection,
                                const WantedKeys &wanted, QHash<QString, QString> &values)
{
    const QByteArrayView raw(buf.constData() + line.start, line.end - line.start);
    if (std::any_of(raw.begin(), raw.end(), [](char c) { return uchar(c) >= 0x80; }))
        return readLine(textOf(buf, line.start, raw.size()), inSection, wanted, values);
    const QByteArrayView t = trimmedAscii(raw);
    if (t.startsWith('[')) {
        if (const qsizetype close = t.indexOf(']'); close >= 0)
            return QString::fromLatin1(trimmedAscii(t.sliced(1, close - 1)));
    }
    const qsizetype eq = raw.indexOf('=');
    if (!inSection || eq <= 0)
        return std::nullopt;
    const QByteArrayView key = trimmedAscii(raw.first(eq));
    if (key.isEmpty() || key.startsWith(';') || !wanted.wantsAscii(key))
        return std::nullopt;
    keep(values, QString::fromLatin1(key).toCaseFolded(),
         QString::fromLatin1(trimmedAscii(raw.sliced(eq + 1))));
    return std::nullopt;
}

// The wanted keys of the first section of that name, the first line of each.
template <typename Buf>
void collect(const Buf &buf, const QString &section, const WantedKeys &wanted,
             QHash<QString, QString> &values)
{
    bool inSection = false;
    bool found = false;
    forEachLine(buf, [&](const Line &line) {
        if (found && !inSection)
            return; // only the first section of that name counts
        if (const auto name = readLine(buf, line, inSection, wanted, values)) {
            inSection = !found && sameName(*name, section);
            found = found || inSection;
        }
    });
}

bool isUtf16(const IniText &text)
{
    return text.encoding == Encoding::Utf16LE || text.encoding == Encoding::Utf16BE;
}

} // namespace

std::optional<QString> FindIniValue(const QString &section, const QString &key, const QString &file)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(file);
    if (!bytes)
        return std::nullopt;
    const IniText text = decode(*bytes);
    return isUtf16(text) ? find(text.units, section.trimmed(), key.trimmed())
                         : find(text.bytes, section.trimmed(), key.trimmed());
}

IniSection::IniSection(const QString &file, const QString &section, const QStringList &keys)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(file);
    if (!bytes)
        return;
    const IniText text = decode(*bytes);
    const WantedKeys wanted(keys);
    if (isUtf16(text))
        collect(text.units, section.trimmed(), wanted, m_values);
    else
        collect(text.bytes, section.trimmed(), wanted, m_values);
}

std::optional<QString> IniSection::find(const QString &key) const
{
    const auto at = m_values.constFind(key.trimmed().toCaseFolded());
    if (at == m_values.cend())
        return std::nullopt;
    return *at;
}

QString ReadIniValue(const QString &section, const QString &key, const QString &file)
{
    return FindIniValue(section, key, file).value_or(QString());
}

bool WriteIniValues(const QList<IniEntry> &entries, const QString &file)
{
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    if (!info.dir().exists())
        return false;

    QByteArray before;
    if (info.exists()) {
        // A read-only file keeps its contents even though its folder would allow a rename.
        if (!info.isFile() || !info.isWritable())
            return false;
        const std::optional<QByteArray> bytes = ReadRegularFile(file);
        if (!bytes)
            return false;
        before = *bytes;
    }

    IniText text = decode(before);
    for (const IniEntry &entry : entries) {
        // Names are matched trimmed when read, so they are stored trimmed.
        const QString section = entry.section.trimmed();
        const QString key = entry.key.trimmed();
        if (section.isEmpty() || key.isEmpty())
            return false;
        // A line break inside a value would split it into lines of its own.
        QString flat = entry.value;
        flat.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (isUtf16(text))
            store(text.units, section, key, flat);
        else
            store(text.bytes, section, key, flat);
    }

    const QByteArray after = encode(text);
    // Nothing to change: an SD card is spared the write, and a full disk cannot refuse it.
    if (info.exists() && after == before) {
        RemoveSaveLeftovers(file);
        return true;
    }
    return ReplaceFileContents(file, after);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file)
{
    return WriteIniValues({{section, key, value}}, file);
}

} // namespace vortana
