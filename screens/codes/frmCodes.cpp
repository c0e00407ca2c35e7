/*
 * Reads and erases the fault codes stored in the unit and shows the outcome as rows of a list.
 * Read and Erase both go through visit, which opens the channel, starts a CodesVisit and returns
 * to the event loop. When the visit finishes, its results are copied into m_reading and m_erase,
 * the channel is closed and showReading turns them into rows, the identity label, an entry on the
 * live board and the codesRead signal. A visit that cannot start goes straight to showReading with
 * both results empty. One visit runs at a time, and closing the screen cancels it.
 */
#include "frmCodes.h"

#include "AppContext.h"
#include "CodesLayout.h"
#include "CodesVisit.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "FaultCodeMeanings.h"
#include "FaultCodes.h"
#include "Flags.h"
#include "IniFile.h"
#include "LayoutPass.h"
#include "LiveBoard.h"
#include "PortReport.h"
#include "Prompter.h"
#include "ScreenKit.h"
#include "SerialLink.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

#include <QListWidget>
#include <QScroller>

#include <algorithm>
#include <string_view>

namespace vortana::screens {

namespace {

using namespace NISSANRequestReceive;

constexpr const char *kCaptions[] = {"READ", "ERASE", "CLOSE"};

// The chrome's places, as on the engine data and review screens. The rest of the screen
// starts from its layout keys' values at the design size (layoutkeys::kCodesDesign).
constexpr DesignPlace kChrome[] = {
    {"lblCaption", -1, 765, 75},
    kMinimizeBoxPlace,
    kCloseBoxPlace,
};

// A control's size of text at the design size.
constexpr double designPoints(std::string_view control)
{
    return layoutkeys::DesignPoints(layoutkeys::kCodesDesign, control);
}

// The program's texts are capitals; a meaning is shown as the file has it, in capitals.
QString rowOf(const FaultCode &fault, const QString &home)
{
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside a meaning is
    // left as it is. The line break gives each row two lines: code and meaning above, state below.
    const QString meaning = FaultCodeDescription(home, fault.number()).toUpper();
    return (meaning.isEmpty() ? QStringLiteral("CODE %1 (NO DESCRIPTION)").arg(fault.number())
                              : QStringLiteral("%1  %2").arg(fault.number(), meaning)) +
           QLatin1Char('\n') + FaultCodeState(fault).toUpper();
}

// Why the codes were not read, in the screen's words and the exchange's detail.
QString notReadRow(const CodesReading &reading)
{
    // A unit that answers the stop but not the command is awake and has no codes
    // to offer; silence all through is a unit without power.
    if (!reading.offered() && reading.codes.stopAnswered)
        return QStringLiteral("THIS UNIT DOES NOT OFFER FAULT CODES");
    return (reading.offered() ? QStringLiteral("FAULT CODES NOT READ\n")
                              : QStringLiteral("NO ANSWER FROM THE UNIT: IS THE IGNITION ON?\n")) +
           ExchangeFailureText(reading.codes).toUpper();
}

} // namespace

bool CodesEnabled(const QString &localIniPath)
{
    // A missing or unreadable value counts as off.
    return ParseFlag(ReadIniValue(QStringLiteral("Codes"), QStringLiteral("Enabled"), localIniPath))
        .value_or(false);
}

QString frmCodes::eraseQuestion()
{
    return NISSANRequestReceive::EraseWarning().join(u'\n').toUpper();
}

frmCodes::frmCodes(AppContext &app, link::SerialLink *channel, Confirm confirm, QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent), m_channel(channel), m_confirm(std::move(confirm))
{
    // close() also deletes the screen, so it must be created with new, and a pointer kept to it
    // dangles after CLOSE unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

frmCodes::~frmCodes()
{
    // endVisit returns early when no visit is running, so the channel is tested again here and is
    // not left open in that case. The QPointer test covers a channel deleted before this screen.
    endVisit();
    if (m_channel && m_channel->isOpen())
        m_channel->close();
}

void frmCodes::buildControls()
{
    AddChromeAndTitle(*this, QStringLiteral("FAULT CODES"), designPoints("lblCaption"));
    m_list = addControl(new QListWidget, QStringLiteral("lstCodes"), -1,
                        QStringLiteral("nocolorchange"));
    m_list->setFont(QFont(layoutkeys::kDesignFont));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // A finger drags a long list.
    QScroller::grabGesture(m_list->viewport(), QScroller::LeftMouseButtonGesture);
    m_identity =
        AddLabel(*this, QStringLiteral("lblIdentity"), -1, QString(), designPoints("lblIdentity"));
    // One key sizes every caption (ShareButtonCaptionFont).
    for (int i = 0; i < int(std::size(kCaptions)); ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(kCaptions[i]),
                            designPoints("lblButtons"));
    // Both placing steps need the controls made above: the chrome takes fixed places, the rest the
    // values of the layout keys.
    PlaceDesign(*this, kChrome);
    skin::ApplyDesign(*this, layoutkeys::kCodesLayout, layoutkeys::kCodesDesign,
                      layoutkeys::kCodesDesignSize);
    skin::WireButtonArrays(*this, int(std::size(kCaptions)), [this](int i) { buttonClicked(i); });
}

void frmCodes::LoadINISettings()
{
    skin::LayoutPass(*this, layoutkeys::kCodesLayout);
}

void frmCodes::Load()
{
    SkinsAndColors::RunLoadSequence(app(), *this);
    ShareButtonCaptionFont(*this, int(std::size(kCaptions)));
    // Comes after the load sequence, so the list takes the colours as that sequence leaves them.
    styleList();
}

void frmCodes::styleList()
{
    const auto [back, text, accent] = ListColorsOf(app().state.colors);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:%1;color:%2;border:1px solid %3}"
                                         "QListWidget::item{border-bottom:1px solid %3}")
                              .arg(back.name(), text.name(), accent.name()));
}

