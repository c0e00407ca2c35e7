/*
 * Builds the one-button message dialog and runs it. The constructor adds the controls, places them
 * from the design table, wires the button to close the dialog and then runs the load sequence.
 * ShowMessage journals the text, builds the dialog, replaces the placeholder text and blocks in
 * showModal.
 */
#include "frmMessageBox.h"

#include "BuiltInPictures.h"
#include "DesignUnits.h"
#include "GlobalFunctions.h"
#include "ImageBox.h"
#include "LayoutPass.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

namespace vortana::screens {

namespace {

using screens::DesignPlace;

// The name and index of a row must match those given when the control is created in the
// constructor; -1 goes with controls that have no index.
constexpr DesignPlace kDesign[] = {
    {"lblMessage", -1, 2250, 825, 105, 285},
    {"imgButtons", 0, 1598, 1380, screens::kButtonWidth, screens::kButtonHeight},
    {"lblButtons", 0, 2183, 1455, screens::kDialogCaptionWidth, 0},
    {"Image1", -1, 2055, 1995},
};

} // namespace

frmMessageBox::frmMessageBox(AppContext &app, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent)
{
    lblMessage = screens::AddCentredLabel(*this, QStringLiteral("lblMessage"), -1,
                                          QStringLiteral("-"), layoutkeys::kDesignFont, 12, false);
    skin::AddButtonPair(*this, 0, QStringLiteral("OK"), 8.25).caption->setKeepCentre(true);
    Image1 = addControl(new ui::ImageBox, QStringLiteral("Image1"));
    Image1->setPicture(ui::BuiltInInformationIcon());
    screens::PlaceDesign(*this, kDesign);

    skin::WireButtonArrays(*this, 1, [this](int) { close(); });
    SkinsAndColors::RunLoadSequence(app, *this);
    screens::SetDialogSize(*this);
}

void frmMessageBox::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

QString frmMessageBox::message() const
{
    return lblMessage->text();
}

void frmMessageBox::setMessage(const QString &text)
{
    lblMessage->setText(text);
}

void frmMessageBox::ShowMessage(AppContext &app, const QString &text, QWidget *parent)
{
    WriteJournalLine(text);
    // The dialog lives on the stack and is destroyed with its controls on return, so nothing may
    // keep a pointer to it.
    frmMessageBox box(app, parent);
    box.setMessage(text);
    box.showModal();
}

} // namespace vortana::screens
