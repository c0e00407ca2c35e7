#include "frmAdvance.h"

#include "AppContext.h"
#include "ControlTags.h"
#include "DialogControls.h"
#include "LayoutPass.h"
#include "LinkParameters.h"
#include "ScreenParts.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"
#include "frmMessageBox.h"

#include <QLineEdit>

namespace vortana::screens {

namespace {

constexpr double kBoxWidth = 390;
constexpr double kBoxHeight = 315;
constexpr double kEngineLefts[] = {1890, 2328, 2766};
constexpr double kDelayLefts[] = {1890, 2328, 2766, 3204, 3645};

QLineEdit *addBox(ui::Screen &screen, const QString &name, int maxLength, double left, double top)
{
    auto *box = screen.addControl(new QLineEdit, name);
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignCenter);
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    box->setFont(QFont(kDesignFont));
    ui::setFontPoints(box, 8.25);
    ui::Screen::placeTwips(box, left, top, kBoxWidth, kBoxHeight);
    return box;
}

} // namespace

frmAdvance::frmAdvance(AppContext &app, ShowMessage showMessage, QWidget *parent)
    : ui::Screen(app, Unit::Pixels, parent), m_showMessage(std::move(showMessage))
{
    if (!m_showMessage)
        m_showMessage = [this](const QString &text) {
            frmMessageBox::ShowMessage(this->app(), text, this);
        };
    buildControls();
}

void frmAdvance::buildControls()
{
    dialogs::SetDialogSize(*this);

    auto *frame = addControl(new ui::ShapeFrame, QStringLiteral("Shape2"));
    frame->setBorderWidth(2);
    placeTwips(frame, 405, 555, 3795, 1500);

    auto *engineLabel = addLabel(*this, QStringLiteral("lblEngineStrings"), -1,
                                 QStringLiteral("ENGINE INIT:"), 645, 750, 9.75);
    for (int i = 0; i < 3; ++i)
        txtEngine[i] =
            addBox(*this, QStringLiteral("txtEngine%1").arg(i + 1), 2, kEngineLefts[i], 705);
    auto *delayLabel =
        addLabel(*this, QStringLiteral("Label1"), -1, QStringLiteral("D1 - D5:"), 1125, 1140, 9.75);
    for (int i = 0; i < 5; ++i)
        txtD[i] = addBox(*this, QStringLiteral("txtD%1").arg(i + 1), 3, kDelayLefts[i], 1095);
    auto *d6Label =
        addLabel(*this, QStringLiteral("Label2"), -1, QStringLiteral("D6:"), 1500, 1515, 9.75);
    txtD[5] = addBox(*this, QStringLiteral("txtD6"), 3, 1890, 1470);
    for (ui::SkinLabel *label : {engineLabel, delayLabel, d6Label})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    setEntries(DefaultLinkEntries());

    const char *captions[] = {"DEFAULT", "APPLY", "CLOSE"};
    const TwipsPoint pictures[] = {{158, 2220}, {1598, 2220}, {3038, 2220}};
    const TwipsPoint labels[] = {{465, 2295}, {2010, 2295}, {3495, 2295}};
    for (int i = 0; i < 3; ++i)
        skin::AddButtonPair(
            *this, i, QString::fromLatin1(captions[i]),
            {pictures[i].left, pictures[i].top, 1395, 345, labels[i].left, labels[i].top}, 8.25);
    skin::WireButtonArrays(*this, 3, [this](int i) { buttonClicked(i); });
}

LinkEntries frmAdvance::entries() const
{
    LinkEntries e;
    for (int i = 0; i < 3; ++i)
        e.bytes[i] = txtEngine[i]->text();
    for (int i = 0; i < 6; ++i)
        e.delays[i] = txtD[i]->text();
    return e;
}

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
    setEntries(ToEntries(app().state.params));
    SkinsAndColors::RunLoadSequence(app(), *this);
    dialogs::SetDialogSize(*this);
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
        close();
        break;
    default:
        break;
    }
}

void frmAdvance::Default()
{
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
    app().state.params = ToParameters(e);
    if (app().settings)
        SaveLinkParameters(app().state.params, *app().settings);
    return true;
}

} // namespace vortana::screens
