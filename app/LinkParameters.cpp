#include "LinkParameters.h"

#include "SettingsStore.h"

namespace vortana {

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kEngineInitKey = QStringLiteral("EngineInit");

// The bytes are cut by position, so short texts give short or overlapping
// pieces, as the store's readers have always done.
InitByteTexts splitInit(const QString &init)
{
    return {init.mid(0, 2), init.mid(2, 2), init.right(2)};
}

} // namespace

LinkParameterTexts DefaultLinkParameters()
{
    LinkParameterTexts params;
    params.InitBytes = splitInit(QLatin1String(kDefaultEngineInit));
    for (const PauseRow &row : kPauseRows)
        params.*row.field = QString::number(row.defaultMs);
    return params;
}

std::optional<int> ParsePauseMs(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

void LoadLinkParameters(LinkParameterTexts &params, const SettingsStore &store)
{
    // A present value is used as it is, even an empty one.
    const LinkParameterTexts defaults = DefaultLinkParameters();
    params.InitBytes = splitInit(
        store.value(kSection, kEngineInitKey).value_or(QLatin1String(kDefaultEngineInit)));
    for (const PauseRow &row : kPauseRows)
        params.*row.field =
            store.value(kSection, QLatin1String(row.name)).value_or(defaults.*row.field);
}

bool SaveLinkParameters(const LinkParameterTexts &params, SettingsStore &store)
{
    SettingsStore::Values values{
        {kEngineInitKey, params.InitBytes.Byte1 + params.InitBytes.Byte2 + params.InitBytes.Byte3}};
    for (const PauseRow &row : kPauseRows)
        values.append({QLatin1String(row.name), params.*row.field});
    return store.setValues(kSection, values);
}

} // namespace vortana
