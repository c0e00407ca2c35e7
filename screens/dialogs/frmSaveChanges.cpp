#include "frmSaveChanges.h"

#include "DialogControls.h"
#include "LayoutPass.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

namespace vortana {

frmSaveChanges::frmSaveChanges(AppContext &app, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent)
{
    lblMessage =
        dialogs::AddCentredLabel(*this, QStringLiteral("lblMessage"), -1, QStringLiteral("-"),
                                 skin::kDesignFont, 12, false, 2250, 825, 105, 285);
    skin::AddButtonPair(*this, 0, QStringLiteral("YES"),
                        {158, 1380, 1395, 345, 690, 1455, dialogs::kCaptionWidth}, 8.25);
    skin::AddButtonPair(*this, 1, QStringLiteral("NO"),
                        {1598, 1380, 1395, 345, 2183, 1455, dialogs::kCaptionWidth}, 8.25);
    skin::AddButtonPair(*this, 2, QStringLiteral("CANCEL"),
                        {3038, 1380, 1395, 345, 3480, 1455, dialogs::kCaptionWidth}, 8.25);

    skin::WireButtonArrays(
        *this, 3,
        [this](int index) {
            if (index == 2)
                close();
        },
        skin::ImageClick::None);
    SkinsAndColors::RunLoadSequence(app, *this);
    dialogs::SetDialogSize(*this);
}

void frmSaveChanges::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmSaveChanges::setMessage(const QString &text)
{
    lblMessage->setText(text);
}

} // namespace vortana
