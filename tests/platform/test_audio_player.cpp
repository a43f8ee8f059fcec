#include "platform/audio_player.h"
#include "support/pulse_server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tindaro::platform {
namespace {

using Samples = std::vector<std::int16_t>;

Samples tone(int rate, double seconds, double hz, double amplitude) {
    Samples s(static_cast<size_t>(std::lround(rate * seconds)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return s;
}

// A sweep through the whole range, so every bit of every sample counts.
Samples ramp(size_t frames) {
    Samples s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = static_cast<std::int16_t>(-32768 + static_cast<int>((i * 4099) % 65536));
    return s;
}

void appendLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono PCM waveform file as the game's clips are laid out: RIFF header, a 16-byte format
// chunk, the data chunk. 8-bit samples are unsigned (the top byte of each 16-bit sample + 128).
QByteArray pcmWave(int rate, int bits, const Samples& samples) {
    QByteArray data;
    for (std::int16_t s : samples) {
        if (bits == 8)
            data.append(static_cast<char>((s >> 8) + 128));
        else
            appendLe(data, static_cast<quint16>(s), 2);
    }
    const int blockAlign = bits / 8;
    QByteArray out("RIFF");
    appendLe(out, static_cast<quint32>(36 + data.size() + (data.size() & 1)), 4);
    out.append("WAVEfmt ");
    appendLe(out, 16, 4);
    appendLe(out, 1, 2); // PCM
    appendLe(out, 1, 2); // mono
    appendLe(out, static_cast<quint32>(rate), 4);
    appendLe(out, static_cast<quint32>(rate * blockAlign), 4);
    appendLe(out, static_cast<quint32>(blockAlign), 2);
    appendLe(out, static_cast<quint32>(bits), 2);
    out.append("data");
    appendLe(out, static_cast<quint32>(data.size()), 4);
    out.append(data);
    if (data.size() & 1)
        out.append('\0');
    return out;
}

// A file written by libsndfile (any of its formats), read back as bytes.
QByteArray sndfileImage(int format, int rate, int channels, const Samples& interleaved) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip"));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) {
        ADD_FAILURE() << "libsndfile cannot write format " << std::hex << format;
        return {};
    }
    sf_writef_short(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(f);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray adpcmWave(int rate, const Samples& samples) {
    return sndfileImage(SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, rate, 1, samples);
}

// ---- decoding ------------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    QByteArray image;
    std::optional<size_t> frames; // nothing: the image is not playable
    int rate = 0;
    Samples expected; // when not empty: exactly these samples
};

TEST(DecodeWave, ReadsTheClipFormatsAndRefusesWhatCannotPlay) {
    const Samples ramp8 = ramp(4051); // odd length: the data chunk gets a pad byte
    Samples ramp8Expected;
    for (std::int16_t s : ramp8)
        ramp8Expected.push_back(static_cast<std::int16_t>((s >> 8) * 256));
    const Samples ramp16 = ramp(3000);
    const QByteArray full16 = pcmWave(22050, 16, ramp16);
    const Samples adpcmTone = tone(11025, 1234.0 / 11025, 440, 12000);

    Samples stereo; // left and right differ; the mix is their mean
    for (int i = 0; i < 500; ++i) {
        stereo.push_back(static_cast<std::int16_t>(i * 40));
        stereo.push_back(static_cast<std::int16_t>(-i * 20));
    }
    Samples stereoMix;
    for (int i = 0; i < 500; ++i)
        stereoMix.push_back(static_cast<std::int16_t>((i * 40 - i * 20) / 2));

    QByteArray garbage(5000, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    QByteArray riffGarbage = full16.left(12) + garbage; // right tag, nonsense chunks

    const std::vector<DecodeCase> cases = {
        {"PCM 8-bit unsigned", pcmWave(11025, 8, ramp8), 4051, 11025, ramp8Expected},
        {"PCM 16-bit", full16, 3000, 22050, ramp16},
        {"MS ADPCM, cut to its fact count", adpcmWave(11025, adpcmTone), 1234, 11025, {}},
        {"MS ADPCM, a single sample", adpcmWave(11025, Samples{1000}), 1, 11025, {}},
        {"stereo PCM, mixed down", sndfileImage(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 2, stereo),
         500, 11025, stereoMix},
        {"data cut short: the samples present", full16.left(44 + 2 * 1000), 1000, 22050,
         Samples(ramp16.begin(), ramp16.begin() + 1000)},
        {"data cut inside the first sample", full16.left(45), std::nullopt, 0, {}},
        {"header cut short", full16.left(30), std::nullopt, 0, {}},
        {"empty", QByteArray(), std::nullopt, 0, {}},
        {"garbage", garbage, std::nullopt, 0, {}},
        {"RIFF WAVE tag, garbage chunks", riffGarbage, std::nullopt, 0, {}},
        {"zero samples", pcmWave(11025, 16, {}), std::nullopt, 0, {}},
        {"not a waveform file (AIFF)",
         sndfileImage(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 11025, 1, ramp16),
         std::nullopt,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pcm = decodeWave(c.image);
        ASSERT_EQ(pcm.has_value(), c.frames.has_value());
        if (!pcm)
            continue;
        EXPECT_EQ(pcm->samples.size(), *c.frames);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        if (!c.expected.empty()) {
            EXPECT_EQ(pcm->samples, c.expected);
        }
    }
}

TEST(DecodeWave, AdpcmKeepsTheShapeOfTheSound) {
    const Samples source = tone(11025, 0.3, 440, 12000);
    const auto pcm = decodeWave(adpcmWave(11025, source));
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->samples.size(), source.size());
    double error = 0;
    double energy = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double d = double(pcm->samples[i]) - source[i];
        error += d * d;
        energy += double(source[i]) * source[i];
    }
    EXPECT_LT(error / energy, 0.01); // better than 20 dB signal to noise
}

// ---- rendering for the device --------------------------------------------------------------

template <class T> std::vector<T> valuesOf(const QByteArray& bytes) {
    std::vector<T> v(static_cast<size_t>(bytes.size()) / sizeof(T));
    std::memcpy(v.data(), bytes.constData(), v.size() * sizeof(T));
    return v;
}

TEST(RenderPcm, SameRateInt16MonoIsTheClipItself) {
    const Pcm pcm{11025, ramp(777)};
    EXPECT_EQ(valuesOf<std::int16_t>(renderPcm(pcm, 11025, 1, SampleKind::Int16)), pcm.samples);
}

TEST(RenderPcm, EncodesEverySampleKind) {
    const Pcm pcm{8000, {-32768, -256, 0, 256, 32767}};
    EXPECT_EQ(valuesOf<std::uint8_t>(renderPcm(pcm, 8000, 1, SampleKind::UInt8)),
              (std::vector<std::uint8_t>{0, 127, 128, 129, 255}));
    EXPECT_EQ(
        valuesOf<std::int32_t>(renderPcm(pcm, 8000, 1, SampleKind::Int32)),
        (std::vector<std::int32_t>{-32768 * 65536, -256 * 65536, 0, 256 * 65536, 32767 * 65536}));
    EXPECT_EQ(valuesOf<float>(renderPcm(pcm, 8000, 1, SampleKind::Float)),
              (std::vector<float>{-1.0f, -256 / 32768.0f, 0.0f, 256 / 32768.0f, 32767 / 32768.0f}));
}

TEST(RenderPcm, ResamplesLinearlyIntoEqualChannels) {
    const Pcm pcm{11025, {0, 1000, -1000, 400}};
    const auto out = valuesOf<std::int16_t>(renderPcm(pcm, 44100, 2, SampleKind::Int16));
    ASSERT_EQ(out.size(), 4u * 4 * 2); // four times the frames, two channels each
    const std::vector<std::int16_t> expectedLeft = {
        0,     250,  500,  750,  // towards 1000
        1000,  500,  0,    -500, // towards -1000
        -1000, -650, -300, 50,   // towards 400
        400,   400,  400,  400,  // the last sample holds
    };
    for (size_t i = 0; i < expectedLeft.size(); ++i) {
        EXPECT_EQ(out[2 * i], expectedLeft[i]) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], expectedLeft[i]) << "frame " << i;
    }
    // Down to half the rate: every other sample.
    const Pcm fast{22050, {0, 1000, -1000, 400}};
    EXPECT_EQ(valuesOf<std::int16_t>(renderPcm(fast, 11025, 1, SampleKind::Int16)),
              (std::vector<std::int16_t>{0, -1000}));
}