void frmCodes::buttonClicked(int index)
{
    switch (index) {
    case 0:
        Read();
        break;
    case 1:
        Erase();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void frmCodes::Read()
{
    // A second press during a visit is ignored. Starting another would replace m_visit and reopen
    // the channel in the middle of an exchange.
    if (visiting())
        return;
    showRows({QStringLiteral("READING THE FAULT CODES...")}, false);
    visit(false);
}

void frmCodes::Erase()
{
    // Tested before the question, so the user is not asked about an erase that could not start.
    if (visiting())
        return;
    // With neither m_confirm nor a prompter the answer is no, and nothing is erased. The
    // prompter's box has No as its default button, so Enter alone does not erase.
    const bool yes = m_confirm
                         ? m_confirm(app(), eraseQuestion(), *this)
                         : app().prompter &&
                               app().prompter->prompt(eraseQuestion(), QStringLiteral("VORTANA"),
                                                      MessageStyle::YesNo | MessageStyle::Question |
                                                          MessageStyle::DefaultNo) == Answer::Yes;
    if (!yes)
        return;
    showRows({QStringLiteral("ERASING THE FAULT CODES...")}, false);
    visit(true);
}

// The visit runs in steps of this thread's event loop: the screen paints what it
// says and CLOSE is taken while a slow unit takes its time.
void frmCodes::visit(bool erase)
{
    // Results of the previous visit go first; otherwise a port that fails to open would leave the
    // old codes to be shown as if just read.
    m_reading.reset();
    m_erase.reset();
    m_portProblem.clear();
    AppState &s = app().state;
    // m_portProblem is empty here, which makes showReading say that there is no channel.
    if (!m_channel || !app().clock) {
        showReading();
        return;
    }
    // Starting from a closed channel makes the port chosen now count, not the one it was last
    // opened with.
    if (m_channel->isOpen())
        m_channel->close();
    // open() is tried only when the port number was accepted. The detailed report depends on the
    // channel naming a problem, but the row on the screen is shown either way.
    if (!m_channel->setPortNumber(s.choices.ComPort) || !m_channel->open()) {
        if (const std::optional<link::PortProblem> problem = m_channel->openProblem())
            ReportPortProblem(app(), QStringLiteral("frmCodes"), QStringLiteral("Read"),
                              s.choices.ComPort, *problem);
        m_portProblem = QStringLiteral("UNABLE TO OPEN COM %1").arg(s.choices.ComPort);
        showReading();
        return;
    }
    // The limits are worked out from the running link parameters, so values applied on the
    // advanced settings screen count from the next visit.
    m_visit = std::make_unique<CodesVisit>(
        *m_channel, *app().clock, erase ? VisitPlan::Kind::EraseAndRead : VisitPlan::Kind::Read,
        ExchangeLimits(s.params));
    // Connected before start(), so a visit that ends at once is not missed.
    connect(m_visit.get(), &CodesVisit::finished, this, [this, erase] {
        // The results are copied while m_visit still points at the visit. After the release below
        // visiting() is false, so a slot on codesRead may already start a new reading.
        m_reading = m_visit->reading();
        if (erase)
            m_erase = m_visit->erase();
        // Deleted later: this runs inside the visit's own signal.
        m_visit.release()->deleteLater();
        if (m_channel)
            m_channel->close();
        showReading();
    });
    m_visit->start();
}

std::optional<bool> frmCodes::erased() const
{
    // Both results are needed: an erase that was cancelled, or whose port did not open, leaves
    // them empty and gives no verdict.
    if (!m_erase || !m_reading)
        return std::nullopt;
    return ErasedAsRead(*m_reading);
}

void frmCodes::endVisit()
{
    if (!m_visit)
        return;
    // Cancelling comes before closing because the stop byte still has to go out through the open
    // channel.
    m_visit->cancel();
    m_visit.reset();
    if (m_channel && m_channel->isOpen())
        m_channel->close();
}

void frmCodes::closeEvent(QCloseEvent *event)
{
    // The visit is ended here rather than left to the destructor, since the deletion that follows
    // a close happens later, from the event loop.
    endVisit();
    ui::Screen::closeEvent(event);
}

void frmCodes::showReading()
{
    QString identity;
    // The order of the cases matters. The erase cases stand before the plain ones, so after ERASE
    // the user gets a verdict on the erase and not just NO FAULTS STORED.
    if (!m_reading) {
        showRows(
            {m_portProblem.isEmpty() ? QStringLiteral("NO CHANNEL TO THE UNIT") : m_portProblem},
            false);
    } else if (m_erase && !ErasedAsRead(*m_reading)) {
        // What the unit still holds, under the word that nothing was erased.
        QStringList rows{QStringLiteral("NOT ERASED\n") +
                         EraseFailureText(*m_erase, *m_reading).toUpper()};
        for (const FaultCode &fault : m_reading->faults())
            rows << rowOf(fault, app().home);
        showRows(rows, false);
    } else if (m_erase) {
        showRows({QStringLiteral("ERASED\nNO FAULTS STORED NOW")}, false);
    } else if (!m_reading->read()) {
        showRows({notReadRow(*m_reading)}, false);
    } else if (const QList<FaultCode> faults = m_reading->faults(); faults.isEmpty()) {
        showRows({QStringLiteral("NO FAULTS STORED")}, false);
    } else {
        // faults was declared in the condition above, is still in scope here and is not empty.
        QStringList rows;
        for (const FaultCode &fault : faults)
            rows << rowOf(fault, app().home);
        showRows(rows, true);
    }
    // Identity and codes are judged apart: a visit that got the identity but no codes still names
    // the unit.
    if (m_reading && m_reading->identityRead())
        identity = QStringLiteral("UNIT ") + unitText();
    m_identity->setText(identity);
    if (LiveBoard *board = app().live) {
        // Each result gets an object of its own, failures included, with read false. The lines are
        // taken from the list, so this must stay after the showRows calls above.
        auto codes = std::make_shared<LiveCodes>();
        codes->read = m_reading && m_reading->read();
        codes->lines = rows();
        codes->identity = identity;
        codes->readAt = QDateTime::currentDateTimeUtc();
        board->publishCodes(std::move(codes));
    }
    // Emitted last, when the list, the identity and the live board already agree with the new
    // reading.
    if (m_reading && m_reading->read())
        emit codesRead();
}

QStringList frmCodes::codesText() const
{
    QStringList codes;
    if (!m_reading)
        return codes;
    // Meanings keep the case of their source here, unlike the capitals of the list rows. Without a
    // reading the result is empty, the same as for a reading with no codes.
    for (const FaultCode &fault : m_reading->faults())
        codes << QStringLiteral("%1 %2, %3")
                     .arg(fault.number(), FaultCodeMeaning(app().home, fault.number()),
                          FaultCodeState(fault));
    return codes;
}

QString frmCodes::unitText() const
{
    if (!m_reading || !m_reading->identityRead())
        return {};
    // The part number is preferred; when none can be found in the frame, its bytes are given in
    // hex.
    const QByteArray &bytes = m_reading->identity.frame;
    const QString part = IdentityPartNumber(bytes);
    return part.isEmpty() ? IdentityHex(bytes) : part;
}

void frmCodes::showRows(const QStringList &rows, bool selectable)
{
    m_list->clear();
    // Two lines of text and a margin: 48 px or more at 800 x 480.
    const int rowHeight = std::max(24, QFontMetrics(m_list->font()).height() * 5 / 2);
    for (const QString &row : rows) {
        // Giving the list as parent appends the item and hands it over to the list, which deletes
        // it at the next clear().
        auto *item = new QListWidgetItem(row, m_list);
        if (!selectable)
            item->setFlags(Qt::ItemIsEnabled);
        // The height follows the font in whole numbers: a font 13 high gives 13 * 5 / 2 = 32,
        // while one 8 high gives 20 and is raised to 24.
        item->setSizeHint(QSize(0, rowHeight));
    }
}

QStringList frmCodes::rows() const
{
    // Read back from the list itself, so what goes to the live board is what the user sees.
    QStringList rows;
    for (int i = 0; i < m_list->count(); ++i)
        rows << m_list->item(i)->text();
    return rows;
}

} // namespace vortana::screens
