/*
 * Lists the drive logs and event captures of a home and shows the chosen one as a graph, a summary
 * or a playback. Load styles the views and fills the list; rows without a kept listing start with
 * their title, and pool threads rebuild their listings and post them back to the GUI thread. PLAY,
 * GRAPH and SUMMARY go through readChosen, which keeps the last drive read together with its
 * summary. The list, graph and summary view stay alive throughout, and setView only changes which
 * one is visible.
 */
#include "frmReview.h"

#include "DriveTrack.h"

#include "ControlTags.h"
#include "DesignUnits.h"
#include "DriveGraph.h"
#include "DriveLevels.h"
#include "DriveLog.h"
#include "DrivePresentation.h"
#include "Flags.h"
#include "GaugeDescription.h"
#include "IniFile.h"
#include "LayoutPass.h"
#include "Paths.h"
#include "ReviewLayout.h"
#include "ReviewPlayer.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "frmEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QScroller>
#include <QTextEdit>
#include <QThreadPool>

#include <algorithm>
#include <string_view>

namespace vortana::screens {

namespace {

// The order is the button index: buttonClicked switches on it, and setView rewrites captions 1 and
// 2.
constexpr const char *kCaptions[] = {"PLAY", "GRAPH", "SUMMARY", "CLOSE"};
const QString kBack = QStringLiteral("LIST");

// The chrome's places, as on the engine data and fault code screens. The rest of the
// screen starts from its layout keys' values at the design size (layoutkeys::kReviewDesign).
constexpr DesignPlace kChrome[] = {
    {"lblCaption", -1, 765, 75},
    kMinimizeBoxPlace,
    kCloseBoxPlace,
};

// A control's size of text at the design size.
constexpr double designPoints(std::string_view control)
{
    return layoutkeys::DesignPoints(layoutkeys::kReviewDesign, control);
}

} // namespace

QString DriveEntry::rowText() const
{
    // Each part brings its own trailing gap, so a row that ends early, with its length not known
    // yet, is trimmed.
    QString text = title + QStringLiteral("   ");
    if (!event.isEmpty())
        text += drivelog::EventTitle(event) + QStringLiteral("   ");
    if (!known)
        return text.trimmed();
    text += drivelog::LengthText(length);
    if (topSpeed)
        text += QStringLiteral("   TOP %1 %2")
                    .arg(drivelog::ReadingText(*topSpeed, speedDecimals), speedUnit);
    return text;
}

void DriveEntry::take(const drivelog::LogListing &listing)
{
    // DriveTitle takes a record, so a blank one carries the start alone. The event is not touched
    // here: a listing that arrives late leaves the trigger ListDrives found in place.
    drivelog::DriveRecord head;
    head.started = listing.started;
    title = drivelog::DriveTitle(head, path);
    length = listing.length;
    topSpeed = listing.topSpeed;
    speedUnit = listing.speedUnit;
    speedDecimals = listing.speedDecimals;
    known = true;
}

QList<DriveEntry> ListDrives(const QString &logFolder)
{
    QStringList paths;
    // entryList does not descend into subfolders, so the events folder is searched by name beside
    // the logs.
    const QString events =
        QDir(logFolder).filePath(QLatin1String(drivelog::DriveLog::kEventsFolder));
    for (const QString &folder : {logFolder, events})
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files))
            paths << QDir(folder).filePath(name);
    // By name, which begins with the start: a capture sorts among the drives.
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        // Only the file name is compared. Comparing whole paths would group the rows by folder
        // instead of mixing captures and drives by time. The greater name goes first, which puts
        // the latest start on top.
        return QFileInfo(a).fileName() > QFileInfo(b).fileName();
    });
    QList<DriveEntry> drives;
    for (const QString &path : std::as_const(paths)) {
        DriveEntry entry;
        entry.path = path;
        // A kept listing fills the whole entry without opening the log's head. Otherwise the head
        // decides whether the file is a drive log at all, and the entry stays with known false,
        // which is what fillList looks for when it starts its jobs.
        if (const std::optional<drivelog::LogListing> kept =
                drivelog::ReadKeptListing(entry.path)) {
            entry.take(*kept);
        } else {
            const drivelog::LogHead head = drivelog::ReadLogHead(entry.path);
            if (!head.isLog)
                continue;
            drivelog::DriveRecord start;
            start.started = head.started;
            entry.title = drivelog::DriveTitle(start, entry.path);
        }
        // Both sides are made absolute, so the test also holds when logFolder is a relative path.
        if (QFileInfo(path).absolutePath() == QFileInfo(events).absoluteFilePath())
            entry.event = drivelog::EventCaption(path);
        drives.append(entry);
    }
    return drives;
}

