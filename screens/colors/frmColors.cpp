#include "frmColors.h"

#include "ColorsLayout.h"
#include "ControlTags.h"
#include "Flags.h"
#include "GlobalFunctions.h"
#include "ImageBox.h"
#include "IniFile.h"
#include "LayoutValues.h"
#include "Paths.h"
#include "PixelPicture.h"
#include "Prompter.h"
#include "SkinLabel.h"
#include "SkinLists.h"
#include "SkinPaths.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "Units.h"

#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vortana::colors {

namespace {

constexpr char kScreenName[] = "frmColors";
constexpr double kTextPoints = 8.25;
constexpr double kTitlePoints = 9.75;

// Image slots of the screen's image set.
constexpr int kCheckOn = 2;
constexpr int kCheckOff = 3;
constexpr int kRadioOn = 8;
constexpr int kRadioOff = 9;
constexpr int kButtonUp = 0;

void setPart(QWidget *control, ColorPart part, const QColor &color)
{
    if (!control)
        return;
    if (part == ColorPart::Fore)
        ui::setForeColor(control, color);
    else
        ui::setBackColor(control, color);
}

} // namespace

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
    buildControls();
    placeDesign();
    wireEvents();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, &frmColors::tickTimer1);
    m_timer1->start();
}

frmColors::~frmColors() = default;

void frmColors::buildControls()
{
    auto label = [this](const char *name, const QString &text, const QString &tag,
                        const QString &tip) {
        auto *l = addControl(new ui::SkinLabel(text), QLatin1String(name), -1, tag);
        l->setToolTip(tip);
        return l;
    };
    auto image = [this](const char *name, int index, const QString &tag, const QString &tip,
                        bool stretch) {
        auto *i = addControl(new ui::ImageBox, QLatin1String(name), index, tag);
        i->setStretch(stretch);
        i->setToolTip(tip);
        return i;
    };
    auto textBox = [this](const char *name, const QString &text, const QString &tip) {
        auto *t = addControl(new QLineEdit(text), QLatin1String(name));
        t->setReadOnly(true);
        t->setFrame(true);
        t->setFocusPolicy(Qt::ClickFocus);
        t->setToolTip(tip);
        t->installEventFilter(this);
        return t;
    };
    auto combo = [this](const char *name, const QString &tip) {
        auto *c = addControl(new QComboBox, QLatin1String(name));
        c->setEditable(false);
        c->setFocusPolicy(Qt::StrongFocus);
        c->setToolTip(tip);
        c->installEventFilter(this);
        return c;
    };
    const QString rowTip =
        QStringLiteral("Click on these radio buttons to select what's to the right of them");
    const QString buttonTextTip =
        QStringLiteral("Click here to set the color of all text on buttons");

    m_lblCaption = label("lblCaption", QStringLiteral("COLOR SETTINGS"),
                         QStringLiteral("TitleColor"), QString());
    m_palette = addControl(new PixelPicture, QStringLiteral("picColorPalette"));
    m_square = addControl(new PixelPicture, QStringLiteral("picColorsSquare"));
    m_square->setParent(m_palette);
    m_square->hide();
    for (int i = 0; i < 7; ++i)
        m_imgSelected[i] = image("imgSelected", i, QString(), rowTip, true);
    m_lblLabelColor = label("lblLabelColor", QStringLiteral("LABEL COLOR"), QStringLiteral("Label"),
                            QStringLiteral("Click here to set the color of all labels"));
    m_lblTitleColor =
        label("lblTitleColor", QStringLiteral("TITLE COLOR"), QStringLiteral("TitleColor"),
              QStringLiteral("Click here to set the color of the window name or title"));
    m_image1 = image("Image1", -1, QStringLiteral("Button"), buttonTextTip, true);
    m_image1->setPicture(imgSkins(kButtonUp)->picture());
    m_lblButtonLabelColor = label("lblButtonLabelColor", QStringLiteral("TEXT COLOR"),
                                  QStringLiteral("ButtonLabel"), buttonTextTip);
    m_txtBack =
        textBox("txtTextBoxBackGroundColor", QStringLiteral("TEXTBOX BACKGROUND COLOR"),
                QStringLiteral("Click here to set the background color for all text boxes"));
    m_txtFore = textBox("txtTextBoxForeGroundColor", QStringLiteral("TEXTBOX FOREGROUND COLOR"),
                        QStringLiteral("Click here to set the text color for all text boxes"));
    m_lstListBox =
        combo("lstListBoxBackGroundColor",
              QStringLiteral("Click here to set the background color for all list boxes"));
    m_lstListBox->addItem(QStringLiteral("LISTBOX BACKGROUND COLOR"));
    m_cboSkinSchemes = combo("cboSkinSchemes", QString());
    m_cmbAvailDisplay = combo("cmbAvailDisplay", QString());
    m_imgShowHideSolidColors =
        image("imgShowHideSolidColors", -1, QString(),
              QStringLiteral("Click here to show and hide the solid colors"), true);
    m_lblHideSolidColors =
        label("lblHideSolidColors", QStringLiteral("SHOW SOLID COLOR"), QStringLiteral("Label"),
              QStringLiteral("Click here to hide and show the solid colors palette"));
    const QString autoTip =
        QStringLiteral("Click here for all color changes to take effect immediately");
    m_imgAutoApply = image("imgAutoApply", -1, QString(), autoTip, true);
    m_lblAutoApply =
        label("lblAutoApply", QStringLiteral("AUTO APPLY"), QStringLiteral("Label"), autoTip);

    auto button = [&](const char *img, const char *lbl, const QString &caption, const QString &tip,
                      ui::ImageBox *&imageOut, ui::SkinLabel *&labelOut) {
        imageOut = image(img, -1, QStringLiteral("Button"), tip, true);
        imageOut->setPicture(imgSkins(kButtonUp)->picture());
        labelOut = label(lbl, caption, QStringLiteral("ButtonLabel"), tip);
    };
    button("imgWindowsColors", "lblWindowsColors", QStringLiteral("MORE COLOR..."),
           QStringLiteral("Click here to go to the Windows Colors screen"), m_imgWindowsColors,
           m_lblWindowsColors);
    button("imgSave", "lblSave", QStringLiteral("OK"),
           QStringLiteral("Click here to apply your changes and close this window"), m_imgSave,
           m_lblSave);
    button("imgExit", "lblExit", QStringLiteral("CANCEL"),
           QStringLiteral("Click here to cancel your changes or to close this window"), m_imgExit,
           m_lblExit);
    button("imgApply", "lblApply", QStringLiteral("APPLY"),
           QStringLiteral("Click here to apply your color changes and leave the window open"),
           m_imgApply, m_lblApply);
    m_imgSave->setEnabled(false);
    m_lblSave->setEnabled(false);
    m_imgApply->setEnabled(false);
    m_lblApply->setEnabled(false);

    auto *close = image("imgClose", -1, QStringLiteral("Close"), QStringLiteral("Close"), false);
    close->setPicture(imgSkins(4)->picture());
    auto *minimize =
        image("imgMinimize", -1, QStringLiteral("Minimize"), QStringLiteral("Minimize"), false);
    minimize->setPicture(imgSkins(6)->picture());

    // Captions sit over their pictures, so they are stacked after them.
    for (ui::SkinLabel *caption :
         {m_lblButtonLabelColor, m_lblWindowsColors, m_lblSave, m_lblExit, m_lblApply})
        caption->raise();

    for (QWidget *control : controls()) {
        control->setFont(QFont(skin::kDesignFont));
        ui::setFontPoints(control, kTextPoints);
    }
    ui::setFontPoints(m_lblCaption, kTitlePoints);
    ui::setFontPoints(m_cmbAvailDisplay, kTitlePoints);
}

