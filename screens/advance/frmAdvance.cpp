/*
 * Builds the advanced settings dialog and moves its texts between the boxes, the running link
 * parameters and the settings store. Load fills the boxes from the running values. Apply takes
 * them back: it checks the entries, replaces app().state.params and then saves. Default goes
 * through the same Apply, so both buttons share one check and one set of messages.
 */
#include "frmAdvance.h"

#include "AppContext.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "LayoutPass.h"
#include "LinkParameters.h"
#include "ScreenKit.h"
#include "SettingsStore.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "frmMessageBox.h"

#include <QLineEdit>

namespace vortana::screens {

namespace {

constexpr double kBoxWidth = 390;
constexpr double kBoxHeight = 315;

// Places are matched by control name and array index, with -1 for a single control, so these names
// must stay the same as those buildControls gives. The labels have no width or height here.
constexpr DesignPlace kDesign[] = {
    {"Shape2", -1, 405, 555, 3795, 1500},
    {"lblEngineStrings", -1, 645, 750},
    {"txtEngine1", -1, 1890, 705, kBoxWidth, kBoxHeight},
    {"txtEngine2", -1, 2328, 705, kBoxWidth, kBoxHeight},
    {"txtEngine3", -1, 2766, 705, kBoxWidth, kBoxHeight},
    {"Label1", -1, 1125, 1140},
    {"txtD1", -1, 1890, 1095, kBoxWidth, kBoxHeight},
    {"txtD2", -1, 2328, 1095, kBoxWidth, kBoxHeight},
    {"txtD3", -1, 2766, 1095, kBoxWidth, kBoxHeight},
    {"txtD4", -1, 3204, 1095, kBoxWidth, kBoxHeight},
    {"txtD5", -1, 3645, 1095, kBoxWidth, kBoxHeight},
    {"Label2", -1, 1500, 1515},
    {"txtD6", -1, 1890, 1470, kBoxWidth, kBoxHeight},
    {"imgButtons", 0, 158, 2220, kButtonWidth, kButtonHeight},
    {"lblButtons", 0, 465, 2295},
    {"imgButtons", 1, 1598, 2220, kButtonWidth, kButtonHeight},
    {"lblButtons", 1, 2010, 2295},
    {"imgButtons", 2, 3038, 2220, kButtonWidth, kButtonHeight},
    {"lblButtons", 2, 3495, 2295},
};

// The length limit also cuts text set by code, not just typing: in a box limited to 3,
// setText("1000") leaves "100".
QLineEdit *addBox(ui::Screen &screen, const QString &name, int maxLength)
{
    auto *box = screen.addControl(new QLineEdit, name);
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignCenter);
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    box->setFont(QFont(layoutkeys::kDesignFont));
    ui::SetFontPoints(box, 8.25);
    return box;
}

} // namespace

frmAdvance::frmAdvance(AppContext &app, ShowMessage showMessage, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent), m_showMessage(std::move(showMessage))
{
    // With a fallback set here, Apply can call m_showMessage without testing it; calling an empty
    // std::function would throw.
    if (!m_showMessage)
        m_showMessage = [this](const QString &text) {
            screens::frmMessageBox::ShowMessage(this->app(), text, this);
        };
    buildControls();
}

void frmAdvance::buildControls()
{
    SetDialogSize(*this);

    auto *frame = addControl(new ui::ShapeFrame, QStringLiteral("Shape2"));
    frame->setBorderWidth(2);

    auto *engineLabel = AddLabel(*this, QStringLiteral("lblEngineStrings"), -1,
                                 QStringLiteral("ENGINE INIT:"), 9.75);
    for (int i = 0; i < 3; ++i)
        txtEngine[i] = addBox(*this, QStringLiteral("txtEngine%1").arg(i + 1), 2);
    auto *delayLabel =
        AddLabel(*this, QStringLiteral("Label1"), -1, QStringLiteral("D1 - D5:"), 9.75);
    for (int i = 0; i < 5; ++i)
        txtD[i] = addBox(*this, QStringLiteral("txtD%1").arg(i + 1), 3);
    auto *d6Label = AddLabel(*this, QStringLiteral("Label2"), -1, QStringLiteral("D6:"), 9.75);
    txtD[5] = addBox(*this, QStringLiteral("txtD6"), 3);
    for (ui::SkinLabel *label : {engineLabel, delayLabel, d6Label})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The boxes hold usable defaults until Load replaces them with the running values.
    setEntries(DefaultLinkEntries());

    const char *captions[] = {"DEFAULT", "APPLY", "CLOSE"};
    for (int i = 0; i < 3; ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(captions[i]), 8.25);
    // Placing and wiring come last because both work on controls that must already exist, the
    // three button pairs among them.
    PlaceDesign(*this, kDesign);
    skin::WireButtonArrays(*this, 3, [this](int i) { buttonClicked(i); });
}

// Returns the texts exactly as typed, checked by nothing yet; Apply runs LinkEntriesProblem on
// them.
LinkEntries frmAdvance::entries() const
{
    LinkEntries e;
    for (int i = 0; i < 3; ++i)
        e.bytes[i] = txtEngine[i]->text();
    for (int i = 0; i < 6; ++i)
        e.delays[i] = txtD[i]->text();
    return e;
}

// Changes the boxes and nothing else. The link parameters and the store keep their values until
// Apply runs.
void frmAdvance::setEntries(const LinkEntries &e)
{
    for (int i = 0; i < 3; ++i)
        txtEngine[i]->setText(e.bytes[i]);
    for (int i = 0; i < 6; ++i)
        txtD[i]->setText(e.delays[i]);
}

void frmAdvance::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmAdvance::Load()
{
    // The running values are shown, not the stored ones, so values that could not be saved earlier
    // in this run still appear. The dialog size is set again at the end, so it holds whatever the
    // load sequence did.
    setEntries(ToEntries(app().state.params));
    SkinsAndColors::RunLoadSequence(app(), *this);
    SetDialogSize(*this);
}

void frmAdvance::buttonClicked(int index)
{
    switch (index) {
    case 0:
        Default();
        break;
    case 1:
        Apply();
        break;
    case 2:
        // Closing does not apply: edits made since the last APPLY are dropped.
        close();
        break;
    default:
        break;
    }
}

void frmAdvance::Default()
{
    // Takes effect at once, without waiting for APPLY, and overwrites whatever was typed in the
    // boxes.
    setEntries(DefaultLinkEntries());
    Apply();
}

bool frmAdvance::Apply()
{
    const LinkEntries e = entries();
    if (const auto problem = LinkEntriesProblem(e)) {
        // Nothing is taken: the running values and the store keep what works.
        m_showMessage(*problem);
        return false;
    }
    // The link uses the new values for the rest of the run even when the store
    // cannot keep them; the user is told they will not be there next time.
    app().state.params = ToParameters(e);
    // Without a settings store the save is skipped and the result is still true; the values then
    // last for this run. When a save fails the result is false, although the running values have
    // already changed.
    if (app().settings && !SaveLinkParameters(app().state.params, *app().settings)) {
        m_showMessage(NotSavedMessage(app().settings->fileName()));
        return false;
    }
    return true;
}

} // namespace vortana::screens
