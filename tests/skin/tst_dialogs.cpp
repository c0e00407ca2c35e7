/*
 * Opens the message, about and save-changes dialogs against a temporary home and checks their
 * text, colours, pictures and how they close. prepare writes a scheme and loads its colours before
 * a dialog is built, since the constructor already applies them. showModal and ShowMessage block,
 * so the click that ends them is queued first with onceShown and runs inside the dialog's event
 * loop. StandardErrorCapture diverts standard error for the test that counts journal lines.
 */
#include "ControlTags.h"
#include "ImageBox.h"
#include "SkinFixture.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"
#include "frmAbout.h"
#include "frmMessageBox.h"
#include "frmSaveChanges.h"

#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace vortana;
using namespace vortana::screens;
using test::SkinHome;

namespace {

void onceShown(const std::function<void()> &action)
{
    // A zero timer fires once an event loop runs, here that of the modal dialog. The action is
    // copied into the timer, but locals it captures by reference must outlive the dialog.
    QTimer::singleShot(0, [action] { action(); });
}

// Standard error, sent into a file while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file.open();
        // The duplicate keeps the real standard error open while descriptor 2 points at the file;
        // restore needs it to switch back.
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Runs before m_file is destroyed, and also covers a test that returns early through a failed
    // check.
    ~StandardErrorCapture() { restore(); }
    QByteArray text()
    {
        restore();
        // Descriptor 2 shared its file offset with m_file, so after the writes the offset is at
        // the end and has to be rewound before reading.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // -1 marks standard error as already restored, so the destructor does nothing after a call
        // to text.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

bool centredOnDialog(const QWidget *label)
{
    // 153 is half the dialog width of 306; one pixel of slack allows for rounding with odd and
    // even label widths.
    return qAbs(label->geometry().center().x() - 153) <= 1;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

    static void prepare(SkinHome &home)
    {
        // 255 is pure red and 65280 = 255 * 256 is pure green. Tint 4 gives slot 0 the hue 404 %
        // 360 = 44 instead of 0.
        home.writeScheme("Blue", "500x300",
                         "[Colors]\r\nLabelForeColor=255\r\nButtonForeColor=65280\r\n", {}, 4);
        home.use("Blue", "Blue");
        SkinsAndColors::LoadColors(home.app);
    }

private slots:
    // No main menu exists here: the dialog takes its pictures from the scheme itself.
    void messageDialogLoadsThenTakesItsText()
    {
        SkinHome home;
        prepare(home);
        frmMessageBox box(home.app);
        QCOMPARE(box.Tag2(), QStringLiteral("306x184"));
        QCOMPARE(box.size(), QSize(306, 184));
        QCOMPARE(box.message(), QStringLiteral("-"));
        box.setMessage("NOT IMPLEMENTED AT THIS TIME");
        QCOMPARE(box.message(), QStringLiteral("NOT IMPLEMENTED AT THIS TIME"));
        // The label started with a single dash, so this shows that setMessage widens it; the next
        // check shows that it is centred again and did not just grow to the right.
        QVERIFY(box.lblMessage->width() > 150);
        QVERIFY(centredOnDialog(box.lblMessage));
        QCOMPARE(ui::ForeColor(box.lblMessage), QColor(255, 0, 0));
        QCOMPARE(ui::ForeColor(box.control("lblButtons", 0)), QColor(0, 255, 0));
        auto *ok = box.controlAs<ui::ImageBox>("imgButtons", 0);
        QVERIFY(test::SameColor(test::CentreColor(ok->picture()), SkinHome::slotColor(0, 4)));
        QVERIFY(test::SameColor(test::CentreColor(box.backgroundPicture()),
                                SkinHome::backgroundColor(4)));
        QTest::mousePress(ok, Qt::LeftButton);
        QVERIFY(test::SameColor(test::CentreColor(ok->picture()), SkinHome::slotColor(1, 4)));
        QVERIFY(home.prompter.shown.isEmpty());
    }

    void okClosesTheModalDialog_data()
    {
        QTest::addColumn<bool>("onPicture");
        QTest::newRow("OK picture") << true;
        QTest::newRow("OK caption") << false;
    }
    void okClosesTheModalDialog()
    {
        QFETCH(bool, onPicture);
        SkinHome home;
        prepare(home);
        for (const QString &text : {QStringLiteral("FIRST"), QStringLiteral("SECOND")}) {
            frmMessageBox box(home.app);
            box.setMessage(text);
            onceShown([&] {
                QVERIFY(box.isVisible());
                QCOMPARE(box.windowModality(), Qt::ApplicationModal);
                QTest::mouseClick(onPicture ? box.control("imgButtons", 0)
                                            : box.control("lblButtons", 0),
                                  Qt::LeftButton);
            });
            box.showModal();
            QVERIFY(!box.isVisible());
            QCOMPARE(box.message(), text);
        }
    }

    // What a skinned dialog says reaches the journal too, once, as one line.
    void messageDialogTextGoesToStandardErrorOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("initialize failed")
            << "INITIALIZE FAILED" << QByteArray("vortana: INITIALIZE FAILED\n");
        QTest::newRow("not implemented") << "NOT IMPLEMENTED AT THIS TIME"
                                         << QByteArray("vortana: NOT IMPLEMENTED AT THIS TIME\n");
        // The line break becomes a space; otherwise USE HEX would be a second line without the
        // prefix, and the filter in the test would drop it.
        QTest::newRow("two lines, one line")
            << "BAD BYTE\nUSE HEX" << QByteArray("vortana: BAD BYTE USE HEX\n");
    }
    void messageDialogTextGoesToStandardErrorOnce()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        SkinHome home;
        prepare(home);
        StandardErrorCapture journal;
        onceShown([] {
            // ShowMessage builds its own dialog, so the test has to find it as the active modal
            // widget.
            auto *box = qobject_cast<frmMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::mouseClick(box->control("lblButtons", 0), Qt::LeftButton);
        });
        frmMessageBox::ShowMessage(home.app, text);
        // The toolkit may say things of its own there.
        QByteArrayList said;
        // Calling text puts standard error back before the comparison can report anything. split
        // removes the line breaks, so each kept line gets its own back.
        for (const QByteArray &written : journal.text().split('\n'))
            if (written.startsWith("vortana: "))
                said << written + '\n';
        QCOMPARE(said, QByteArrayList{line});
    }

