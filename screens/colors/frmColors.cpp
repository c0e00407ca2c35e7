/*
 * Runs the colour settings screen, from building and wiring its controls to settling unsaved edits
 * at closing. Selecting a row sets m_colorTarget, and a colour taken from a picture or the chooser
 * is painted onto that target's controls; the controls' own colours hold the edits until a save
 * reads them back. m_unsavedChanges links the parts: edits set it, the timer enables OK and APPLY
 * from it, and closing or switching schemes asks about it. The constructor only builds and wires,
 * so Open has to run before the screen is used.
 */
#include "frmColors.h"

#include "ColorsLayout.h"
#include "ControlTags.h"
#include "Flags.h"
#include "ImageBox.h"
#include "IniFile.h"
#include "LayoutPass.h"
#include "LayoutValues.h"
#include "Paths.h"
#include "PixelPicture.h"
#include "Prompter.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"

#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace vortana::screens {

namespace {

constexpr auto kCheckOn = ui::SkinSlot::CheckOn;
constexpr auto kCheckOff = ui::SkinSlot::CheckOff;
constexpr auto kRadioOn = ui::SkinSlot::RadioOn;
constexpr auto kRadioOff = ui::SkinSlot::RadioOff;

void setPart(QWidget *control, ColorPart part, const QColor &color)
{
    if (!control)
        return;
    if (part == ColorPart::Fore)
        ui::SetForeColor(control, color);
    else
        ui::SetBackColor(control, color);
}

} // namespace

// Cancel gives back the initial colour rather than an empty value, so moreColor carries on with
// that colour as the chosen one.
ColorChooser SystemColorChooser()
{
    return [](const QColor &initial, QWidget *parent) -> std::optional<QColor> {
        QColorDialog dialog(initial, parent);
        dialog.setWindowTitle(QStringLiteral("Color"));
        dialog.setCurrentColor(initial);
        if (dialog.exec() != QDialog::Accepted)
            return initial;
        return dialog.selectedColor().isValid() ? dialog.selectedColor() : initial;
    };
}

frmColors::frmColors(AppContext &app, ColorsServices services, QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent), m_services(std::move(services))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The wiring below connects to the pointers in m_c, so the controls have to be built first.
    m_c = BuildColorsControls(*this);
    wireRows();
    wirePictures();
    wireButtons();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, &frmColors::tickTimer1);
    m_timer1->start();
}

frmColors::~frmColors() = default;

// Connects the row marks and the other controls that select a row. Click selectors use the clicked
// signal of a label or image; the other kinds go into m_rowSelectors with their trigger and row
// index, for eventFilter to look up.
void frmColors::wireRows()
{
    for (const ColorRow &row : kColorRows) {
        const int index = row.index;
        connect(m_c.imgSelected[size_t(index)], &ui::ImageBox::clicked, this,
                [this, index] { selectRow(index); });
        for (const RowSelector &selector : row.selectedBy) {
            if (!selector.control)
                continue;
            QWidget *w = control(QLatin1String(selector.control));
            if (selector.on != SelectOn::Click) {
                w->installEventFilter(this);
                m_rowSelectors.insert(w, {selector.on, index});
            } else if (auto *label = qobject_cast<ui::SkinLabel *>(w)) {
                connect(label, &ui::SkinLabel::clicked, this, [this, index] { selectRow(index); });
            } else if (auto *image = qobject_cast<ui::ImageBox *>(w)) {
                connect(image, &ui::ImageBox::clicked, this, [this, index] { selectRow(index); });
            }
        }
    }
    // The scheme list's keys are filtered too (eventFilter).
    m_c.cboSkinSchemes->installEventFilter(this);
}

