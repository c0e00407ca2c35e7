// The scheme and resolution switch of the colour settings screen: the two
// lists, the scheme choice, and the apply step that re-skins the open screens
// and reopens this one.
#include "frmColors.h"

#include "GlobalFunctions.h"
#include "SkinsAndColors.h"

#include <QComboBox>
#include <QPointer>

namespace vortana::screens {

void frmColors::LoadAllResolution()
{
    const ListFile list = ReadDisplayList(app().home);
    if (!list.exists)
        return;
    m_c.cmbAvailDisplay->clear();
    m_c.cmbAvailDisplay->addItems(list.names);
    if (!list.error.isEmpty()) {
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("LoadAllResolution"), list.error,
                 list.errorNumber);
        return;
    }
    const int index = FindResolution(list.names, app().state.skin.FormResolution);
    m_c.cmbAvailDisplay->setCurrentIndex(index);
    if (index < 0)
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("LoadAllResolution"),
                 QStringLiteral("Invalid property value"), 380);
}

ListFile frmColors::refillSchemeList()
{
    QComboBox *resolutions = m_c.cmbAvailDisplay;
    const QString resolution =
        resolutions->currentIndex() >= 0 ? resolutions->currentText() : QString();
    ListFile list = ReadSchemeList(app().home, resolution);
    if (list.exists) {
        m_c.cboSkinSchemes->clear();
        m_c.cboSkinSchemes->addItems(list.names);
        m_c.cboSkinSchemes->setCurrentIndex(-1);
    }
    return list;
}

bool frmColors::CheckAvailableSkin()
{
    const ListFile list = refillSchemeList();
    if (!list.exists)
        return false;
    // A list read afresh is usable again, even when opening found none.
    m_c.cboSkinSchemes->setEnabled(true);
    if (!list.error.isEmpty())
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("CheckAvailableSkin"),
                 list.error, list.errorNumber);
    return true;
}

bool frmColors::LoadAllSkinSchemes()
{
    const ListFile list = refillSchemeList();
    if (!list.exists)
        return false;
    if (!list.error.isEmpty()) {
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("LoadAllSkinSchemesError"),
                 list.error, list.errorNumber);
        return false;
    }
    const AppState &state = app().state;
    if (!state.skin.SkinScheme.isEmpty() && state.skin.UseSkins) {
        const int index = FindScheme(list.names, state.skin.SkinScheme);
        if (index >= 0) {
            m_c.cboSkinSchemes->setCurrentIndex(index);
            chooseScheme(index);
        }
    }
    return true;
}

void frmColors::chooseScheme(int index)
{
    const bool switching = !m_loading && index >= 0 && index < m_c.cboSkinSchemes->count();
    // Unsaved edits belong to the scheme in use now: they are settled before
    // anything switches, so they can never land in the new scheme's file.
    if (switching && !settleUnsavedEdits()) {
        keepSchemeInUse();
        return;
    }
    AppState &state = app().state;
    const QString oldResolution = state.skin.FormResolution;
    QComboBox *resolutions = m_c.cmbAvailDisplay;
    state.skin.FormResolution =
        resolutions->currentIndex() >= 0 ? resolutions->currentText() : QString();
    setTag2(state.skin.FormResolution);
    if (!switching)
        return;
    retagOtherScreens(oldResolution);
    state.skin.PreviousSkinScheme = state.skin.SkinScheme;
    state.skin.SkinScheme = m_c.cboSkinSchemes->itemText(index);
    state.skin.UseSkins = true;
    WriteSchemeChoice(state.skin.LocalIniPath, state.skin.SkinScheme);
    // A layout file that ends the pass early still gets the apply step: the new
    // scheme shows as far as its file allows rather than not at all.
    runLayoutPass();
    state.skin.SkinChanged = true;
    state.skin.ColorsChanged = true;
    frmColors *current = ApplyToOpenScreens();
    if (!current)
        return;
    current->clearRadioMarks();
    current->LoadAllResolution();
    current->selectRow(kSkinSchemesRow);
}

void frmColors::retagOtherScreens(const QString &oldResolution)
{
    // The other main screens take their pictures from the new resolution's
    // folder too; with the old size class their background would not be found
    // there and the failure would revert the scheme just chosen.
    for (ui::Screen *screen : ui::Screen::openScreens())
        if (screen != this && screen->Tag2() == oldResolution)
            screen->setTag2(app().state.skin.FormResolution);
}

void frmColors::keepSchemeInUse()
{
    QStringList offered;
    for (int i = 0; i < m_c.cboSkinSchemes->count(); ++i)
        offered << m_c.cboSkinSchemes->itemText(i);
    m_c.cboSkinSchemes->setCurrentIndex(FindScheme(offered, app().state.skin.SkinScheme));
    selectRow(kSkinSchemesRow);
}

void frmColors::reloadColors(const ui::Screen *skip)
{
    AppState &state = app().state;
    if (!state.skin.ColorsChanged)
        return;
    SkinsAndColors::LoadColors(app());
    for (ui::Screen *screen : ui::Screen::openScreens())
        if (screen != skip)
            SkinsAndColors::SetColors(app(), *screen);
    state.skin.ColorsChanged = false;
}

frmColors *frmColors::ApplyToOpenScreens()
{
    AppState &state = app().state;
    reloadColors(nullptr);
    if (!state.skin.SkinChanged)
        return this;

    const bool autoApply = m_autoApply;
    const bool solid = m_solidShown;
    reskinOpenScreens();
    state.skin.SkinChanged = false;
    frmColors *current = reopen();
    current->setAutoApplyMark(autoApply);
    current->showSolidColors(solid, solid);
    return current;
}

void frmColors::reskinOpenScreens()
{
    const Qt::WindowStates windowState = this->windowState();
    for (ui::Screen *screen : ui::Screen::openScreens()) {
        if (screen == this) {
            SkinsAndColors::LoadSkins(app(), *screen, true);
            SkinsAndColors::SetColors(app(), *screen);
        } else {
            // New pictures and colours come with the new layout, so a screen
            // never shows parts of two schemes or two resolutions (a bigger
            // window with a smaller background, chrome boxes placed for
            // another size, marks of the old scheme). What it shows stays: the
            // main menu's unsaved choices, and the port open for them.
            SkinsAndColors::RunReskinSequence(app(), *screen);
        }
        screen->keepOnDisplay();
    }
    setWindowState(windowState | Qt::WindowMinimized);
    setWindowState(windowState);
}

frmColors *frmColors::reopen()
{
    // The scheme list that raised the choice is still inside its own signal, so
    // the old screen is only hidden here and deleted once the event loop has it.
    QPointer<frmColors> self(this);
    AppContext &context = app();
    const ColorsServices services = m_services;
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool closed = close();
    context.yieldEvents();
    frmColors *current = self.data();
    if (closed || !current) {
        current = new frmColors(context, services);
        current->Open();
    } else {
        current->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    current->show();
    current->raise();
    current->activateWindow();
    if (closed && self)
        self->deleteLater();
    return current;
}

} // namespace vortana::screens
