/*
 * Loads the skin's colour numbers into the shared app state and paints a screen's controls from
 * them. LoadColors fills app.state.colors from the scheme's ini file; SetColors reads those fields
 * while it walks the controls, so the colours have to be loaded before painting for a new scheme
 * to show. A number that is no valid colour does not stop the walk: the failure is kept in Walk
 * and logged at the end.
 */
#include "SkinsAndColors.h"

#include "AppContext.h"
#include "ControlTags.h"
#include "GlobalFunctions.h"
#include "IniFile.h"
#include "LayoutValues.h"
#include "Paths.h"
#include "Rounding.h"
#include "Screen.h"
#include "SkinPaths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace vortana::SkinsAndColors {

const std::array<QColor, 16> Palette16{
    QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255),
};

QColor PressedCaptionColor(qint32 index)
{
    // The test for 0 or more has to come before the cast: size_t would turn -1 into a huge index.
    return index >= 0 && index < qint32(Palette16.size()) ? Palette16[size_t(index)] : Palette16[0];
}

void LoadColors(AppContext &app)
{
    AppState &s = app.state;
    // Pairs each key with the address of its field, so the list of names to read and the loop that
    // stores the values work from one table.
    const std::array<std::pair<const char *, qint32 *>, 7> keys{{
        {"LabelForeColor", &s.colors.LabelForeColor},
        {"TitleColor", &s.colors.TitleColor},
        {"ButtonForeColor", &s.colors.ButtonForeColor},
        {"TextBoxBackColor", &s.colors.TextBoxBackColor},
        {"TextBoxForeColor", &s.colors.TextBoxForeColor},
        {"ListBoxBackColor", &s.colors.ListBoxBackColor},
        {"ButtonDownForeColor", &s.colors.ButtonDownForeColor},
    }};
    QStringList names;
    for (const auto &[key, value] : keys)
        names << QLatin1String(key);
    const IniSection colors(skin::SkinIniPath(app), QStringLiteral("Colors"), names);
    for (const auto &[key, value] : keys) {
        // Held as a double so that the range can be tested first; casting a double outside the
        // qint32 range is undefined behaviour.
        const double number = RoundHalfEven(LeadingNumber(colors.read(QLatin1String(key))));
        // Out of range keeps the value held before.
        if (number >= std::numeric_limits<qint32>::min() &&
            number <= std::numeric_limits<qint32>::max())
            *value = qint32(number);
    }
}

namespace {

enum class Kind
{
    Other,
    TextBox,
    List
};

// The casts accept subclasses too: a QListWidget is a QAbstractItemView and gives List.
// QPlainTextEdit needs its own test because it does not derive from QTextEdit.
Kind kindOf(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w))
        return Kind::TextBox;
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
        return Kind::List;
    return Kind::Other;
}

constexpr qint32 kInvalidPropertyValue = 380;
constexpr qint32 kMaxColor = 0xFFFFFF;

struct Walk
{
    bool failed = false;
    qint32 number = 0;
    QString description;

    void fore(QWidget *w, qint32 color) { set(w, color, &ui::setForeColor); }
    void back(QWidget *w, qint32 color) { set(w, color, &ui::setBackColor); }

    void set(QWidget *w, qint32 color, void (*setter)(QWidget *, const QColor &))
    {
        // The limit is 16777215, so -1 and 16777216 are both refused and the control keeps the
        // colour it had.
        if (color < 0 || color > kMaxColor) {
            failed = true;
            number = kInvalidPropertyValue;
            description = QStringLiteral("Invalid property value");
            return;
        }
        setter(w, ui::colorFromPacked(color));
    }
};

} // namespace

void SetColors(AppContext &app, ui::Screen &screen)
{
    const AppState &s = app.state;
    // Without a colour file every value is 0; boxes then keep their own
    // colours instead of turning black on black.
    const bool haveColorFile = PathExists(skin::SkinIniPath(app));
    Walk walk;
    for (QWidget *control : screen.controls()) {
        const QString tag = ui::tagOf(control);
        // This opt-out matches anywhere in the tag and in any letter case, while the tags below
        // must match exactly. It comes first so that it also holds back text boxes and lists.
        if (tag.toLower().contains(QLatin1String("nocolorchange")))
            continue;
        if (tag == QLatin1String("Label")) {
            walk.fore(control, s.colors.LabelForeColor);
        } else if (tag == QLatin1String("TitleColor")) {
            walk.fore(control, s.colors.TitleColor);
        } else if (tag == QLatin1String("ButtonLabel")) {
            walk.fore(control, s.colors.ButtonForeColor);
        } else if (const Kind kind = kindOf(control); kind != Kind::Other && haveColorFile) {
            if (kind == Kind::TextBox) {
                walk.fore(control, s.colors.TextBoxForeColor);
                walk.back(control, s.colors.TextBoxBackColor);
            } else {
                // Lists have a background value of their own but share the text colour of the text
                // boxes.
                walk.back(control, s.colors.ListBoxBackColor);
                walk.fore(control, s.colors.TextBoxForeColor);
            }
        }
    }
    if (walk.failed)
        LogError(app, QStringLiteral("SkinsAndColors"), QStringLiteral("SetColors"),
                 walk.description, walk.number);
}

} // namespace vortana::SkinsAndColors
