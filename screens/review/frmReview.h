#pragma once

#include "DriveListing.h"
#include "DriveLogReader.h"
#include "DriveSummary.h"
#include "Screen.h"
#include "frmEngine.h"

#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

class QListWidget;
class QTextEdit;

namespace vortana::screens {

class DriveGraph;
class frmEngine;

// One drive log of the home as the list shows it.
struct DriveEntry
{
    QString path;
    QString title; // its start, or its file name for an older log
    double length = 0;
    std::optional<double> topSpeed;
    QString speedUnit;
    int speedDecimals = 0;
    bool known = false; // false: only its start is known yet
    QString event;      // an event capture's trigger ("COOLANT CRITICAL"); empty for a drive

    // "2026-12-31 08:50 UTC   12 min 05 s   TOP 96 KPH"; an event capture:
    // "2026-12-31 08:50 UTC   EVENT COOLANT CRITICAL   40 s"; the title (and
    // the trigger) alone while the rest is not known.
    QString rowText() const;
    void take(const drivelog::LogListing &listing);
};

// The drive logs of a home's Logs folder and the event captures of its
// Events folder, newest first (their names begin with their starts); a file
// that is no drive log is left out. Each is known from the listing kept beside
// it; one without a listing is known by its start alone.
QList<DriveEntry> ListDrives(const QString &logFolder);

// The drive review (DATA 2): the home's drive logs, newest first, each with
// its date, length and top speed. The list shows at once; the length and top
// speed of a log without a kept listing are filled in as other threads read it. PLAY plays the
// chosen one on the engine data screen; GRAPH and SUMMARY show it here in place of the list, and
// the same button (then "LIST") brings the list back. Never touches a serial port.
class frmReview : public ui::Screen
{
    Q_OBJECT
public:
    enum class View
    {
        List,
        Graph,
        Summary
    };

    explicit frmReview(AppContext &app, QWidget *parent = nullptr);
    ~frmReview() override;

    void Load();
    void LoadINISettings() override;

    // 0 PLAY, 1 GRAPH, 2 SUMMARY, 3 CLOSE.
    void buttonClicked(int index);
    void choose(int row);

    const QList<DriveEntry> &drives() const { return m_drives; }
    int chosen() const { return m_chosen; }
    View view() const { return m_view; }
    QListWidget *lstDrives() const { return m_list; }
    DriveGraph *picGraph() const { return m_graph; }
    QTextEdit *txtSummary() const { return m_summaryView; }
    frmEngine *playing() const { return m_engine; }
    const drivelog::DriveRecord *record() const { return m_record.get(); }
    const drivelog::DriveSummary &summary() const { return m_summary; }

    // The summary as the view shows it, for the drive read now.
    static QString summaryHtml(const drivelog::DriveRecord &record,
                               const drivelog::DriveSummary &summary, const QString &title);

private:
    void buildControls();
    void fillList();
    bool readChosen();
    void setView(View view);
    void styleViews();

    void listingArrived(int row, const QString &path,
                        const std::optional<drivelog::LogListing> &listing);

    QList<DriveEntry> m_drives;
    // Set when the listings asked for are no longer wanted.
    std::shared_ptr<std::atomic<bool>> m_listingsDropped;
    int m_chosen = -1;
    View m_view = View::List;
    std::shared_ptr<drivelog::DriveRecord> m_record;
    QString m_recordPath;
    drivelog::DriveSummary m_summary;

    QListWidget *m_list = nullptr;
    DriveGraph *m_graph = nullptr;
    QTextEdit *m_summaryView = nullptr;
    QPointer<frmEngine> m_engine;
};

// [Review] Enabled in Local.Ini: the review in place of the placeholder.
bool ReviewEnabled(const QString &localIniPath);

} // namespace vortana::screens
