#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QSettings;

namespace vortana {

// The per-user settings store, addressed by section and value name.
class SettingsStore
{
public:
    using Values = QList<std::pair<QString, QString>>; // name, text

    virtual ~SettingsStore() = default;
    // nullopt when the value is absent; a present empty value is an empty text.
    virtual std::optional<QString> value(const QString &section, const QString &name) const = 0;
    virtual bool setValue(const QString &section, const QString &name, const QString &text) = 0;
    // Several values of one section stored together; true when all of them were.
    virtual bool setValues(const QString &section, const Values &values);
    // The file that holds the store, as the user can look for it; empty when there is none.
    virtual QString fileName() const { return {}; }
};

// The platform's own store: on Linux the file $XDG_CONFIG_HOME/<organisation>.conf
// where the toolkit's settings put it, read and written by the program's own
// INI code, so a value is the text the file holds (a hand-edited "1,5" stays
// "1,5") and every save replaces the file atomically; elsewhere the toolkit's
// settings (the registry on Windows).
class QSettingsStore final : public SettingsStore
{
public:
    explicit QSettingsStore(const QString &organisation = QStringLiteral("VortanaNissanCarPc"));
    ~QSettingsStore() override;

    std::optional<QString> value(const QString &section, const QString &name) const override;
    bool setValue(const QString &section, const QString &name, const QString &text) override;
    bool setValues(const QString &section, const Values &values) override;
    QString fileName() const override;

private:
    std::unique_ptr<QSettings> m_settings; // where the platform's store is not a file of ours
    QString m_file;
};

} // namespace vortana
