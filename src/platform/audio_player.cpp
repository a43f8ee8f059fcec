#include "audio_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sndfile.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tindaro::platform {

void keepTheSoundLibraryOutOfAnotherUsersFolder() {
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("PULSE_COOKIE"))
        return;
    // Where the library keeps its cookie: "pulse/cookie" in the configuration folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/pulse");
    struct stat st {};
    if (::lstat(QFile::encodeName(folder + QStringLiteral("/cookie")).constData(), &st) == 0)
        return; // read, never made
    // Whose folder it would be made in: the nearest one on the way that is there.
    QString there = folder;
    while (::stat(QFile::encodeName(there).constData(), &st) != 0) {
        const QString above = QFileInfo(there).path();
        if (above == there)
            return;
        there = above;
    }
    if (st.st_uid == 0)
        return;
    const struct passwd* root = ::getpwuid(0);
    const QString home = root && root->pw_dir && *root->pw_dir ? QFile::decodeName(root->pw_dir)
                                                               : QStringLiteral("/root");
    qputenv("PULSE_COOKIE", QFile::encodeName(home + QStringLiteral("/.config/pulse/cookie")));
}

namespace {

// ---- decoding ------------------------------------------------------------------------------

// libsndfile reads the image through these callbacks, straight from the caller's bytes.
struct MemoryFile {
    const char* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t memLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = f->size;
    else if (whence != SEEK_SET)
        return -1;
    sf_count_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return -1;
    f->pos = target; // beyond the end is allowed; reads there give nothing
    return f->pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (count <= 0 || f->pos >= f->size)
        return 0;
    const sf_count_t n = std::min(count, f->size - f->pos);
    std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// The sample count in the fact chunk of a RIFF WAVE image, when it has one.
std::optional<quint32> factSampleCount(const QByteArray& image) {
    const char* d = image.constData();
    const qsizetype size = image.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    qsizetype pos = 12;
    while (size - pos >= 8) {
        const quint32 length = qFromLittleEndian<quint32>(d + pos + 4);
        if (std::memcmp(d + pos, "fact", 4) == 0) {
            if (length < 4 || size - pos - 8 < 4)
                return std::nullopt;
            return qFromLittleEndian<quint32>(d + pos + 8);
        }
        const qint64 step = 8 + qint64(length) + (length & 1); // chunks are padded to even
        if (step > size - pos)
            break;
        pos += step;
    }
    return std::nullopt;
}

bool isPlainSampleEncoding(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<Pcm> decodeWave(const QByteArray& image) {
    if (image.isEmpty())
        return std::nullopt;
    MemoryFile file{image.constData(), image.size(), 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf)
        return std::nullopt;
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if ((container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) || info.channels < 1 ||
        info.samplerate < 1)
        return std::nullopt;
    sf_command(sf.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    Pcm pcm;
    pcm.sampleRate = info.samplerate;
    const int channels = info.channels;
    // The header's frame count is only a hint (a cut file holds fewer); the image bounds it.
    pcm.samples.reserve(static_cast<size_t>(std::clamp<sf_count_t>(info.frames, 0, image.size())));
    constexpr sf_count_t blockFrames = 4096;
    std::vector<short> block(static_cast<size_t>(blockFrames * channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(sf.get(), block.data(), blockFrames);
        if (got <= 0)
            break;
        if (channels == 1) {
            pcm.samples.insert(pcm.samples.end(), block.begin(), block.begin() + got);
            continue;
        }
        for (sf_count_t i = 0; i < got; ++i) {
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += block[static_cast<size_t>(i * channels + c)];
            pcm.samples.push_back(static_cast<std::int16_t>(sum / channels));
        }
    }

    if (!isPlainSampleEncoding(info.format & SF_FORMAT_SUBMASK)) {
        // Block encodings pad their last block; the fact chunk tells how many samples count.
        if (const auto count = factSampleCount(image); count && *count < pcm.samples.size())
            pcm.samples.resize(*count);
    }
    if (pcm.samples.empty())
        return std::nullopt;
    return pcm;
}

QByteArray renderPcm(const Pcm& pcm, int sampleRate, int channels, SampleKind kind) {
    if (sampleRate < 1 || channels < 1 || pcm.sampleRate < 1 || pcm.samples.empty())
        return {};
    const auto& in = pcm.samples;
    if (sampleRate == pcm.sampleRate && channels == 1 && kind == SampleKind::Int16)
        return QByteArray(reinterpret_cast<const char*>(in.data()),
                          static_cast<qsizetype>(in.size() * sizeof(std::int16_t)));
    const qint64 inFrames = static_cast<qint64>(in.size());
    const qint64 outFrames =
        sampleRate == pcm.sampleRate ? inFrames : (inFrames * sampleRate) / pcm.sampleRate;
    const int bytesPerSample = kind == SampleKind::UInt8 ? 1 : kind == SampleKind::Int16 ? 2 : 4;
    QByteArray out(static_cast<qsizetype>(outFrames * channels * bytesPerSample),
                   Qt::Uninitialized);
    char* dst = out.data();
    const double step = double(pcm.sampleRate) / double(sampleRate);
    for (qint64 i = 0; i < outFrames; ++i) {
        double value = 0;
        if (sampleRate == pcm.sampleRate) {
            value = in[static_cast<size_t>(i)];
        } else {
            const double x = double(i) * step;
            const qint64 j = std::min(static_cast<qint64>(x), inFrames - 1);
            const qint64 k = std::min(j + 1, inFrames - 1);
            const double frac = x - double(j);
            value = in[static_cast<size_t>(j)] * (1.0 - frac) + in[static_cast<size_t>(k)] * frac;
        }
        for (int c = 0; c < channels; ++c) {
            switch (kind) {
            case SampleKind::UInt8: {
                const auto v =
                    static_cast<quint8>(std::clamp<long>(std::lround(value / 256.0) + 128, 0, 255));
                *dst = static_cast<char>(v);
                break;
            }
            case SampleKind::Int16: {
                const auto v =
                    static_cast<qint16>(std::clamp<long>(std::lround(value), -32768, 32767));
                std::memcpy(dst, &v, sizeof v);
                break;
            }
            case SampleKind::Int32: {
                const auto v = static_cast<qint32>(
                    std::clamp<long>(std::lround(value), -32768, 32767) * 65536L);
                std::memcpy(dst, &v, sizeof v);
                break;
            }
            case SampleKind::Float: {
                const auto v = static_cast<float>(value / 32768.0);
                std::memcpy(dst, &v, sizeof v);
                break;
            }
            }
            dst += bytesPerSample;
        }
    }
    return out;
}

namespace {

// ---- playback ------------------------------------------------------------------------------

// Pulls the rendered clip into the sink, from its start again and again when it loops.
class ClipSource final : public QIODevice {
public:
    ClipSource(QByteArray bytes, bool loop, QObject* parent)
        : QIODevice(parent), bytes_(std::move(bytes)), loop_(loop) {}

    bool isSequential() const override { return true; }
    qint64 size() const override { return loop_ ? 0 : bytes_.size(); }
    qint64 bytesAvailable() const override {
        return (loop_ ? bytes_.size() : bytes_.size() - pos_) + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return !loop_ && pos_ >= bytes_.size(); }
    bool loops() const { return loop_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 done = 0;
        while (done < maxSize) {
            if (pos_ >= bytes_.size()) {
                if (!loop_ || bytes_.isEmpty())
                    break;
                pos_ = 0; // the loop goes on without a gap
            }
            const qint64 n = std::min(maxSize - done, bytes_.size() - pos_);
            std::memcpy(data + done, bytes_.constData() + pos_, static_cast<size_t>(n));
            pos_ += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 pos_ = 0;
    bool loop_;
};

std::optional<SampleKind> sampleKindOf(QAudioFormat::SampleFormat f) {
    switch (f) {
    case QAudioFormat::UInt8:
        return SampleKind::UInt8;
    case QAudioFormat::Int16:
        return SampleKind::Int16;
    case QAudioFormat::Int32:
        return SampleKind::Int32;
    case QAudioFormat::Float:
        return SampleKind::Float;
    default:
        return std::nullopt;
    }
}

// The format to open the device with: the clip's own if the device takes it, else as near
// to it as the device allows.
QAudioFormat outputFormatFor(const QAudioDevice& device, int sampleRate) {
    QAudioFormat own;
    own.setSampleRate(sampleRate);
    own.setChannelCount(1);
    own.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(own))
        return own;
    const QAudioFormat preferred = device.preferredFormat();
    QAudioFormat near = preferred;
    near.setSampleRate(sampleRate);
    if (device.isFormatSupported(near))
        return near;
    return preferred;
}

constexpr int kBufferMs = 120;    // what the sink holds ahead of the device
constexpr int kTailMarginMs = 60; // after the last byte is handed over

} // namespace

// Owns the sink of the clip sounding; every member runs on the player's thread.
class AudioPlayer::Engine final : public QObject {
public:
    Engine() {
        tail_.setSingleShot(true);
        QObject::connect(&tail_, &QTimer::timeout, this, [this] {
            if (source_ && source_->atEnd())
                halt();
        });
    }

    void start(const QByteArray& image, bool loop) {
        halt();
        const auto pcm = decodeWave(image);
        if (!pcm)
            return; // silence
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        const QAudioFormat format = outputFormatFor(device, pcm->sampleRate);
        const auto kind = sampleKindOf(format.sampleFormat());
        if (!format.isValid() || !kind)
            return;
        QByteArray bytes = renderPcm(*pcm, format.sampleRate(), format.channelCount(), *kind);
        if (bytes.isEmpty())
            return;

        // A fresh sink for every clip: a sink that is started again keeps the buffer size the
        // server granted last time, which may shrink from clip to clip until playback stalls.
        sink_ = new QAudioSink(device, format);
        sink_->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
        QObject::connect(sink_, &QAudioSink::stateChanged, this,
                         [this, sink = sink_](QAudio::State state) {
                             if (sink == sink_)
                                 onState(state);
                         });
        source_ = new ClipSource(std::move(bytes), loop, sink_);
        source_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        sink_->start(source_);
        if (sink_->error() != QAudio::NoError && sink_->state() == QAudio::StoppedState)
            halt(); // the device went away or refused the stream: silence
    }

    // Cuts off whatever sounds.
    void halt() {
        tail_.stop();
        source_ = nullptr; // a child of its sink
        if (QAudioSink* old = std::exchange(sink_, nullptr)) {
            old->stop();
            QObject::disconnect(old, nullptr, this, nullptr);
            // Deferred: deleting a sink handles pending events, which must not run in the
            // middle of start(). The thread deletes it at the latest when it ends.
            old->deleteLater();
        }
    }

    // Leaves the thread with nothing sounding and hands the engine back to the caller's thread.
    void shutdown(QThread* home) {
        halt();
        moveToThread(home);
    }

private:
    void onState(QAudio::State state) {
        if (state != QAudio::IdleState || !source_ || source_->loops() || !source_->atEnd())
            return;
        // The whole clip has been handed over: close the stream once the device has played it.
        const qint64 bufferedMs = sink_->format().durationForBytes(sink_->bufferSize()) / 1000;
        tail_.start(static_cast<int>(bufferedMs) + kTailMarginMs);
    }

    QAudioSink* sink_ = nullptr;
    ClipSource* source_ = nullptr;
    QTimer tail_{this};
};

AudioPlayer::AudioPlayer()
    : latest_(std::make_shared<std::atomic<std::uint64_t>>(0)), engine_(new Engine) {
    // Qt Multimedia's device registry is created here, on the application's thread, and not
    // lazily on the player's thread.
    (void)QMediaDevices::defaultAudioOutput();
    thread_.setObjectName(QStringLiteral("AudioPlayer"));
    engine_->moveToThread(&thread_);
    thread_.start();
}

AudioPlayer::~AudioPlayer() {
    latest_->fetch_add(1); // whatever is still queued is outdated
    QThread* home = QThread::currentThread();
    QMetaObject::invokeMethod(
        engine_, [e = engine_, home] { e->shutdown(home); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete engine_;
}

void AudioPlayer::play(const QByteArray& image, bool loop) {
    const std::uint64_t id = latest_->fetch_add(1) + 1;
    QMetaObject::invokeMethod(
        engine_,
        [e = engine_, latest = latest_, id, image, loop] {
            if (latest->load() == id) // a later request replaces this one anyway
                e->start(image, loop);
        },
        Qt::QueuedConnection);
}

void AudioPlayer::stop() {
    const std::uint64_t id = latest_->fetch_add(1) + 1;
    QMetaObject::invokeMethod(
        engine_,
        [e = engine_, latest = latest_, id] {
            if (latest->load() == id)
                e->halt();
        },
        Qt::QueuedConnection);
}

} // namespace tindaro::platform