TEST(RenderPcm, NothingForAnImpossibleFormat) {
    const Pcm pcm{11025, {1, 2, 3}};
    EXPECT_TRUE(renderPcm(pcm, 0, 1, SampleKind::Int16).isEmpty());
    EXPECT_TRUE(renderPcm(pcm, 11025, 0, SampleKind::Int16).isEmpty());
    EXPECT_TRUE(renderPcm(Pcm{11025, {}}, 11025, 1, SampleKind::Int16).isEmpty());
}

// ---- playing -------------------------------------------------------------------------------

long long msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1000000;
}

// Without a sound server every request is taken at once and nothing breaks.
TEST(AudioPlayer, WithoutAnOutputDeviceStaysSilentAndReturnsAtOnce) {
    // Qt Multimedia connects once per process; this process must not reach a real server.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tindaro-no-server");
    const QByteArray longClip = pcmWave(11025, 16, tone(11025, 23.0, 440, 8000));
    const QByteArray shortClip = pcmWave(22050, 8, tone(22050, 0.2, 880, 8000));
    QElapsedTimer t;
    t.start();
    {
        AudioPlayer player;
        player.play(longClip, true);
        player.play(shortClip, false);
        player.play(QByteArray("not a clip"), false);
        player.play(QByteArray(), false);
        player.stop();
        player.play(longClip, false);
        QThread::msleep(50); // let the player's thread take the last clip
    }
    EXPECT_LT(msSince(t), 2000);
}

