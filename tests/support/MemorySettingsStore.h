/*
 * Keeps settings in a public map, so a test can fill it beforehand and inspect it afterwards.
 */
#pragma once

#include "SettingsStore.h"

#include <QMap>

namespace vortana::test {

class MemorySettingsStore final : public SettingsStore
{
public:
    std::optional<QString> value(const QString &section, const QString &name) const override
    {
        const auto it = values.find(section + QLatin1Char('/') + name);
        // A missing entry gives nullopt, which differs from an entry stored with empty text.
        if (it == values.end())
            return std::nullopt;
        return *it;
    }
    bool setValue(const QString &section, const QString &name, const QString &text) override
    {
        // Refused before the insert, so the earlier value survives a failed write.
        if (failWrites)
            return false;
        values.insert(section + QLatin1Char('/') + name, text);
        return true;
    }

    QMap<QString, QString> values; // "Section/Name" -> text
    bool failWrites = false;
};

} // namespace vortana::test
