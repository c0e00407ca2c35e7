#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vortana {

// Private-profile (INI) files: section and key names match without regard to
// letter case; a missing file, section or key reads as the empty text; values
// are cut at 254 characters. A file that is not a regular file (a folder, a
// named pipe, a device) counts as missing. A file that begins with a UTF-8 or
// UTF-16 byte-order mark is read in that encoding and written back in it;
// any other file is 8-bit text in the system's encoding.
QString ReadIniValue(const QString &section, const QString &key, const QString &file);

// As ReadIniValue, but tells a missing key (nothing) from a key whose value is empty.
std::optional<QString> FindIniValue(const QString &section, const QString &key,
                                    const QString &file);

// Keys of one section of a file, read once and then looked up one by one, each
// as FindIniValue finds it: a screen's layout reads a hundred keys of one
// section, and a large file is then read once, not once a key. Only the keys
// named are kept (a key not named reads as missing), so a file of many other
// keys costs no memory.
class IniSection
{
public:
    IniSection(const QString &file, const QString &section, const QStringList &keys);

    std::optional<QString> find(const QString &key) const;
    QString read(const QString &key) const { return find(key).value_or(QString()); }

private:
    QHash<QString, QString> m_values; // by case-folded key, the first line of each
};

struct IniEntry
{
    QString section;
    QString key;
    QString value;
};

// Stores several values in one replacement of the file, in order: either all
// of them reach the file or none does. Only the keys' own lines change (or a
// key or section is added); every other byte of the file stays as it was. The
// file is replaced atomically and synced (a power cut or a full disk leaves the
// old or the new file, never half of one or a mix of two saves); leftovers of
// an earlier save cut short are removed. Folders are never created. Returns
// false whenever the values did not reach the file; an empty file path, an
// empty section or key name store nothing and return false. Values that are
// already stored as given leave the file untouched and return true.
bool WriteIniValues(const QList<IniEntry> &entries, const QString &file);

// One value, as WriteIniValues.
bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file);

inline constexpr int kIniValueMaxLength = 254;

} // namespace vortana
