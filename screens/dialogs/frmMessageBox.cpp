#include "frmMessageBox.h"

#include "BuiltInPictures.h"
#include "DialogControls.h"
#include "ImageBox.h"
#include "LayoutPass.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

namespace vortana {

frmMessageBox::frmMessageBox(AppContext &app, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent)
{
    lblMessage =
        dialogs::AddCentredLabel(*this, QStringLiteral("lblMessage"), -1, QStringLiteral("-"),
                                 skin::kDesignFont, 12, false, 2250, 825, 105, 285);
    skin::AddButtonPair(*this, 0, QStringLiteral("OK"),
                        {1598, 1380, 1395, 345, 2183, 1455, dialogs::kCaptionWidth}, 8.25);
    Image1 = addControl(new ui::ImageBox, QStringLiteral("Image1"));
    Image1->setPicture(ui::BuiltInInformationIcon());
    placeTwips(Image1, 2055, 1995);

    skin::WireButtonArrays(*this, 1, [this](int) { close(); });
    SkinsAndColors::RunLoadSequence(app, *this);
    dialogs::SetDialogSize(*this);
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
    frmMessageBox box(app, parent);
    box.setMessage(text);
    box.showModal();
}

} // namespace vortana
