/*
 * Adds a second page to a screen and switches between it and the gauges by showing and hiding
 * controls by name. Its texts have two sources: a live session, whose frameTaken signal drives
 * refresh, or a recorded drive, whose rows are handed to showLogged. Controls are created once in
 * the constructor and looked up by name and index afterwards. Attaching a session or showing the
 * page refreshes it at once; while it is hidden, refresh does nothing.
 */
#include "CarPage.h"

#include "AppContext.h"
#include "BarGauge.h"
#include "CarLayout.h"
#include "CarSession.h"
#include "ControlTags.h"
#include "DriveLogReader.h"
#include "EngineGauges.h"
#include "Flags.h"
#include "GaugeState.h"
#include "LayoutPass.h"
#include "Screen.h"
#include "ScreenKit.h"
#include "SettingsStore.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"

#include <cmath>

namespace vortana::screens {

namespace {

using car::CarReading;
using layoutkeys::kCarDesignFonts;

constexpr int kParts = 9;
// A part's number is its index in kCaptions and also the control index of its caption, value and
// best labels, so these must stay in step with the rows of kCarPageParts.
constexpr int kGear = 0, kSpeed = 1, kDuty = 2, kFlow = 3, kEconomy = 4, kTripEconomy = 5,
              kTrip = 6, kSpeedRun = 7, kDistanceRun = 8;
constexpr const char *kCaptions[kParts] = {"GEAR",      "TRUE SPEED", "INJ DUTY",
                                           "FUEL FLOW", "ECONOMY",    "TRIP ECONOMY",
                                           "TRIP",      "0-100 km/h", "400 m"};

// The no-reading text stays bare, so a missing value never carries a unit.
QString withUnit(const QString &number, const QString &unit)
{
    return number == kNoReadingText || unit.isEmpty() ? number : number + u' ' + unit;
}

} // namespace

// The screen becomes the QObject parent and so owns the page, which keeps the m_screen reference
// valid for as long as the page is in use.
CarPage::CarPage(ui::Screen &screen) : QObject(&screen), m_screen(screen)
{
    using layoutkeys::CarText;
    for (int i = 0; i < kParts; ++i)
        AddLabel(screen, QStringLiteral("lblCarCaption"), i, QString::fromLatin1(kCaptions[i]),
                 kCarDesignFonts.caption);
    // Captions are made for all parts, but value and best labels only where the table has a row
    // for them. The duty has its own bar gauge, added below.
    for (const layoutkeys::CarPagePart &part : layoutkeys::kCarPageParts) {
        const QString name = QString::fromLatin1(part.control);
        if (name == QLatin1String("lblCarValue"))
            AddLabel(screen, name, part.index, kNoReadingText, kCarDesignFonts.of(part.text));
        else if (name == QLatin1String("lblCarBest"))
            AddLabel(screen, name, part.index, QString(), kCarDesignFonts.caption);
    }
    m_duty = AddBarGauge(screen, QStringLiteral("barCarDuty"), 0, 100, 0, kNoReadingText);
    ui::SetFontPoints(m_duty, kCarDesignFonts.value);

    const skin::ButtonPair button =
        skin::AddButtonPair(screen, kCarButton, QStringLiteral("CAR"),
                            layoutkeys::DesignPoints(layoutkeys::kCarButtonDesign, "lblButtons"));
    skin::WireButtonPair(screen, button.image, button.caption, [this] { toggle(); });

    // A trip is reset on purpose only: a press held as long as a gauge's reset.
    m_tripHold.setSingleShot(true);
    m_tripHold.setInterval(ui::BarGauge::kLongPressMs);
    // Fires only if the button was held for the whole interval, since a release stops the timer.
    // The session is checked here because it may have gone during the hold. RESET stays until the
    // next refresh writes the trip again.
    connect(&m_tripHold, &QTimer::timeout, this, [this] {
        if (!m_session)
            return;
        m_session->resetTrip();
        value(kTrip)->setText(QStringLiteral("RESET"));
    });
    // The hold works on the TRIP value and on its caption, so both need the same press and release
    // connections.
    for (auto *label :
         {value(kTrip),
          qobject_cast<ui::SkinLabel *>(screen.control(QStringLiteral("lblCarCaption"), kTrip))}) {
        connect(label, &ui::SkinLabel::pressed, this, [this](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                m_tripHold.start();
        });
        connect(label, &ui::SkinLabel::released, &m_tripHold, &QTimer::stop);
    }
    // m_shown is false already, but the call is needed to hide the controls just created.
    setShown(false);
}

// Gives null when the control is of another type, so the layout table must hold a label for each
// part that is written without a check.
ui::SkinLabel *CarPage::value(int part) const
{
    return qobject_cast<ui::SkinLabel *>(m_screen.control(QStringLiteral("lblCarValue"), part));
}

ui::SkinLabel *CarPage::best(int part) const
{
    return qobject_cast<ui::SkinLabel *>(m_screen.control(QStringLiteral("lblCarBest"), part));
}

void CarPage::placeDesign(double left, double top, double width, double height)
{
    for (const layoutkeys::CarPagePart &part : layoutkeys::kCarPageParts) {
        QWidget *control = m_screen.control(QLatin1String(part.control), part.index);
        // The table holds fractions of the frame: with left 300, width 6000 and a part.left of
        // 0.5, x is 3300 twips. A part without a width is placed without a size.
        const double x = left + part.left * width, y = top + part.top * height;
        if (control && part.width > 0)
            ui::Screen::placeTwips(control, x, y, part.width * width, part.height * height);
        else if (control)
            ui::Screen::placeTwips(control, x, y);
    }
}

void CarPage::placeButton()
{
    skin::ApplyDesign(m_screen, layoutkeys::kCarButtonLayout, layoutkeys::kCarButtonDesign);
    CentreButtonCaption(m_screen, kCarButton);
}

void CarPage::layOut()
{
    skin::RunLayoutPass(m_screen, layoutkeys::kCarPageLayout);
    CentreButtonCaption(m_screen, kCarButton);
}

void CarPage::attach(car::CarSession *session)
{
    // Only the links from the old session to this page are cut. Without this, the old session
    // would go on triggering refreshes, and attaching the same one again would refresh twice per
    // frame.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session) {
        connect(session, &car::CarSession::frameTaken, this, &CarPage::refresh);
        m_duty->setState(session->computer().state(CarReading::InjDutyLeft));
        const car::CarComputer &c = session->computer();
        m_duty->setLevelPictures(m_duty->warningPicture(), m_duty->criticalPicture());
        auto *speedRun = m_screen.control(QStringLiteral("lblCarCaption"), kSpeedRun);
        auto *distanceRun = m_screen.control(QStringLiteral("lblCarCaption"), kDistanceRun);
        // The run captions come from the session, replacing the fixed ones set in the constructor.
        qobject_cast<ui::SkinLabel *>(speedRun)->setText(c.speedRunName());
        qobject_cast<ui::SkinLabel *>(distanceRun)->setText(c.distanceRunName());
    }
    refresh();
}

