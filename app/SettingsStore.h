#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace vortana {

// The per-user settings store, addressed by section and value name.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // nullopt when the value is absent; a present empty value is an empty text.
    virtual std::optional<QString> value(const QString &section, const QString &name) const = 0;
    virtual bool setValue(const QString &section, const QString &name, const QString &text) = 0;
};

// The platform's own store: on Linux $XDG_CONFIG_HOME/<organisation>.conf.
class QSettingsStore final : public SettingsStore {
public:
    explicit QSettingsStore(const QString &organisation = QStringLiteral("VortanaNissanCarPc"));
    ~QSettingsStore() override;

    std::optional<QString> value(const QString &section, const QString &name) const override;
    bool setValue(const QString &section, const QString &name, const QString &text) override;
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace vortana