// A value ParseFlag cannot read counts as off.
bool ReviewEnabled(const QString &localIniPath)
{
    return ParseFlag(
               ReadIniValue(QStringLiteral("Review"), QStringLiteral("Enabled"), localIniPath))
        .value_or(false);
}

frmReview::frmReview(AppContext &app, QWidget *parent) : ui::Screen(app, Unit::Twips, parent)
{
    // Closing deletes the screen, so it must be created with new; hiding it, as PLAY does, keeps
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

frmReview::~frmReview()
{
    // Jobs still waiting in the pool return at once when they see the flag; one that is already
    // reading finishes, and its result is discarded on the GUI thread.
    if (m_listingsDropped)
        m_listingsDropped->store(true);
    // The gesture's recognizer is the toolkit's until it is handed back.
    QScroller::ungrabGesture(m_list->viewport());
    QScroller::ungrabGesture(m_summaryView->viewport());
}

void frmReview::buildControls()
{
    AddChromeAndTitle(*this, QStringLiteral("REVIEW"), designPoints("lblCaption"));
    // The list, the graph and the summary share one place; one shows at a time.
    m_list = addControl(new QListWidget, QStringLiteral("lstDrives"), -1,
                        QStringLiteral("nocolorchange"));
    m_list->setFont(QFont(layoutkeys::kDesignFont));
    ui::SetFontPoints(m_list, designPoints("lstDrives"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A finger drags the list; a tap chooses a drive.
    QScroller::grabGesture(m_list->viewport(), QScroller::LeftMouseButtonGesture);
    // The row is -1 when nothing is current, and the placeholder of an empty list is row 0 of no
    // drives. Both fail the test and leave m_chosen to fillList.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_drives.size())
            m_chosen = row;
    });
    // One key sizes every caption (ShareButtonCaptionFont).
    for (int i = 0; i < int(std::size(kCaptions)); ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(kCaptions[i]),
                            designPoints("lblButtons"));
    // The controls must all exist by now, because ApplyDesign finds each by name and index and
    // stops at the first row it cannot apply.
    PlaceDesign(*this, kChrome);
    skin::ApplyDesign(*this, layoutkeys::kReviewLayout, layoutkeys::kReviewDesign,
                      layoutkeys::kReviewDesignSize);
    skin::WireButtonArrays(*this, int(std::size(kCaptions)), [this](int i) { buttonClicked(i); });

    m_graph = new DriveGraph(this);
    m_graph->hide();
    m_summaryView = new QTextEdit(this);
    m_summaryView->setReadOnly(true);
    // With text interaction off, a drag scrolls the summary instead of selecting its words.
    m_summaryView->setTextInteractionFlags(Qt::NoTextInteraction);
    m_summaryView->setFrameShape(QFrame::NoFrame);
    m_summaryView->hide();
    QScroller::grabGesture(m_summaryView->viewport(), QScroller::LeftMouseButtonGesture);
}

// Lays the skin's values over the design values set in buildControls. The pass stops at the first
// key that fails, so the controls of later keys keep the place they had.
void frmReview::LoadINISettings()
{
    skin::LayoutPass(*this, layoutkeys::kReviewLayout);
}

// The order matters: styleViews copies the list's geometry and font, and fillList measures that
// font for its row height, so both come after the steps that may change them.
void frmReview::Load()
{
    SkinsAndColors::RunLoadSequence(app(), *this);
    ShareButtonCaptionFont(*this, int(std::size(kCaptions)));
    styleViews();
    fillList();
}

void frmReview::styleViews()
{
    const auto [back, text, accent] = ListColorsOf(app().state.colors);
    // The selected row swaps the colours: its text takes the background colour and its background
    // the accent.
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:%1;color:%2;border:1px solid %3}"
                                         "QListWidget::item:selected{background:%3;color:%1}")
                              .arg(back.name(), text.name(), accent.name()));
    m_summaryView->setStyleSheet(
        QStringLiteral("QTextEdit{background:%1;color:%2}").arg(back.name(), text.name()));
    // The trace in the text colour: the accent may be the warning's amber.
    m_graph->setColors(back, text, text);
    // The graph and the summary copy the list's rectangle and font once. If the list is moved or
    // given another font later, this has to run again or the three no longer cover the same place.
    for (QWidget *view : {static_cast<QWidget *>(m_graph), static_cast<QWidget *>(m_summaryView)}) {
        view->setGeometry(m_list->geometry());
        view->setFont(m_list->font());
    }
}

