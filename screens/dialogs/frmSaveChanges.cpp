/*
 * Builds the three-button confirmation dialog. The constructor creates a label and three button
 * pairs, places them from the design table, wires them and runs the load sequence before fixing
 * the dialog's size. Callers set the text afterwards through setMessage, which replaces the
 * placeholder.
 */
#include "frmSaveChanges.h"

#include "DesignUnits.h"
#include "LayoutPass.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

namespace vortana::screens {

namespace {

using screens::DesignPlace;
using screens::kButtonHeight;
using screens::kButtonWidth;

// Indices 0, 1 and 2 follow the order of the captions in the constructor, so a reordered button
// must change in both places and in the index test of the click handler.
constexpr DesignPlace kDesign[] = {
    {"lblMessage", -1, 2250, 825, 105, 285},
    {"imgButtons", 0, 158, 1380, kButtonWidth, kButtonHeight},
    {"lblButtons", 0, 690, 1455, screens::kDialogCaptionWidth, 0},
    {"imgButtons", 1, 1598, 1380, kButtonWidth, kButtonHeight},
    {"lblButtons", 1, 2183, 1455, screens::kDialogCaptionWidth, 0},
    {"imgButtons", 2, 3038, 1380, kButtonWidth, kButtonHeight},
    {"lblButtons", 2, 3480, 1455, screens::kDialogCaptionWidth, 0},
};

} // namespace

frmSaveChanges::frmSaveChanges(AppContext &app, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent)
{
    lblMessage = screens::AddCentredLabel(*this, QStringLiteral("lblMessage"), -1,
                                          QStringLiteral("-"), layoutkeys::kDesignFont, 12, false);
    const char *captions[] = {"YES", "NO", "CANCEL"};
    for (int i = 0; i < 3; ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(captions[i]), 8.25)
            .caption->setKeepCentre(true);
    screens::PlaceDesign(*this, kDesign);

    skin::WireButtonArrays(
        *this, 3,
        [this](int index) {
            if (index == 2)
                close();
        },
        skin::ImageClick::None);
    // The load sequence runs once all controls exist, so that the layout pass it leads to finds
    // them.
    SkinsAndColors::RunLoadSequence(app, *this);
    screens::SetDialogSize(*this);
}

void frmSaveChanges::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmSaveChanges::setMessage(const QString &text)
{
    lblMessage->setText(text);
}

} // namespace vortana::screens
