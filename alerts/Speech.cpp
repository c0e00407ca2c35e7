#include "Speech.h"

#ifdef VORTANA_HAVE_SPEECH
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTextToSpeech>

#include <cmath>
#include <cstdio>
#endif

namespace vortana::alerts {

QString SpeechCheck::text() const
{
    if (speechWorks())
        return QStringLiteral("speech works (engine %1)").arg(engine);
    QString why = !soundDevice ? QStringLiteral("no sound device") : QStringLiteral("no engine");
    if (!engine.isEmpty())
        why += QStringLiteral(" (engine %1)").arg(engine);
    // MakeSpeaker() cuts this prefix off by its length to get the bare reason, so the two texts
    // must stay the same.
    return QStringLiteral("no speech: ") + why;
}

#ifdef VORTANA_HAVE_SPEECH

namespace {

// Says the words through Qt's speech module; it synthesises on a thread of its
// own and plays through the sound system, so say() returns at once.
class QtSpeaker final : public Speaker
{
public:
    QtSpeaker(const QString &engine, int volume) : m_speech(engine)
    {
        // The setting is a percentage, while Qt takes 0.0 to 1.0.
        m_speech.setVolume(volume / 100.0);
        QObject::connect(&m_speech, &QTextToSpeech::stateChanged, &m_speech,
                         [this](QTextToSpeech::State state) {
                             // Told once per speaker, so a broken engine does not repeat the
                             // message at each alert.
                             if (state != QTextToSpeech::Error || m_told)
                                 return;
                             m_told = true;
                             std::fprintf(stderr, "vortana: alerts are silent: speech failed: %s\n",
                                          qPrintable(m_speech.errorString()));
                         });
    }
    void say(const QString &words) override { m_speech.say(words); }
    bool speaking() const override { return m_speech.state() == QTextToSpeech::Speaking; }

private:
    QTextToSpeech m_speech;
    bool m_told = false;
};

// Two short beeps through the sound device, where no voice speaks.
class ToneSpeaker final : public Speaker
{
public:
    explicit ToneSpeaker(int volume)
    {
        QAudioFormat format;
        format.setSampleRate(22050);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        m_sink->setVolume(volume / 100.0);
        // 0.15 s of samples: 22050 * 15 / 100 is 3307.
        const int beep = 22050 * 15 / 100;
        // Three equal parts of two-byte samples, 19842 bytes in all. The zero fill leaves the
        // middle part silent, which separates the two beeps.
        QByteArray samples(2 * (3 * beep), '\0');
        auto *out = reinterpret_cast<qint16 *>(samples.data());
        for (int i = 0; i < beep; ++i) {
            // An 880 Hz sine; the peak of 12000 stays well inside the 16-bit range.
            const qint16 v = qint16(12000 * std::sin(2 * M_PI * 880.0 * i / 22050.0));
            out[i] = v;
            out[2 * beep + i] = v;
        }
        m_tone.setData(samples);
    }
    void say(const QString &) override
    {
        // The sink reads from the buffer, so it is stopped before the buffer closes. Reopening
        // puts the position back at the start, and an alert during a tone begins the tone again.
        m_sink->stop();
        m_tone.close();
        m_tone.open(QIODevice::ReadOnly);
        m_sink->start(&m_tone);
    }
    // Once the buffer is played out the sink goes idle, which counts as not speaking.
    bool speaking() const override { return m_sink->state() == QAudio::ActiveState; }

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_tone;
};

} // namespace

SpeechCheck CheckSpeech()
{
    SpeechCheck check;
    check.soundDevice = !QMediaDevices::audioOutputs().isEmpty();
    const QStringList engines = QTextToSpeech::availableEngines();
    // Loading an engine costs its voices' memory: without a device to play on,
    // the one installed is named and none is loaded.
    if (!check.soundDevice) {
        // value(0) gives an empty name when no engine is installed.
        check.engine = engines.value(0);
        return check;
    }
    for (const QString &engine : engines) {
        // A trial instance lives for one pass of the loop, so engines are loaded one after
        // another, and the first without an error is taken.
        QTextToSpeech speech(engine);
        if (speech.state() != QTextToSpeech::Error) {
            check.engine = engine;
            break;
        }
    }
    return check;
}

std::unique_ptr<Speaker> MakeSpeaker(const AlertSettings &settings, QString *silentWhy)
{
    const SpeechCheck check = CheckSpeech();
    if (!check.soundDevice) {
        *silentWhy = check.text().mid(QStringLiteral("no speech: ").size());
        return nullptr;
    }
    // Voice switched on without a working engine falls through to the tone.
    if (settings.voice && check.speechWorks())
        return std::make_unique<QtSpeaker>(check.engine, settings.volume);
    return std::make_unique<ToneSpeaker>(settings.volume);
}

#else

SpeechCheck CheckSpeech()
{
    // The default result has no engine and no device, so text() gives "no speech: no sound
    // device".
    return {};
}

std::unique_ptr<Speaker> MakeSpeaker(const AlertSettings &, QString *silentWhy)
{
    *silentWhy = QStringLiteral("built without Qt speech and Qt Multimedia");
    return nullptr;
}

#endif

} // namespace vortana::alerts
