#include "SettingsStore.h"

#include <QSettings>

namespace vortana {

QSettingsStore::QSettingsStore(const QString &organisation)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisation, QString()))
{
}

QSettingsStore::~QSettingsStore() = default;

std::optional<QString> QSettingsStore::value(const QString &section, const QString &name) const
{
    // Another process (or the advanced screen of an earlier run) may have written it.
    m_settings->sync();
    const QString key = section + QLatin1Char('/') + name;
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key).toString();
}

bool QSettingsStore::setValue(const QString &section, const QString &name, const QString &text)
{
    m_settings->setValue(section + QLatin1Char('/') + name, text);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString QSettingsStore::fileName() const { return m_settings->fileName(); }

} // namespace vortana