    void skinsOffKeepBuiltInLook()
    {
        SkinHome home;
        home.app.state.skin.UseSkins = false;
        home.use("", "");
        SkinsAndColors::LoadColors(home.app);
        frmMessageBox box(home.app);
        QVERIFY(box.backgroundPicture().isNull());
        QCOMPARE(box.controlAs<ui::ImageBox>("imgButtons", 0)->picture().size(), QSize(95, 23));
        QCOMPARE(ui::ForeColor(box.lblMessage), QColor(0, 0, 0));
        QCOMPARE(ui::ForeColor(box.control("lblButtons", 0)), QColor(0, 0, 0));
        QCOMPARE(box.Image1->picture().size(), QSize(32, 32));
    }

    void aboutShowsItsLinesAndCloses()
    {
        SkinHome home;
        prepare(home);
        frmAbout about(home.app);
        QCOMPARE(about.lblMessage->text(), QStringLiteral("VORTANA NISSAN  -CAR PC EDITION-"));
        for (ui::SkinLabel *line : about.lblInfo) {
            QVERIFY(!line->text().isEmpty());
            QVERIFY(centredOnDialog(line));
            QCOMPARE(ui::ForeColor(line), QColor(255, 0, 0));
        }
        QVERIFY(about.lblInfo[0]->text().contains(QStringLiteral(VORTANA_TEST_VERSION)));
        onceShown([&] { QTest::mouseClick(about.control("imgButtons", 0), Qt::LeftButton); });
        about.showModal();
        QVERIFY(!about.isVisible());
    }

    void saveChangesOnlyCancelActs()
    {
        SkinHome home;
        prepare(home);
        frmSaveChanges dialog(home.app);
        dialog.show();
        QSignalSpy closed(&dialog, &ui::Screen::closed);
        // None of the three pictures closes this dialog, not even the one at index 2, whose
        // caption does. In the message dialog the picture and the caption both act.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(dialog.control("imgButtons", i), Qt::LeftButton);
        QTest::mouseClick(dialog.control("lblButtons", 0), Qt::LeftButton);
        QTest::mouseClick(dialog.control("lblButtons", 1), Qt::LeftButton);
        QCOMPARE(closed.count(), 0);
        QTest::mouseClick(dialog.control("lblButtons", 2), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