// Any button pressed on the palette picks a colour, but a drag picks only while the left button
// alone is held. The solid square takes left presses and ignores drags. Applying waits for the
// release, so a drag across many pixels leads to one save, not one for each move.
void frmColors::wirePictures()
{
    PixelPicture *palette = m_c.palette;
    connect(palette, &PixelPicture::pressed, this,
            [this, palette](QPoint pos, Qt::MouseButton, Qt::MouseButtons) {
                pickAt(palette, pos);
                m_unsavedChanges = true;
            });
    connect(palette, &PixelPicture::moved, this,
            [this, palette](QPoint pos, Qt::MouseButtons buttons) {
                if (buttons != Qt::LeftButton)
                    return;
                pickAt(palette, pos);
                m_unsavedChanges = true;
                app().yieldEvents(); // the samples repaint during the drag
            });
    PixelPicture *square = m_c.square;
    connect(square, &PixelPicture::pressed, this,
            [this, square](QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
                if (button != Qt::LeftButton || buttons != Qt::LeftButton)
                    return;
                pickAt(square, pos);
                m_unsavedChanges = true;
            });
    for (PixelPicture *picture : {palette, square})
        connect(picture, &PixelPicture::released, this,
                [this](QPoint, Qt::MouseButton, Qt::MouseButtons) {
                    if (m_autoApply)
                        applyAction();
                });
}

void frmColors::wireButtons()
{
    connect(m_c.imgShowHideSolidColors, &ui::ImageBox::clicked, this,
            &frmColors::toggleSolidColors);
    connect(m_c.lblHideSolidColors, &ui::SkinLabel::clicked, this, &frmColors::toggleSolidColors);
    connect(m_c.imgAutoApply, &ui::ImageBox::clicked, this, &frmColors::toggleAutoApply);
    connect(m_c.lblAutoApply, &ui::SkinLabel::clicked, this, &frmColors::toggleAutoApply);

    auto wire = [this](const skin::ButtonPair &pair, std::function<void()> onClick) {
        skin::WireButtonPair(*this, pair.image, pair.caption, std::move(onClick));
    };
    wire(m_c.windowsColors, [this] { moreColor(); });
    // A successful save clears m_unsavedChanges, so the close that follows asks nothing; a failed
    // one keeps the screen open with its edits.
    wire(m_c.save, [this] {
        if (SaveChanges())
            close();
    });
    wire(m_c.exit, [this] { close(); });
    wire(m_c.apply, [this] { applyAction(); });
    skin::WireChrome(*this);

    // A new resolution just refills the scheme list; it takes effect when chooseScheme reads it.
    // Both lists use activated, which Qt emits for a user's choice and not for setCurrentIndex, so
    // code that restores an entry does not start another switch.
    connect(m_c.cmbAvailDisplay, &QComboBox::activated, this,
            [this](int) { CheckAvailableSkin(); });
    connect(m_c.cboSkinSchemes, &QComboBox::activated, this, &frmColors::chooseScheme);
    connect(this, &ui::Screen::closed, this, &frmColors::afterClose);
}

// Row selection watches events without consuming them, so the control still gets its focus or
// click. Keys that produce no text, such as the arrows, pass the scheme list's check.
bool frmColors::eventFilter(QObject *watched, QEvent *event)
{
    if (const auto selector = m_rowSelectors.constFind(watched);
        selector != m_rowSelectors.cend()) {
        const auto [on, index] = *selector;
        const bool selects =
            on == SelectOn::Focus
                ? event->type() == QEvent::FocusIn
                : event->type() == QEvent::MouseButtonRelease &&
                      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        if (selects)
            selectRow(index);
    }
    // Typed characters would pick an entry by its first letter; the list only takes clicks.
    if (watched == m_c.cboSkinSchemes && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty())
        return true;
    return ui::Screen::eventFilter(watched, event);
}

QPixmap frmColors::slotPicture(ui::SkinSlot slot) const
{
    return imgSkins(slot)->picture();
}

void frmColors::clearRadioMarks()
{
    for (ui::ImageBox *mark : m_c.imgSelected)
        mark->setPicture(slotPicture(kRadioOff));
}