void CarPage::setShown(bool shown)
{
    // Set before the refresh below, which returns early while m_shown is false.
    m_shown = shown;
    for (QWidget *control : m_screen.controls()) {
        const QString name = control->objectName();
        // The prefix covers the caption, value and best labels. Controls matching neither test,
        // such as the buttons, keep their visibility, so a new part of this page needs a name that
        // starts with lblCar.
        const bool onPage =
            name.startsWith(QLatin1String("lblCar")) || name == QLatin1String("barCarDuty");
        const bool gaugePart = name.startsWith(QLatin1String("ProgressBar")) ||
                               name.startsWith(QLatin1String("Label1"));
        if (onPage)
            control->setVisible(shown);
        else if (gaugePart)
            control->setVisible(!shown);
    }
    auto *caption =
        qobject_cast<ui::SkinLabel *>(m_screen.control(QStringLiteral("lblButtons"), kCarButton));
    if (caption) {
        caption->setText(shown ? QStringLiteral("GAUGES") : QStringLiteral("CAR"));
        // The two captions differ in width, so the text is centred again after each change.
        CentreButtonCaption(m_screen, kCarButton);
    }
    if (shown)
        refresh();
    emit shownChanged(shown);
}

void CarPage::toggle()
{
    setShown(!m_shown);
    // The choice is saved here and not in setShown, so restoring or setting the page from code
    // does not write to the store. Without a store the page still switches.
    if (SettingsStore *store = m_screen.app().settings)
        store->setValue(QLatin1String(car::CarSession::kStoreSection), QLatin1String(kShownKey),
                        FlagText(m_shown));
}

