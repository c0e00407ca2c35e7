#include "SettingsStore.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vortana {

namespace {
// Where the toolkit's native settings are an INI file, the program reads and
// writes that file itself.
constexpr bool kStoreIsAFile =
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    false;
#else
    true;
#endif
} // namespace

bool SettingsStore::setValues(const QString &section, const Values &values)
{
    bool all = true;
    for (const auto &[name, text] : values)
        all = setValue(section, name, text) && all;
    return all;
}

QSettingsStore::QSettingsStore(const QString &organisation)
{
    QSettings platform(QSettings::NativeFormat, QSettings::UserScope, organisation, QString());
    if (kStoreIsAFile)
        m_file = platform.fileName();
    else
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 organisation, QString());
}

QSettingsStore::~QSettingsStore() = default;

std::optional<QString> QSettingsStore::value(const QString &section, const QString &name) const
{
    if (!m_settings)
        return FindIniValue(section, name, m_file);
    // Another process (or the advanced screen of an earlier run) may have written it.
    m_settings->sync();
    const QString key = section + QLatin1Char('/') + name;
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key).toString();
}

bool QSettingsStore::setValue(const QString &section, const QString &name, const QString &text)
{
    return setValues(section, {{name, text}});
}

bool QSettingsStore::setValues(const QString &section, const Values &values)
{
    if (!m_settings) {
        // The configuration folder of a fresh user may not be there yet.
        if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
            return false;
        QList<IniEntry> entries;
        for (const auto &[name, text] : values)
            entries.append({section, name, text});
        return WriteIniValues(entries, m_file);
    }
    for (const auto &[name, text] : values)
        m_settings->setValue(section + QLatin1Char('/') + name, text);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString QSettingsStore::fileName() const
{
    return m_settings ? m_settings->fileName() : m_file;
}

} // namespace vortana