void frmReview::fillList()
{
    // Stops the jobs of an earlier fill, whose row numbers belong to the list about to be
    // replaced.
    if (m_listingsDropped)
        m_listingsDropped->store(true);
    m_drives = ListDrives(HomeFile(app().home, QStringLiteral("Logs")));
    m_list->clear();
    // A row a finger can pick: about 2.6 lines of its text, 48 px at 800 x 480.
    const int rowHeight = std::max(24, QFontMetrics(m_list->font()).height() * 5 / 2);
    for (const DriveEntry &drive : std::as_const(m_drives)) {
        auto *item = new QListWidgetItem(drive.rowText(), m_list);
        item->setSizeHint(QSize(0, rowHeight));
    }
    if (m_drives.isEmpty()) {
        auto *item = new QListWidgetItem(QStringLiteral("NO DRIVE LOGS YET"), m_list);
        item->setFlags(Qt::NoItemFlags);
        item->setSizeHint(QSize(0, rowHeight));
        // With no choice, readChosen returns false, so PLAY, GRAPH and SUMMARY do nothing.
        m_chosen = -1;
        return;
    }
    m_list->setCurrentRow(0);
    m_chosen = 0;
    // Newest first, as the list reads; each listing is kept beside its log, so
    // the next opening reads it at once.
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    // Each fill gets a flag of its own. Reusing one and clearing it again would revive jobs that
    // an earlier fill had dropped.
    m_listingsDropped = dropped;
    const QPointer<frmReview> screen(this);
    for (int row = 0; row < m_drives.size(); ++row) {
        if (m_drives[row].known)
            continue;
        // The job captures copies and touches no widget, as it runs on a pool thread.
        drivelog::ListingThreads().start([row, path = m_drives[row].path, screen, dropped] {
            if (dropped->load())
                return;
            std::optional<drivelog::LogListing> listing = drivelog::RebuildListing(path);
            // Posted to qApp, which outlives the screen, so the call runs on the GUI thread. There
            // the screen pointer and the flag are tested again, because the screen may have closed
            // or the list been refilled while the log was read.
            QMetaObject::invokeMethod(
                qApp,
                [row, path, screen, dropped, listing = std::move(listing)] {
                    if (screen && !dropped->load())
                        screen->listingArrived(row, path, listing);
                },
                Qt::QueuedConnection);
        });
    }
}

