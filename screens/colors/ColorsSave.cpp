// The saving of the colour settings screen: the free writers and the screen's
// SaveChanges and SaveINISettings.
#include "ColorsSave.h"

#include "ControlTags.h"
#include "Flags.h"
#include "GlobalFunctions.h"
#include "IniFile.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinPaths.h"
#include "frmColors.h"
#include "frmMessageBox.h"

namespace vortana::screens {

QStringList WriteSchemeColors(const QString &layoutFile, const QList<ColorValue> &colors)
{
    // One replacement for the whole save: a cut or a full disk leaves the old
    // colours or the new ones, never some of each.
    QList<IniEntry> entries;
    QStringList keys;
    for (const ColorValue &color : colors) {
        entries.append({QStringLiteral("Colors"), color.key, color.value});
        keys.append(color.key);
    }
    if (!layoutFile.isEmpty() && WriteIniValues(entries, layoutFile))
        return {};
    return keys;
}

void WriteClosingSettings(const QString &localIni, bool autoApply, const QString &resolution)
{
    WriteIniValues({{QStringLiteral("frmColors"), QStringLiteral("AutoApply"), FlagText(autoApply)},
                    {QStringLiteral("Skins"), QStringLiteral("Form Resolution"), resolution}},
                   localIni);
}

void WriteSchemeChoice(const QString &localIni, const QString &scheme)
{
    WriteIniValues({{QStringLiteral("Skins"), QStringLiteral("UseSkins"), QStringLiteral("True")},
                    {QStringLiteral("Skins"), QStringLiteral("SkinScheme"), scheme}},
                   localIni);
}

QList<ColorValue> frmColors::sampleColors() const
{
    QList<ColorValue> values;
    for (const ColorRow &row : kColorRows)
        if (row.saveKey)
            values.append(
                {QLatin1String(row.saveKey), QString::number(ui::PackedColor(sampleColor(row)))});
    return values;
}

bool frmColors::SaveChanges()
{
    AppState &state = app().state;
    // With no scheme in use there is no layout file to write the colours to.
    if (state.skin.SkinScheme.trimmed().isEmpty()) {
        markSaved();
        return true;
    }
    const QList<ColorValue> values = sampleColors();
    const QString file = skin::SkinIniPath(app());
    const QStringList failed = WriteSchemeColors(file, values);
    if (failed.isEmpty()) {
        markSaved();
        return true;
    }
    // Nothing of the save reached the file, so the colours the program runs
    // with stay those of the file and the edits stay unsaved on the samples.
    AppendErrorLog(app(), QLatin1String(kScreenName), QStringLiteral("SaveChanges"),
                   QStringLiteral("Could not write %1 to %2")
                       .arg(failed.join(QStringLiteral(", ")),
                            file.isEmpty() ? QStringLiteral("the skin layout file") : file),
                   75);
    reportNotSaved(file);
    return false;
}

void frmColors::markSaved()
{
    m_unsavedChanges = false;
    app().state.skin.ColorsChanged = true;
    m_c.exit.caption->setText(QStringLiteral("CLOSE"));
}

void frmColors::reportNotSaved(const QString &file)
{
    const QString text = screens::NotSavedMessage(file);
    if (m_services.showMessage)
        m_services.showMessage(text, this);
    else
        screens::frmMessageBox::ShowMessage(app(), text, this);
}

void frmColors::SaveINISettings()
{
    if (m_closeAnswered)
        return; // a close that asked about unsaved colours stores nothing else
    WriteClosingSettings(app().state.skin.LocalIniPath, m_autoApply,
                         app().state.skin.FormResolution);
}

} // namespace vortana::screens