void frmColors::placeDesign()
{
    resize(ui::twipsToPixels(kDesignWidth), ui::twipsToPixels(kDesignHeight));
    for (const DesignPlace &place : kColorsDesignPlaces) {
        QWidget *w = control(QLatin1String(place.control), place.index);
        if (!w)
            continue;
        if (qobject_cast<ui::SkinLabel *>(w)) {
            placeTwips(w, place.left, place.top); // labels take the size of their text
            continue;
        }
        placeTwips(w, place.left, place.top, place.width, place.height);
    }
}

void frmColors::wireEvents()
{
    for (int i = 0; i < 7; ++i)
        connect(m_imgSelected[i], &ui::ImageBox::clicked, this, [this, i] { selectRow(i); });
    connect(m_lblLabelColor, &ui::SkinLabel::clicked, this, [this] { selectRow(0); });
    connect(m_lblTitleColor, &ui::SkinLabel::clicked, this, [this] { selectRow(6); });
    connect(m_lblButtonLabelColor, &ui::SkinLabel::clicked, this, [this] { selectRow(1); });
    connect(m_image1, &ui::ImageBox::clicked, this, [this] { selectRow(1); });

    connect(m_palette, &PixelPicture::pressed, this,
            [this](QPoint pos, Qt::MouseButton, Qt::MouseButtons) {
                pickAt(m_palette, pos);
                m_unsavedChanges = true;
            });
    connect(m_palette, &PixelPicture::moved, this, [this](QPoint pos, Qt::MouseButtons buttons) {
        if (buttons != Qt::LeftButton)
            return;
        pickAt(m_palette, pos);
        m_unsavedChanges = true;
        app().yieldEvents(); // the samples repaint during the drag
    });
    connect(m_square, &PixelPicture::pressed, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
                if (button != Qt::LeftButton || buttons != Qt::LeftButton)
                    return;
                pickAt(m_square, pos);
                m_unsavedChanges = true;
            });
    for (PixelPicture *picture : {m_palette, m_square})
        connect(picture, &PixelPicture::released, this,
                [this](QPoint, Qt::MouseButton, Qt::MouseButtons) {
                    if (m_autoApply)
                        applyAction();
                });

    connect(m_imgShowHideSolidColors, &ui::ImageBox::clicked, this, &frmColors::toggleSolidColors);
    connect(m_lblHideSolidColors, &ui::SkinLabel::clicked, this, &frmColors::toggleSolidColors);
    connect(m_imgAutoApply, &ui::ImageBox::clicked, this, &frmColors::toggleAutoApply);
    connect(m_lblAutoApply, &ui::SkinLabel::clicked, this, &frmColors::toggleAutoApply);

    skin::WireButtonPair(*this, m_imgWindowsColors, m_lblWindowsColors, [this] { moreColor(); });
    skin::WireButtonPair(*this, m_imgSave, m_lblSave, [this] {
        if (SaveChanges())
            close();
    });
    skin::WireButtonPair(*this, m_imgExit, m_lblExit, [this] { close(); });
    skin::WireButtonPair(*this, m_imgApply, m_lblApply, [this] { applyAction(); });
    skin::WireChrome(*this);

    connect(m_cmbAvailDisplay, &QComboBox::activated, this, [this](int) { CheckAvailableSkin(); });
    connect(m_cboSkinSchemes, &QComboBox::activated, this, &frmColors::chooseScheme);
    connect(this, &ui::Screen::closed, this, &frmColors::afterClose);
}