void CarPage::restoreShown()
{
    const SettingsStore *store = m_screen.app().settings;
    const std::optional<QString> stored =
        store
            ? store->value(QLatin1String(car::CarSession::kStoreSection), QLatin1String(kShownKey))
            : std::nullopt;
    // With no store, no stored value or one that does not parse as a flag, the gauges are shown.
    setShown(ParseFlag(stored.value_or(QString())).value_or(false));
}

bool CarPage::HasCarColumns(const drivelog::DriveRecord &record)
{
    for (const drivelog::LogColumn &column : record.columns) {
        for (const car::CarReadingRow &row : car::kCarReadings) {
            if (column.caption == row.caption())
                return true;
        }
    }
    return false;
}

void CarPage::showLogged(const drivelog::DriveRecord &record, qsizetype row, bool english,
                         const QString &localIniPath)
{
    // Columns are found by caption, the first match winning; -1 means the log has no such column.
    const auto column = [&](CarReading r) {
        for (int c = 0; c < record.columns.size(); ++c) {
            if (record.columns[c].caption == car::RowOf(r).caption())
                return c;
        }
        return -1;
    };
    // Empty for a missing column, a row outside the record or a NaN cell, so the callers below
    // need no range checks of their own.
    const auto number = [&](CarReading r) -> std::optional<double> {
        const int c = column(r);
        if (c < 0 || row < 0 || row >= record.rowCount() || std::isnan(record.value(row, c)))
            return std::nullopt;
        return record.value(row, c);
    };
    const auto text = [&](CarReading r) {
        const int c = column(r);
        const auto n = number(r);
        // A number implies a valid row and column, so the cell can be read. The unit is the one
        // stored with the log's column.
        return n ? withUnit(record.text(row, c), record.columns[c].unit) : kNoReadingText;
    };
    // The log keeps numbers: a gear cell without one was "N" moving, "-" standing.
    const std::optional<double> speed = number(CarReading::TrueSpeed);
    // A logged gear of 3.0 shows as 3. Without a number, the N or - is derived only if the gear
    // column exists and the speed is known; otherwise the part shows no reading.
    if (const auto gear = number(CarReading::Gear))
        value(kGear)->setText(QString::number(qRound(*gear)));
    else if (column(CarReading::Gear) >= 0 && speed)
        value(kGear)->setText(*speed >= 1 ? QStringLiteral("N") : QStringLiteral("-"));
    else
        value(kGear)->setText(kNoReadingText);
    value(kSpeed)->setText(text(CarReading::TrueSpeed));
    value(kFlow)->setText(text(CarReading::FuelFlow));
    value(kEconomy)->setText(text(CarReading::Economy));
    value(kTripEconomy)->setText(kNoReadingText);
    value(kTrip)->setText(text(CarReading::Trip));

    // Created on the first row played and kept. The levels are read only then, so a later call
    // with another path or other units does not read them again. A non-null m_loggedDuty also
    // tells refresh to leave a played-back page alone.
    if (!m_loggedDuty) {
        m_loggedDuty = new GaugeState(this);
        m_loggedDuty->setMin(0);
        m_loggedDuty->setMax(100);
        m_loggedDuty->setLevels(
            car::ReadCarLevels(car::RowOf(CarReading::InjDutyLeft), localIniPath, english));
        m_duty->setState(m_loggedDuty);
    }
    const auto left = number(CarReading::InjDutyLeft), right = number(CarReading::InjDutyRight);
    // The higher side wins: left 40 and right 55 give 55 from the right column. With equal values,
    // or with no right reading, the left is used.
    const std::optional<double> duty = right && (!left || *right > *left) ? right : left;
    if (duty) {
        const CarReading side =
            duty == right && right != left ? CarReading::InjDutyRight : CarReading::InjDutyLeft;
        m_loggedDuty->setText(record.text(row, column(side)));
        // The bar is clamped to its range while the reading is passed on unclamped: 104.6 fills
        // the bar to 100, but noteReading still gets 104.6.
        m_loggedDuty->setValue(qBound(0, qRound(*duty), 100));
        m_loggedDuty->noteReading(*duty, true);
    } else {
        m_loggedDuty->setText(kNoReadingText);
    }

    // The runs finished by the row played: the last while it is still shown, the best so far.
    const double now = row >= 0 && row < record.rowCount() ? record.seconds[size_t(row)] : 0;
    const QString speedRun = english ? QStringLiteral("0-60 mph") : QStringLiteral("0-100 km/h");
    const QString distanceRun = english ? QStringLiteral("1/4 mile") : QStringLiteral("400 m");
    for (const auto &[part, name] :
         {std::pair{kSpeedRun, speedRun}, std::pair{kDistanceRun, distanceRun}}) {
        car::RunRecord run;
        for (const drivelog::LogRun &logged : record.runs) {
            // Runs are matched by name, so those logged under the other unit system are skipped,
            // as are those finishing after the current row. With runs of 6.90 s ending at 60 and
            // 6.50 s ending at 200, a row at 100 gives a best of 6.90 and a row at 210 gives 6.50.
            if (logged.name != name || logged.seconds > now)
                continue;
            run.last = logged.time;
            run.lastAt = logged.seconds;
            run.best = std::min(run.best.value_or(logged.time), logged.time);
        }
        // The last time disappears once kLastShownSeconds have passed since the run ended, while
        // the best stays.
        const bool recent = run.last && now - run.lastAt < car::CarComputer::kLastShownSeconds;
        qobject_cast<ui::SkinLabel *>(m_screen.control(QStringLiteral("lblCarCaption"), part))
            ->setText(name);
        value(part)->setText(timeText(recent ? run.last : std::nullopt));
        best(part)->setText(QStringLiteral("BEST ") + timeText(run.best));
    }
}

