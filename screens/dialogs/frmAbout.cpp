#include "frmAbout.h"

#include "ControlTags.h"
#include "DialogControls.h"
#include "LayoutPass.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

#include <QCoreApplication>

namespace vortana {

std::array<QString, 3> frmAbout::InformationLines()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(VORTANA_VERSION);
    return {QStringLiteral("VERSION ") + version,
            QStringLiteral("BUILT ") + QString::fromLatin1(__DATE__).simplified().toUpper(),
            QStringLiteral("MADE BY THE VORTANA PROJECT FOR NISSAN CAR PCS")};
}

frmAbout::frmAbout(AppContext &app, QWidget *parent) : ui::Screen(app, Unit::Pixels, parent)
{
    // A fixed box the product name wraps in.
    lblMessage =
        addControl(new ui::SkinLabel, QStringLiteral("lblMessage"), -1, QStringLiteral("Label"));
    lblMessage->setAutoSize(false);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(QFont(skin::kDesignFont));
    ui::setFontPoints(lblMessage, 15.75);
    placeTwips(lblMessage, 248, 540, 4095, 735);
    lblMessage->setText(QStringLiteral("VORTANA NISSAN  -CAR PC EDITION-"));

    constexpr std::array<double, 3> kTops{1995, 2160, 2415};
    const std::array<QString, 3> lines = InformationLines();
    for (int i = 0; i < 3; ++i) {
        // Centred on the dialog: a zero-width design box at its centre line.
        lblInfo[i] = dialogs::AddCentredLabel(*this, QStringLiteral("lblInfo"), i, lines[i],
                                              QStringLiteral("Tahoma"), 6, true, 4590 / 2.0,
                                              kTops[i], 0, 150);
    }
    skin::AddButtonPair(*this, 0, QStringLiteral("OK"),
                        {1598, 1395, 1395, 360, 2190, 1470, dialogs::kCaptionWidth}, 8.25);

    skin::WireButtonArrays(*this, 1, [this](int) { close(); });
    SkinsAndColors::RunLoadSequence(app, *this);
    dialogs::SetDialogSize(*this);
}

void frmAbout::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmAbout::ShowAbout(AppContext &app, QWidget *parent)
{
    frmAbout about(app, parent);
    about.showModal();
}

} // namespace vortana
