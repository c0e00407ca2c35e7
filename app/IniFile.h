#pragma once

#include <QString>

namespace vortana {

// Private-profile (INI) files: section and key names match without regard to
// letter case; a missing file, section or key reads as the empty text; values
// are cut at 254 characters.
QString ReadIniValue(const QString &section, const QString &key, const QString &file);

// Stores one value. Only the key's own line changes (or the key or section is
// added); every other byte of the file stays as it was. The file is replaced
// atomically, so a power cut leaves the old or the new file, never half of one.
// Folders are never created. Returns false whenever the value did not reach
// the file; an empty file path stores nothing and returns false.
bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file);

inline constexpr int kIniValueMaxLength = 254;

} // namespace vortana
