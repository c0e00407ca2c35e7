/*
 * Builds the whole about dialog in its constructor: controls are created, placed from the design
 * table, wired and put through the load sequence, after which the size is fixed. ShowAbout creates
 * one for a single modal showing.
 */
#include "frmAbout.h"

#include "ControlTags.h"
#include "DesignUnits.h"
#include "LayoutPass.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "Version.h"

#include <QCoreApplication>

namespace vortana::screens {

namespace {

using screens::DesignPlace;

// The information lines stand centred on the dialog: zero-width design boxes
// on its centre line.
constexpr double kCentreLine = screens::kDialogWidth / 2;

// The wider boxes share the centre line to within half a twip: 248 + 4095 / 2 and 1598 + 1395 / 2
// both give 2295.5, against 4590 / 2 = 2295.
constexpr DesignPlace kDesign[] = {
    {"lblMessage", -1, 248, 540, 4095, 735},
    {"lblInfo", 0, kCentreLine, 1995, 0, 150},
    {"lblInfo", 1, kCentreLine, 2160, 0, 150},
    {"lblInfo", 2, kCentreLine, 2415, 0, 150},
    {"imgButtons", 0, 1598, 1395, screens::kButtonWidth, 360},
    {"lblButtons", 0, 2190, 1470, screens::kDialogCaptionWidth, 0},
};

} // namespace

std::array<QString, 3> frmAbout::InformationLines()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QLatin1String(kVersion);
    // The compiler pads a one-digit day with a second space, which simplified() removes: "Mar  4"
    // becomes "MAR 4". The date is that of this file's last compilation.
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
    lblMessage->setFont(QFont(layoutkeys::kDesignFont));
    ui::SetFontPoints(lblMessage, 15.75);
    lblMessage->setText(QStringLiteral("VORTANA NISSAN  -CAR PC EDITION-"));

    const std::array<QString, 3> lines = InformationLines();
    for (int i = 0; i < 3; ++i)
        lblInfo[i] = screens::AddCentredLabel(*this, QStringLiteral("lblInfo"), i, lines[i],
                                              QStringLiteral("Tahoma"), 6, true);
    // The caption must keep its centre before PlaceDesign runs, which otherwise gives a label that
    // sizes itself only its left and top.
    skin::AddButtonPair(*this, 0, QStringLiteral("OK"), 8.25).caption->setKeepCentre(true);
    screens::PlaceDesign(*this, kDesign);

    skin::WireButtonArrays(*this, 1, [this](int) { close(); });
    // Runs once all controls exist and are placed. The size comes after it, so a size set while
    // loading does not last.
    SkinsAndColors::RunLoadSequence(app, *this);
    screens::SetDialogSize(*this);
}

void frmAbout::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmAbout::ShowAbout(AppContext &app, QWidget *parent)
{
    // A local object, destroyed on return, so no pointer to it or its labels may be kept.
    frmAbout about(app, parent);
    about.showModal();
}

} // namespace vortana::screens