// ---- playing through a sound server ------------------------------------------------------------
//
// The test starts a PulseAudio server of its own with one null sink, then runs itself again as
// a child process whose Qt Multimedia connects to that server (Qt connects once per process,
// at the first use). The child records the sink's monitor with parec while it plays clips and
// sleeps, then checks the recording: what sounded when, at which pitch, where it stopped.

constexpr const char* kChildVariable = "TINDARO_AUDIO_CHILD";
constexpr int kRecordRate = 22050;

qint64 samplesFor(qint64 ms) {
    return ms * kRecordRate / 1000;
}
qint64 msFor(qint64 samples) {
    return samples * 1000 / kRecordRate;
}

// The recording of the null sink's monitor, as mono 16-bit samples at kRecordRate.
class MonitorRecording {
public:
    explicit MonitorRecording(const QString& file) : file_(file) {}

    bool start() {
        parec_.process.setStandardOutputFile(file_);
        parec_.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parec_.process.start(QStringLiteral("parec"),
                             {QStringLiteral("--device=%1.monitor").arg(testing::kPulseSinkName),
                              QStringLiteral("--format=s16le"),
                              QStringLiteral("--rate=%1").arg(kRecordRate),
                              QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10"),
                              QStringLiteral("--raw")});
        if (!parec_.process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (mark() < samplesFor(100)) { // the stream runs
            if (t.elapsed() > 5000 || parec_.process.state() != QProcess::Running)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // Where the recording stands now: the index of the next sample.
    qint64 mark() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(QFile::encodeName(file_).toStdString(), error);
        return error ? 0 : static_cast<qint64>(size / 2);
    }

    // The whole recording, once the recorder has ended; a recorder that does not end fails the
    // test, since what it writes meanwhile would not be read.
    Samples finish() {
        parec_.process.terminate();
        const bool ended = parec_.process.waitForFinished(30000);
        EXPECT_TRUE(ended) << "the recorder did not end";
        QFile f(file_);
        Samples s;
        if (!f.open(QIODevice::ReadOnly))
            return s;
        const QByteArray bytes = f.readAll();
        s.resize(static_cast<size_t>(bytes.size() / 2));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
        return s;
    }

private:
    QString file_;
    testing::ScopedProcess parec_;
};

// Measures on a stretch [from, to) of the recording.
struct Stretch {
    const Samples& s;
    qint64 from;
    qint64 to;

    qint64 begin() const { return std::clamp<qint64>(from, 0, qint64(s.size())); }
    qint64 end() const { return std::clamp<qint64>(to, begin(), qint64(s.size())); }
    qint64 length() const { return end() - begin(); }

    int peak() const {
        int p = 0;
        for (qint64 i = begin(); i < end(); ++i)
            p = std::max(p, std::abs(int(s[static_cast<size_t>(i)])));
        return p;
    }
    // How many runs of samples below the level of a sound last longer than `longerThan`.
    int gaps(qint64 longerThan) const {
        int count = 0;
        qint64 run = 0;
        for (qint64 i = begin(); i < end(); ++i) {
            run = std::abs(int(s[static_cast<size_t>(i)])) < 1000 ? run + 1 : 0;
            if (run == longerThan + 1)
                ++count;
        }
        return count;
    }
    // The pitch of a pure tone: crossings of the zero line, with some hysteresis, over the
    // time it sounds (a dropout of a starved server, 10 ms of quiet and more, is left out).
    double pitch() const {
        int crossings = 0;
        int side = 0;
        qint64 run = 0;
        qint64 dropped = 0;
        const qint64 dropout = samplesFor(10);
        for (qint64 i = begin(); i < end(); ++i) {
            const int v = s[static_cast<size_t>(i)];
            run = std::abs(v) < 1000 ? run + 1 : 0;
            dropped += run == dropout ? dropout : run > dropout ? 1 : 0;
            const int now = v > 1000 ? 1 : v < -1000 ? -1 : side;
            if (side != 0 && now != side)
                ++crossings;
            side = now;
        }
        const qint64 sounding = length() - dropped;
        return sounding > 0 ? crossings / 2.0 * kRecordRate / double(sounding) : 0;
    }
    // The first sample of a sound, or -1.
    qint64 firstSound() const {
        for (qint64 i = begin(); i < end(); ++i)
            if (std::abs(int(s[static_cast<size_t>(i)])) >= 1000)
                return i;
        return -1;
    }
};

constexpr int kSilence = 300; // peak level of a quiet sink, with room for rounding

void runPlaybackScenarioOnServer(const QString& folder) {
    MonitorRecording recording(folder + QStringLiteral("/monitor.raw"));
    ASSERT_TRUE(recording.start()) << "parec did not record";

    const QByteArray clipA = pcmWave(11025, 16, tone(11025, 0.6, 440, 12000));
    const QByteArray longClip = pcmWave(11025, 8, tone(11025, 2.0, 440, 12000));
    const QByteArray shortHigh = pcmWave(22050, 16, tone(22050, 0.3, 1500, 12000));
    // 1234 samples: the encoder pads the last block to 1500; played padded, every repetition
    // would end in 24 ms of silence.
    const QByteArray adpcmLoop = adpcmWave(11025, tone(11025, 1234.0 / 11025, 441, 12000));
    const QByteArray musicLoop = pcmWave(11025, 16, tone(11025, 0.5, 1000, 12000));

    auto player = std::make_unique<AudioPlayer>();
    QElapsedTimer t;

    // 1. The clip plays out whole while the caller's thread sleeps, then the sink is quiet.
    const qint64 a0 = recording.mark();
    t.start();
    player->play(clipA, false);
    const qint64 playCallUs = t.nsecsElapsed() / 1000;
    QThread::msleep(400);
    const qint64 a1 = recording.mark();
    QThread::msleep(600);
    const qint64 a2 = recording.mark();

    // 2. A new clip cuts off the one sounding.
    const qint64 b0 = recording.mark();
    player->play(longClip, false);
    QThread::msleep(300);
    const qint64 b1 = recording.mark();
    player->play(shortHigh, false);
    QThread::msleep(700);
    const qint64 b2 = recording.mark();

    // 3. An image that cannot play cuts off the clip sounding too, and stays silent.
    const qint64 c0 = recording.mark();
    player->play(longClip, false);
    QThread::msleep(300);
    const qint64 c1 = recording.mark();
    player->play(QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 20), false);
    QThread::msleep(400);
    const qint64 c2 = recording.mark();

    // 4. A looping clip repeats without a gap until stop().
    const qint64 d0 = recording.mark();
    player->play(adpcmLoop, true);
    QThread::msleep(900);
    const qint64 d1 = recording.mark();
    player->stop();
    QThread::msleep(400);
    const qint64 d2 = recording.mark();

    // 5. Of a burst of requests the last one sounds; destroying the player silences it.
    const qint64 e0 = recording.mark();
    t.start();
    for (int i = 0; i < 30; ++i)
        player->play(i % 2 ? shortHigh : longClip, i % 3 == 0);
    player->play(musicLoop, true);
    const qint64 burstUs = t.nsecsElapsed() / 1000;
    QThread::msleep(500);
    const qint64 e1 = recording.mark();
    t.start();
    player.reset();
    const qint64 destroyUs = t.nsecsElapsed() / 1000;
    QThread::msleep(400);
    const qint64 e2 = recording.mark();

    const Samples rec = recording.finish();
    ASSERT_GE(qint64(rec.size()), e2);

    // Each step starts from a quiet sink; its delay from play() to the sink, in samples, also
    // tells how soon a later request of the step can take effect.
    const auto delayAfter = [&](qint64 mark, qint64 limit) {
        const qint64 at = Stretch{rec, mark, limit}.firstSound();
        EXPECT_GE(at, 0) << "nothing reached the sink";
        return at < 0 ? limit - mark : at - mark;
    };
    const qint64 delayA = delayAfter(a0, a1);
    const qint64 settle = samplesFor(150); // from a request to its effect, beyond that delay
    const qint64 maxGap = samplesFor(15);  // a quiet run longer than this is a gap
    // A stretch where the sink must be quiet: long enough to tell, and quiet.
    const auto expectQuiet = [&](qint64 from, qint64 to) {
        const Stretch quiet{rec, from, to};
        EXPECT_GT(quiet.length(), samplesFor(80));
        EXPECT_LT(quiet.peak(), kSilence);
    };
    std::cout << "[ measure  ] play() returned after " << playCallUs << " us; the sound reached "
              << "the sink " << msFor(delayA) << " ms later; 31 requests took " << burstUs
              << " us; destruction took " << destroyUs / 1000 << " ms\n";

    // Times are measured with margins a busy machine keeps: play() and a burst of requests
    // return long before a clip could have played (300 ms and more), and a sound server starved
    // by other work may drop out once in a while, which a seamless sound does not do at every
    // repetition.
    EXPECT_LT(playCallUs, 150000);
    EXPECT_LT(msFor(delayA), 300);
    {
        SCOPED_TRACE("1. plays out while the caller sleeps");
        const Stretch clip{rec, a0 + delayA, a0 + delayA + samplesFor(590)};
        EXPECT_GT(clip.peak(), 8000);
        EXPECT_LE(clip.gaps(maxGap), 1);
        EXPECT_NEAR(clip.pitch(), 440, 15);
        expectQuiet(a0 + delayA + samplesFor(600) + settle, a2);
    }
    {
        SCOPED_TRACE("2. a new clip cuts off the old");
        const qint64 delay = delayAfter(b0, b1);
        EXPECT_NEAR((Stretch{rec, b0 + delay + samplesFor(20), b1}.pitch()), 440, 15);
        const qint64 high = b1 + delay + samplesFor(100);
        EXPECT_NEAR((Stretch{rec, high, high + samplesFor(150)}.pitch()), 1500, 50);
        // The long clip would sound until b0 + 2 s; the short one ends 0.3 s after b1.
        expectQuiet(b1 + delay + samplesFor(300) + settle, b2);
    }
    {
        SCOPED_TRACE("3. an unplayable image cuts off and is silent");
        const qint64 delay = delayAfter(c0, c1);
        EXPECT_GT((Stretch{rec, c0 + delay, c1}.peak()), 8000);
        expectQuiet(c1 + delay + settle, c2);
    }
    {
        SCOPED_TRACE("4. a loop repeats seamlessly until stopped");
        const qint64 delay = delayAfter(d0, d1);
        const Stretch loop{rec, d0 + delay + samplesFor(20), d1};
        EXPECT_GT(loop.length(), samplesFor(600)); // some six repetitions
        EXPECT_GT(loop.peak(), 8000);
        // A repetition that ends in silence leaves a gap every 112 ms; a dropout of a starved
        // server is rare.
        const qint64 repetitions = loop.length() / samplesFor(112);
        EXPECT_LE(loop.gaps(maxGap), repetitions / 3) << repetitions << " repetitions";
        expectQuiet(d1 + delay + settle, d2);
    }
    {
        SCOPED_TRACE("5. the last of a burst sounds; destruction silences");
        const qint64 delay = delayAfter(e0, e1);
        EXPECT_LT(burstUs, 150000);
        const Stretch music{rec, e1 - samplesFor(250), e1};
        EXPECT_NEAR(music.pitch(), 1000, 30);
        EXPECT_LE(music.gaps(maxGap), 1);
        EXPECT_LT(destroyUs, 500000);
        expectQuiet(e1 + delay + settle, e2);
    }
}

TEST(AudioPlayer, PlaysThroughASoundServerWhileTheCallerSleeps) {
    if (qEnvironmentVariableIsSet(kChildVariable)) { // the child's part
        runPlaybackScenarioOnServer(qEnvironmentVariable(kChildVariable));
        return;
    }
    for (const char* tool : {"pulseaudio", "pactl", "parec"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (Debian: pulseaudio, pulseaudio-utils)";

    QTemporaryDir folder(QStringLiteral("/tmp/tindaro-pulse-XXXXXX")); // a short socket path
    ASSERT_TRUE(folder.isValid());
    testing::PulseServer server(folder.path());
    ASSERT_TRUE(server.waitReady(10000)) << "the sound server did not start:\n"
                                         << server.log().toStdString();

    // Timing on a shared machine can glitch (a starved server underruns); a fault of the player
    // shows every time, so one glitch earns one more run.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()));
    std::string failures;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        testing::ScopedProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server.address());
        env.insert(QString::fromLatin1(kChildVariable), folder.path());
        child.process.setProcessEnvironment(env);
        child.process.setProcessChannelMode(QProcess::MergedChannels);
        child.process.start(QCoreApplication::applicationFilePath(),
                            {filter, QStringLiteral("--gtest_color=no")});
        const bool finished = child.process.waitForFinished(30000);
        const std::string output = child.process.readAll().toStdString();
        const bool passed = finished && child.process.exitStatus() == QProcess::NormalExit &&
                            child.process.exitCode() == 0 &&
                            output.find("[  PASSED  ] 1 test") != std::string::npos;
        // The measurements, for the log.
        for (size_t at = output.find("[ measure  ]"); at != std::string::npos;
             at = output.find("[ measure  ]", at + 1))
            std::cout << output.substr(at, output.find('\n', at) - at + 1);
        if (passed) {
            if (!failures.empty())
                std::cout << "passed on a second run; the first one said:\n" << failures;
            return;
        }
        failures += "--- run " + std::to_string(attempt) +
                    (finished ? "" : " (did not finish in time)") + ":\n" + output;
    }
    FAIL() << failures;
}

} // namespace
} // namespace tindaro::platform