// An unknown index returns before the marks are cleared, so the old mark and target stay in step.
void frmColors::selectRow(int index)
{
    const ColorRow *row = RowByIndex(index);
    if (!row)
        return;
    clearRadioMarks();
    m_c.imgSelected[size_t(index)]->setPicture(slotPicture(kRadioOn));
    m_colorTarget = QLatin1String(row->target);
}

// Paints every control the target spreads to; pictures and the chooser have separate spreads. The
// counts limit the loop to the filled part of each array. The unsaved flag is left to the callers.
void frmColors::setTargetColor(const QColor &color, bool fromPicture)
{
    const TargetSpread *spread = SpreadOf(m_colorTarget);
    if (!spread)
        return;
    const auto &parts = fromPicture ? spread->fromPicture : spread->fromChooser;
    const int count = fromPicture ? spread->pictureCount : spread->chooserCount;
    for (int i = 0; i < count; ++i)
        setPart(control(QLatin1String(parts[size_t(i)].control)), parts[size_t(i)].part, color);
}

void frmColors::pickAt(PixelPicture *picture, const QPoint &pos)
{
    // Outside the picture there is no pixel; the target keeps its colour.
    if (const std::optional<QColor> color = picture->pixelAt(pos))
        setTargetColor(*color, true);
}

QColor frmColors::sampleColor(const ColorRow &row) const
{
    const QWidget *sample = control(QLatin1String(row.sample.control));
    return row.sample.part == ColorPart::Fore ? ui::ForeColor(sample) : ui::BackColor(sample);
}

void frmColors::moreColor()
{
    // The chooser starts from the target's sample, or from the last chosen colour when the target
    // has no row or its row has no sample.
    QColor initial = m_lastChooserColor;
    if (const ColorRow *row = RowByTarget(m_colorTarget); row && row->sample.control)
        initial = sampleColor(*row);
    if (!m_services.chooseColor)
        return;
    const std::optional<QColor> chosen = m_services.chooseColor(initial, this);
    if (!chosen || !chosen->isValid())
        return;
    m_lastChooserColor = *chosen;
    setTargetColor(*chosen, false);
    if (m_autoApply)
        applyAction();
    else
        m_unsavedChanges = true;
}

// Without setLabel the caption keeps its present text, as in the layout pass, where the square is
// hidden but the label is left alone.
void frmColors::showSolidColors(bool shown, bool setLabel)
{
    m_solidShown = shown;
    m_c.imgShowHideSolidColors->setPicture(slotPicture(shown ? kCheckOn : kCheckOff));
    if (setLabel)
        m_c.lblHideSolidColors->setText(shown ? QStringLiteral("Hide Solid Colors")
                                              : QStringLiteral("Show Solid Colors"));
    m_c.square->setVisible(shown);
}

void frmColors::toggleSolidColors()
{
    showSolidColors(!m_solidShown, true);
}

void frmColors::setAutoApplyMark(bool on)
{
    m_autoApply = on;
    m_c.imgAutoApply->setPicture(slotPicture(on ? kCheckOn : kCheckOff));
}

// Turning the option on applies at once, so edits made before it do not wait for the next pick.
// Turning it off changes just the flag and the mark.
void frmColors::toggleAutoApply()
{
    if (m_autoApply) {
        setAutoApplyMark(false);
        return;
    }
    setAutoApplyMark(true);
    applyAction();
}

// Polling lets other methods simply set m_unsavedChanges; the buttons follow at the next tick,
// about half a second at most. Comparing first avoids setting the same state on every tick.
void frmColors::tickTimer1()
{
    auto follow = [this](const skin::ButtonPair &button) {
        if (button.image->isEnabled() != m_unsavedChanges) {
            button.image->setEnabled(m_unsavedChanges);
            button.caption->setEnabled(m_unsavedChanges);
        }
    };
    follow(m_c.save);
    follow(m_c.apply);
}