QString CarPage::timeText(std::optional<double> seconds)
{
    return seconds ? QString::number(*seconds, 'f', 2) + QStringLiteral(" s") : QStringLiteral("-");
}

void CarPage::showRun(int part, const car::RunRecord &run, const QString &name)
{
    Q_UNUSED(name)
    value(part)->setText(timeText(m_session->computer().lastShown(run)));
    // Uses m_session without a check, so it may be called only while a session is attached, as
    // refresh does after its early returns.
    best(part)->setText(QStringLiteral("BEST ") + timeText(run.best));
}

void CarPage::refresh()
{
    // Hidden, the page costs the stream nothing: it catches up when shown.
    if (!m_shown)
        return;
    if (!m_session) {
        // A review's page holds what the row played left there.
        if (m_loggedDuty)
            return;
        // The duty is left out because it is drawn by m_duty and not by a value label.
        for (int part :
             {kGear, kSpeed, kFlow, kEconomy, kTripEconomy, kTrip, kSpeedRun, kDistanceRun})
            value(part)->setText(kNoReadingText);
        return;
    }
    car::CarComputer &c = m_session->computer();
    const auto text = [&](CarReading r) { return c.state(r)->Text(); };
    const auto unit = [&](CarReading r) { return car::RowOf(r).unit(c.english()); };
    value(kGear)->setText(text(CarReading::Gear));
    value(kSpeed)->setText(withUnit(text(CarReading::TrueSpeed), unit(CarReading::TrueSpeed)));
    // The side nearer its limit is the one to watch.
    GaugeState *left = c.state(CarReading::InjDutyLeft);
    GaugeState *right = c.state(CarReading::InjDutyRight);
    // The readings are compared only when both exist. A side without a reading loses to one that
    // has it, and if neither has one the left is kept.
    const bool rightHigher =
        right->Reading() && (!left->Reading() || *right->Reading() > *left->Reading());
    // The gauge is pointed at the winning side's state instead of having its value copied, so
    // text, fill and levels all come from the same side.
    m_duty->setState(rightHigher ? right : left);
    value(kFlow)->setText(withUnit(text(CarReading::FuelFlow), unit(CarReading::FuelFlow)));
    value(kEconomy)->setText(withUnit(c.economyText(), c.economyUnit()));
    value(kTripEconomy)->setText(withUnit(c.tripEconomyText(), unit(CarReading::Economy)));
    value(kTrip)->setText(withUnit(text(CarReading::Trip), unit(CarReading::Trip)));
    showRun(kSpeedRun, c.speedRun(), c.speedRunName());
    showRun(kDistanceRun, c.distanceRun(), c.distanceRunName());
}

} // namespace vortana::screens
