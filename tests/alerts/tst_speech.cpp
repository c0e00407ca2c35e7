#include "Speech.h"

#include <QTest>

using namespace vortana::alerts;

// The program's own speaker on this machine's sound system: the real engine
// where one can play, and the silence where none can.
class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void silentWithoutASoundDevice();
    void saysThroughTheRealEngine();
};

void TestSpeech::silentWithoutASoundDevice()
{
    const SpeechCheck check = CheckSpeech();
    if (check.soundDevice)
        QSKIP("this machine has a sound device");
    QString why;
    QVERIFY(!MakeSpeaker({true, true, 80, true, false}, &why));
    QVERIFY2(why.startsWith(u"no sound device"), qPrintable(why));
    QVERIFY(!check.speechWorks());
}

void TestSpeech::saysThroughTheRealEngine()
{
    const SpeechCheck check = CheckSpeech();
    if (!check.speechWorks())
        QSKIP(qPrintable(QStringLiteral("the real engine cannot play here: ") + check.text()));
    QString why;
    const std::unique_ptr<Speaker> speaker = MakeSpeaker({true, true, 80, true, false}, &why);
    QVERIFY(speaker);
    speaker->say(QStringLiteral("coolant critical"));
    // say() hands the words over: they are said while the event loop runs on.
    QTRY_VERIFY_WITH_TIMEOUT(speaker->speaking(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!speaker->speaking(), 20000);
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