// The save's result is not needed here: success sets ColorsChanged, which makes ApplyToOpenScreens
// reload, while a failure leaves that flag as it was. The returned screen can be a new one,
// because a changed skin closes and reopens this screen.
frmColors *frmColors::applyAction()
{
    SaveChanges();
    return ApplyToOpenScreens();
}

// The steps run in order and the first failure ends the pass, leaving later ones undone: an
// unreadable palette means no AUTO APPLY mark, title, layout or row selection. A picture file that
// is absent is skipped and does not count as a failure.
bool frmColors::runLayoutPass()
{
    AppState &state = app().state;
    setTag2(state.skin.FormResolution);
    const QString square =
        ResolvePath(app().home, {QStringLiteral("Bitmaps"), QStringLiteral("ColorSquare.Jpg")});
    if (PathExists(square) && !m_c.square->loadPicture(square))
        return false;
    const QString palette =
        ResolvePath(app().home, {QStringLiteral("Bitmaps"), QStringLiteral("ColorPicker.Jpg")});
    if (PathExists(palette) && !m_c.palette->loadPicture(palette))
        return false;
    const std::optional<bool> autoApply = skin::ParseLayoutFlag(ReadIniValue(
        QLatin1String(kScreenName), QStringLiteral("AutoApply"), state.skin.LocalIniPath));
    if (!autoApply)
        return false;
    setAutoApplyMark(*autoApply);
    showSolidColors(false, false);
    setWindowTitle(QStringLiteral("VORTANA NISSAN"));
    if (!skin::RunLayoutPass(*this, layoutkeys::kColorsLayout).complete)
        return false;
    selectRow(kLabelColorRow);
    return true;
}

void frmColors::Open()
{
    SkinsAndColors::LoadColors(app());
    // While this is set, chooseScheme takes over the listed resolution but switches nothing, so
    // preselecting the current scheme below neither writes settings nor reopens the screen.
    m_loading = true;
    LoadINISettings();
    SkinsAndColors::LoadSkins(app(), *this, true);
    LoadINISettings();
    SkinsAndColors::SetColors(app(), *this);
    LoadAllResolution();
    if (!LoadAllSkinSchemes())
        m_c.cboSkinSchemes->setEnabled(false);
    // Gives the first pick a target even if no row has been selected yet.
    m_colorTarget = QStringLiteral("Label");
    m_unsavedChanges = false;
    m_loading = false;
    // The screen itself holds the focus at first, so no list takes it and selects its row.
    setFocus(Qt::OtherFocusReason);
}

// Returns whether the caller may go on. Yes depends on the save, No drops the unsaved flag and
// continues, and Cancel stops; without a prompter the answer counts as No. Both closing and
// switching schemes go through here.
bool frmColors::settleUnsavedEdits()
{
    if (!m_unsavedChanges)
        return true;
    const Answer answer =
        app().prompter ? app().prompter->prompt(QStringLiteral("Save changes before exiting?"),
                                                QStringLiteral("Save Changes..."),
                                                MessageStyle::Question | MessageStyle::YesNoCancel)
                       : Answer::No;
    if (answer == Answer::Cancel)
        return false;
    // A Yes whose save failed keeps the edits, so they are not lost unseen.
    if (answer == Answer::Yes)
        return SaveChanges();
    m_unsavedChanges = false;
    return true;
}

bool frmColors::QueryUnload()
{
    // Read before settling, which can clear the flag. m_closeAnswered then tells SaveINISettings
    // to store nothing after a close that had to ask.
    const bool asks = m_unsavedChanges;
    const bool closes = settleUnsavedEdits();
    m_closeAnswered = asks && closes;
    return closes;
}

// Also runs when reopen closes the old screen. The reload does nothing unless ColorsChanged is
// still set, as after OK.
void frmColors::afterClose()
{
    m_timer1->stop();
    // What was saved shows on the screens left open and on the main menu about to appear.
    reloadColors(nullptr);
    if (m_services.showMainMenu)
        m_services.showMainMenu();
}

} // namespace vortana::screens