void frmReview::listingArrived(int row, const QString &path,
                               const std::optional<drivelog::LogListing> &listing)
{
    // The path confirms that the row still stands for the log that was read.
    if (row >= m_drives.size() || m_drives[row].path != path)
        return;
    // fillList adds one item per drive in the same order, so one row number serves both m_drives
    // and the list.
    QListWidgetItem *item = m_list->item(row);
    if (!listing) {
        // Unreadable after all: listed, but nothing to play.
        item->setText(m_drives[row].title + QStringLiteral("   UNREADABLE"));
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    m_drives[row].take(*listing);
    item->setText(m_drives[row].rowText());
}

// Goes through the list, so the currentRowChanged handler sets m_chosen just as a tap would. A row
// outside the list is ignored.
void frmReview::choose(int row)
{
    if (row >= 0 && row < m_drives.size())
        m_list->setCurrentRow(row);
}

bool frmReview::readChosen()
{
    if (m_chosen < 0 || m_chosen >= m_drives.size())
        return false;
    const QString path = m_drives[m_chosen].path;
    // The same drive is not read twice: GRAPH followed by SUMMARY or PLAY uses the record already
    // in memory.
    if (m_record && m_recordPath == path)
        return true;
    // A failed read returns before any member changes, so the previous record, its summary and the
    // pointers held by the graph stay valid together.
    std::optional<drivelog::DriveRecord> record = drivelog::ReadDriveLogFile(path);
    if (!record)
        return false;
    // A new object rather than an assignment into the old one, since a playback may still share
    // the previous record.
    m_record = std::make_shared<drivelog::DriveRecord>(std::move(*record));
    m_recordPath = path;
    m_summary = drivelog::Summarise(
        *m_record, drivelog::BoundsOfColumns(*m_record, app().state.skin.LocalIniPath));
    // The graph holds plain pointers, and the record it had may just have been freed, so it must
    // get the new one before it paints again. The summary's text is set here too, which leaves
    // setView with nothing to load.
    m_graph->setDrive(m_record.get(), &m_summary);
    m_summaryView->setHtml(summaryHtml(*m_record, m_summary, m_drives[m_chosen].title));
    return true;
}

void frmReview::setView(View view)
{
    m_view = view;
    m_list->setVisible(view == View::List);
    m_graph->setVisible(view == View::Graph);
    m_summaryView->setVisible(view == View::Summary);
    auto caption = [this](int i) {
        return controlAs<ui::SkinLabel>(QStringLiteral("lblButtons"), i);
    };
    caption(1)->setText(view == View::Graph ? kBack : QStringLiteral("GRAPH"));
    caption(2)->setText(view == View::Summary ? kBack : QStringLiteral("SUMMARY"));
    // Centred after the text is set, because LIST and the caption it replaces differ in width.
    CentreButtonCaption(*this, 1);
    CentreButtonCaption(*this, 2);
}

void frmReview::buttonClicked(int index)
{
    switch (index) {
    case 0: {
        // m_engine turns null by itself when the playback's screen is destroyed. Until then
        // another PLAY is ignored, so only one playback exists per list.
        if (m_engine || !readChosen())
            return;
        frmEngine *engine = OpenDriveReview(app(), m_record, m_drives[m_chosen].title);
        m_engine = engine;
        // Back to this list when the playback's screen closes.
        connect(engine, &ui::Screen::closed, this, [this] { show(); });
        engine->show();
        // Hidden, not closed: closing would delete this screen, and there would be no list to come
        // back to.
        hide();
        break;
    }
    case 1:
        // The button toggles. From the summary it goes straight to the graph, and when the drive
        // cannot be read the view stays as it is.
        if (m_view == View::Graph)
            setView(View::List);
        else if (readChosen())
            setView(View::Graph);
        break;
    case 2:
        if (m_view == View::Summary)
            setView(View::List);
        else if (readChosen())
            setView(View::Summary);
        break;
    case 3:
        close();
        break;
    default:
        break;
    }
}

// Builds the page from the record and summary alone, without touching the screen, so it can be
// called without one. Top speed and GPS distance are left out when there is no value for them, and
// text such as the title and gauge names is escaped so that a < or & in it cannot break the
// markup.
QString frmReview::summaryHtml(const drivelog::DriveRecord &record,
                               const drivelog::DriveSummary &summary, const QString &title)
{
    QString html = QStringLiteral("<p><b>%1</b><br>LENGTH %2")
                       .arg(title.toHtmlEscaped(), drivelog::LengthText(summary.length));
    if (const std::optional<QString> top = drivelog::TopSpeedText(record, summary))
        html += QStringLiteral(" &nbsp; TOP SPEED %1").arg(top->toHtmlEscaped());
    if (const std::optional<QString> distance = drivelog::GpsDistanceText(record))
        html += QStringLiteral(" &nbsp; GPS DISTANCE %1").arg(distance->toHtmlEscaped());
    html += QStringLiteral(" &nbsp; WARNINGS %1 &nbsp; CRITICAL %2")
                .arg(summary.warnings)
                .arg(summary.criticals);
    for (const auto &[name, value] : drivelog::CarSummaryFacts(summary))
        html +=
            QStringLiteral("<br>%1 %2").arg(name.toUpper().toHtmlEscaped(), value.toHtmlEscaped());
    html += QStringLiteral("</p>");
    // A caption on one line, each number right under its header with room between
    // the columns, the time at the levels last and left to wrap.
    const QString number = QStringLiteral(" align=\"right\" nowrap style=\"padding-left:12px\"");
    // The percent signs in the widths are followed by a quote, not a digit, so arg leaves them
    // alone and fills only the three %1 with the number style.
    html +=
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
                       "<tr><th align=\"left\" width=\"38%\">GAUGE</th><th%1>LOW</th><th%1>AVG</th>"
                       "<th%1>HIGH</th><th align=\"left\" style=\"padding-left:16px\">AT "
                       "LEVELS</th></tr>")
            .arg(number);
    for (const drivelog::SummaryRow &row : drivelog::SummaryRows(record, summary)) {
        if (!row.read)
            continue;
        // All six texts go into one arg call, which replaces them in a single pass. Chained calls
        // could take a %2 inside a gauge name for a marker.
        html += QStringLiteral(
                    "<tr><td "
                    "style=\"white-space:nowrap\">%1</td><td%2>%3</td><td%2>%4</td><td%2>%5</td>"
                    "<td style=\"padding-left:16px\">%6</td></tr>")
                    .arg(row.gauge.toHtmlEscaped(), number, row.lowest, row.average, row.highest,
                         row.levels.join(QStringLiteral("<br>")));
    }
    html += QStringLiteral("</table>");
    return html;
}

} // namespace vortana::screens