bool frmColors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtBack || watched == m_txtFore) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            selectRow(watched == m_txtBack ? 2 : 3);
    } else if (watched == m_lstListBox || watched == m_cboSkinSchemes) {
        if (event->type() == QEvent::FocusIn)
            selectRow(watched == m_lstListBox ? 4 : 5);
        // Typed characters would pick an entry by its first letter; the list only takes clicks.
        if (watched == m_cboSkinSchemes && event->type() == QEvent::KeyPress &&
            !static_cast<QKeyEvent *>(event)->text().isEmpty())
            return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

QPixmap frmColors::slotPicture(int slot) const
{
    return imgSkins(slot)->picture();
}

void frmColors::clearRadioMarks()
{
    for (ui::ImageBox *mark : m_imgSelected)
        mark->setPicture(slotPicture(kRadioOff));
}

void frmColors::selectRow(int index)
{
    const ColorRow *row = rowByIndex(index);
    if (!row)
        return;
    clearRadioMarks();
    m_imgSelected[index]->setPicture(slotPicture(kRadioOn));
    m_colorTarget = QLatin1String(row->target);
}

void frmColors::setTargetColor(const QColor &color, bool fromPicture)
{
    const TargetSpread *spread = spreadOf(m_colorTarget);
    if (!spread)
        return;
    const auto &parts = fromPicture ? spread->fromPicture : spread->fromChooser;
    const int count = fromPicture ? spread->pictureCount : spread->chooserCount;
    for (int i = 0; i < count; ++i)
        setPart(control(QLatin1String(parts[i].control)), parts[i].part, color);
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
    return row.sample.part == ColorPart::Fore ? ui::foreColor(sample) : ui::backColor(sample);
}

void frmColors::moreColor()
{
    QColor initial = m_lastChooserColor;
    if (const ColorRow *row = rowByTarget(m_colorTarget); row && row->sample.control)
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

void frmColors::showSolidColors(bool shown, bool setLabel)
{
    m_solidShown = shown;
    m_imgShowHideSolidColors->setPicture(slotPicture(shown ? kCheckOn : kCheckOff));
    if (setLabel)
        m_lblHideSolidColors->setText(shown ? QStringLiteral("Hide Solid Colors")
                                            : QStringLiteral("Show Solid Colors"));
    m_square->setVisible(shown);
}

void frmColors::toggleSolidColors()
{
    showSolidColors(!m_solidShown, true);
}

void frmColors::setAutoApplyMark(bool on)
{
    m_autoApply = on;
    m_imgAutoApply->setPicture(slotPicture(on ? kCheckOn : kCheckOff));
}

void frmColors::toggleAutoApply()
{
    if (m_autoApply) {
        setAutoApplyMark(false);
        return;
    }
    setAutoApplyMark(true);
    applyAction();
}

void frmColors::tickTimer1()
{
    auto follow = [this](ui::ImageBox *image, ui::SkinLabel *caption) {
        if (image->isEnabled() != m_unsavedChanges) {
            image->setEnabled(m_unsavedChanges);
            caption->setEnabled(m_unsavedChanges);
        }
    };
    follow(m_imgSave, m_lblSave);
    follow(m_imgApply, m_lblApply);
}

bool frmColors::SaveChanges()
{
    AppState &state = app().state;
    // With no scheme in use there is no layout file to write the colours to.
    const bool noScheme = state.skin.SkinScheme.trimmed().isEmpty();
    const QString file = noScheme ? QString() : skin::SkinIniPath(app());
    QStringList failed;
    bool wroteAny = false;
    if (!noScheme) {
        for (const ColorRow &row : kColorRows) {
            if (!row.saveKey)
                continue;
            const QString value = QString::number(ui::packedColor(sampleColor(row)));
            const bool ok =
                !file.isEmpty() &&
                WriteIniValue(QStringLiteral("Colors"), QLatin1String(row.saveKey), value, file);
            if (ok)
                wroteAny = true;
            else
                failed.append(QLatin1String(row.saveKey));
        }
    }
    if (!failed.isEmpty()) {
        // Edits that never reached the file stay unsaved, so OK and closing do not lose them.
        if (wroteAny)
            state.skin.ColorsChanged = true;
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("SaveChanges"),
                 QStringLiteral("Could not write %1 to %2")
                     .arg(failed.join(QStringLiteral(", ")),
                          file.isEmpty() ? QStringLiteral("the skin layout file") : file),
                 75);
        return false;
    }
    m_unsavedChanges = false;
    state.skin.ColorsChanged = true;
    m_lblExit->setText(QStringLiteral("CLOSE"));
    return true;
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
    // Unsaved edits on the samples must survive until the closing question of
    // the reopening, so a Yes there saves what the user picked; the reopened
    // screen paints itself afresh anyway.
    const ui::Screen *unpainted = state.skin.SkinChanged && m_unsavedChanges ? this : nullptr;
    reloadColors(unpainted);
    if (!state.skin.SkinChanged)
        return this;

    const bool autoApply = m_autoApply;
    const bool solid = m_solidShown;
    const Qt::WindowStates windowState = this->windowState();
    for (ui::Screen *screen : ui::Screen::openScreens()) {
        SkinsAndColors::LoadSkins(app(), *screen, true);
        if (screen != unpainted)
            SkinsAndColors::SetColors(app(), *screen);
    }
    setWindowState(windowState | Qt::WindowMinimized);
    setWindowState(windowState);
    state.skin.SkinChanged = false;

    // The screen reloads to take its own layout for the new scheme and resolution.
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
    current->setAutoApplyMark(autoApply);
    current->showSolidColors(solid, solid);
    if (closed && self)
        self->deleteLater();
    return current;
}

frmColors *frmColors::applyAction()
{
    SaveChanges();
    return ApplyToOpenScreens();
}

bool frmColors::runLayoutPass()
{
    AppState &state = app().state;
    setTag2(state.skin.FormResolution);
    const QString square =
        ResolvePath(app().home, {QStringLiteral("Bitmaps"), QStringLiteral("ColorSquare.Jpg")});
    if (PathExists(square) && !m_square->loadPicture(square))
        return false;
    const QString palette =
        ResolvePath(app().home, {QStringLiteral("Bitmaps"), QStringLiteral("ColorPicker.Jpg")});
    if (PathExists(palette) && !m_palette->loadPicture(palette))
        return false;
    const std::optional<bool> autoApply = skin::ParseLayoutFlag(ReadIniValue(
        QStringLiteral("frmColors"), QStringLiteral("AutoApply"), state.skin.LocalIniPath));
    if (!autoApply)
        return false;
    setAutoApplyMark(*autoApply);
    showSolidColors(false, false);
    setWindowTitle(QStringLiteral("VORTANA NISSAN"));
    if (!skin::RunLayoutPass(*this, kColorsLayout).complete)
        return false;
    selectRow(0);
    return true;
}

void frmColors::SaveINISettings()
{
    if (m_closeAnswered)
        return; // a close that asked about unsaved colours stores nothing else
    const QString &ini = app().state.skin.LocalIniPath;
    WriteIniValue(QStringLiteral("frmColors"), QStringLiteral("AutoApply"), FlagText(m_autoApply),
                  ini);
    WriteIniValue(QStringLiteral("Skins"), QStringLiteral("Form Resolution"),
                  app().state.skin.FormResolution, ini);
}

void frmColors::Open()
{
    SkinsAndColors::LoadColors(app());
    m_loading = true;
    LoadINISettings();
    SkinsAndColors::LoadSkins(app(), *this, true);
    LoadINISettings();
    SkinsAndColors::SetColors(app(), *this);
    LoadAllResolution();
    if (!LoadAllSkinSchemes())
        m_cboSkinSchemes->setEnabled(false);
    m_colorTarget = QStringLiteral("Label");
    m_unsavedChanges = false;
    m_loading = false;
    // The screen itself holds the focus at first, so no list takes it and selects its row.
    setFocus(Qt::OtherFocusReason);
}

void frmColors::LoadAllResolution()
{
    const ListFile list = ReadDisplayList(app().home);
    if (!list.exists)
        return;
    m_cmbAvailDisplay->clear();
    m_cmbAvailDisplay->addItems(list.names);
    if (!list.error.isEmpty()) {
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("LoadAllResolution"), list.error,
                 list.errorNumber);
        return;
    }
    const int index = FindResolution(list.names, app().state.skin.FormResolution);
    m_cmbAvailDisplay->setCurrentIndex(index);
    if (index < 0)
        LogError(app(), QLatin1String(kScreenName), QStringLiteral("LoadAllResolution"),
                 QStringLiteral("Invalid property value"), 380);
}

