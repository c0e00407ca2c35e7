#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace vortana {

namespace {

struct Line
{
    qsizetype start = 0; // offset of the first byte of the line
    qsizetype end = 0;   // offset just past its text, before any line break
    qsizetype next = 0;  // offset of the following line
};

// Splits on LF, CRLF or a lone CR without copying, so untouched lines keep their bytes.
QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < size && bytes[next] == '\r')
            ++next;
        if (next < size && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r'))
            ++next;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QString lineText(const QByteArray &bytes, const Line &line)
{
    return QString::fromLocal8Bit(bytes.constData() + line.start, line.end - line.start);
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

Location locate(const QByteArray &bytes, const QList<Line> &lines, const QString &section,
                const QString &key)
{
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lineText(bytes, lines[i]);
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

QByteArray lineBreakOf(const QByteArray &bytes)
{
    if (bytes.contains("\r\n"))
        return "\r\n";
    if (bytes.contains('\n'))
        return "\n";
    return "\r\n";
}

} // namespace

QString ReadIniValue(const QString &section, const QString &key, const QString &file)
{
    if (file.isEmpty())
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const Location where = locate(bytes, splitLines(bytes), section.trimmed(), key.trimmed());
    if (where.keyLine < 0)
        return {};
    return where.value.left(kIniValueMaxLength);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file)
{
    // Names are matched trimmed when read, so they are stored trimmed.
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (file.isEmpty() || sectionName.isEmpty() || keyName.isEmpty())
        return false;
    const QFileInfo info(file);
    if (!info.dir().exists())
        return false;

    QByteArray bytes;
    if (info.exists()) {
        // A read-only file keeps its contents even though its folder would allow a rename.
        if (!info.isFile() || !info.isWritable())
            return false;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
    }

    // A line break inside a value would split it into lines of its own.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const QList<Line> lines = splitLines(bytes);
    const Location where = locate(bytes, lines, sectionName, keyName);
    const QByteArray eol = lineBreakOf(bytes);
    QByteArray out;
    if (where.keyLine >= 0) {
        const Line &line = lines[where.keyLine];
        const QString text = lineText(bytes, line);
        const QString keyText = text.left(text.indexOf(QLatin1Char('='))).trimmed();
        out = bytes.left(line.start) + (keyText + QLatin1Char('=') + flat).toLocal8Bit() +
              bytes.mid(line.end);
    } else if (where.sectionLastLine >= 0) {
        const Line &line = lines[where.sectionLastLine];
        const QByteArray entry = (keyName + QLatin1Char('=') + flat).toLocal8Bit();
        if (line.next == line.end) // last line of the file has no break of its own
            out = bytes + eol + entry + eol;
        else
            out = bytes.left(line.next) + entry + eol + bytes.mid(line.next);
    } else {
        out = bytes;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += eol;
        out += (QLatin1Char('[') + sectionName + QLatin1Char(']')).toLocal8Bit() + eol;
        out += (keyName + QLatin1Char('=') + flat).toLocal8Bit() + eol;
    }

    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly))
        return false;
    if (save.write(out) != out.size()) {
        save.cancelWriting();
        return false;
    }
    return save.commit();
}

} // namespace vortana
