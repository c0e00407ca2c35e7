#include "LinkParameters.h"

#include "AppState.h"
#include "SettingsStore.h"

namespace vortana {

namespace {

const QString kSection = QStringLiteral("Settings");

struct DelayRow {
    const char *name;
    QString AppState::*field;
    const char *fallback;
};

constexpr DelayRow kDelays[] = {
    {"D1", &AppState::D1, "100"}, {"D2", &AppState::D2, "100"}, {"D3", &AppState::D3, "100"},
    {"D4", &AppState::D4, "25"},  {"D5", &AppState::D5, "25"},  {"D6", &AppState::D6, "25"},
};

} // namespace

void LoadLinkParameters(AppState &state, const SettingsStore &store)
{
    // A present value is used as it is, even an empty one; short texts give
    // short or overlapping pieces, as the bytes are cut by position.
    const QString init =
        store.value(kSection, QStringLiteral("EngineInit")).value_or(QStringLiteral("FFFFEF"));
    state.InitBytes.Byte1 = init.mid(0, 2);
    state.InitBytes.Byte2 = init.mid(2, 2);
    state.InitBytes.Byte3 = init.right(2);
    for (const DelayRow &row : kDelays)
        state.*row.field = store.value(kSection, QLatin1String(row.name))
                               .value_or(QLatin1String(row.fallback));
}

void SaveLinkParameters(const AppState &state, SettingsStore &store)
{
    store.setValue(kSection, QStringLiteral("EngineInit"),
                   state.InitBytes.Byte1 + state.InitBytes.Byte2 + state.InitBytes.Byte3);
    for (const DelayRow &row : kDelays)
        store.setValue(kSection, QLatin1String(row.name), state.*row.field);
}

} // namespace vortana