ListFile frmColors::refillSchemeList()
{
    const QString resolution =
        m_cmbAvailDisplay->currentIndex() >= 0 ? m_cmbAvailDisplay->currentText() : QString();
    ListFile list = ReadSchemeList(app().home, resolution);
    if (list.exists) {
        m_cboSkinSchemes->clear();
        m_cboSkinSchemes->addItems(list.names);
        m_cboSkinSchemes->setCurrentIndex(-1);
    }
    return list;
}

bool frmColors::CheckAvailableSkin()
{
    const ListFile list = refillSchemeList();
    if (!list.exists)
        return false;
    // A list read afresh is usable again, even when opening found none.
    m_cboSkinSchemes->setEnabled(true);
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
            m_cboSkinSchemes->setCurrentIndex(index);
            chooseScheme(index);
        }
    }
    return true;
}

void frmColors::chooseScheme(int index)
{
    AppState &state = app().state;
    const QString oldResolution = state.skin.FormResolution;
    state.skin.FormResolution =
        m_cmbAvailDisplay->currentIndex() >= 0 ? m_cmbAvailDisplay->currentText() : QString();
    setTag2(state.skin.FormResolution);
    if (m_loading || index < 0 || index >= m_cboSkinSchemes->count())
        return;
    // The other main screens take their pictures from the new resolution's
    // folder too; with the old size class their background would not be found
    // there and the failure would revert the scheme just chosen.
    for (ui::Screen *screen : ui::Screen::openScreens())
        if (screen != this && screen->Tag2() == oldResolution)
            screen->setTag2(state.skin.FormResolution);
    state.skin.PreviousSkinScheme = state.skin.SkinScheme;
    state.skin.SkinScheme = m_cboSkinSchemes->itemText(index);
    state.skin.UseSkins = true;
    WriteIniValue(QStringLiteral("Skins"), QStringLiteral("UseSkins"), QStringLiteral("True"),
                  state.skin.LocalIniPath);
    WriteIniValue(QStringLiteral("Skins"), QStringLiteral("SkinScheme"), state.skin.SkinScheme,
                  state.skin.LocalIniPath);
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
    current->selectRow(5);
}

bool frmColors::QueryUnload()
{
    m_closeAnswered = false;
    if (!m_unsavedChanges)
        return true;
    const Answer answer =
        app().prompter ? app().prompter->prompt(QStringLiteral("Save changes before exiting?"),
                                                QStringLiteral("Save Changes..."),
                                                MessageStyle::Question | MessageStyle::YesNoCancel)
                       : Answer::No;
    if (answer == Answer::Cancel)
        return false;
    // A Yes whose save failed keeps the screen, so the edits are not lost unseen.
    if (answer == Answer::Yes && !SaveChanges())
        return false;
    m_closeAnswered = true;
    return true;
}

void frmColors::afterClose()
{
    m_timer1->stop();
    // What was saved shows on the screens left open and on the main menu about to appear.
    reloadColors(nullptr);
    if (m_services.showMainMenu)
        m_services.showMainMenu();
}

} // namespace vortana::colors
