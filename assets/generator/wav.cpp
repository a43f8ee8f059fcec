/*
 * Builds mono WAV files in memory and checks finished ones against a ClipRecipe. pcmWave writes
 * the RIFF header by hand around 8- or 16-bit samples. msAdpcmWave passes 16-bit samples to
 * libsndfile, whose virtual I/O callbacks read and write a MemoryFile buffer instead of a disk
 * file. checkWave walks a file's chunk list and compares its format and length with the recipe. It
 * returns an empty string when everything matches, or a message naming the first mismatch. Input
 * samples are doubles, clamped to [-1, 1] before quantising.
 */
#include "sound.h"

#include <sndfile.h>

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tindaro::assetgen {

namespace {

// Only the low 16 bits of v are kept, so a negative sample masked with 0xFFFF comes out as its
// two's-complement bytes.
void put16(QByteArray& b, int v) {
    char c[2];
    qToLittleEndian<quint16>(static_cast<quint16>(v), c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

// The caller must keep at + 2 (or at + 4 for get32) within the array.
quint16 get16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 get32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// libsndfile writing into memory.
struct MemoryFile {
    // Grows whenever a write goes past its end.
    QByteArray data;
    // The libsndfile cursor, shared by the seek, read, write and tell callbacks.
    sf_count_t pos = 0;
};

sf_count_t vLength(void* user) {
    return static_cast<MemoryFile*>(user)->data.size();
}

// SEEK_SET uses base 0. The result is clamped at 0, so a seek before the start stops there. A seek
// past the end is allowed, and a later write extends data to cover it.
sf_count_t vSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = f->pos;
    } else if (whence == SEEK_END) {
        base = f->data.size();
    }
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}

// Copies only what lies between pos and the end. With size 100, pos 90 and count 20, n is 10; at
// or past the end, n is 0.
sf_count_t vRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(f->data.size() - f->pos, 0, count);
    std::memcpy(ptr, f->data.constData() + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
}

// Resizes to pos + count only when needed, so writes after a backward seek overwrite in place.
sf_count_t vWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (f->pos + count > f->data.size()) {
        f->data.resize(static_cast<qsizetype>(f->pos + count));
    }
    std::memcpy(f->data.data() + f->pos, ptr, static_cast<std::size_t>(count));
    f->pos += count;
    return count;
}

sf_count_t vTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

} // namespace

// 8-bit samples are unsigned, with 128 as silence: 1.0 gives 255 and -1.0 gives 1. 16-bit samples
// are signed, with 1.0 giving 32767.
QByteArray pcmWave(const std::vector<double>& samples, int rate, int bits) {
    const int bytes = bits / 8;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(samples.size()) * bytes);
    for (double s : samples) {
        const double v = std::clamp(s, -1.0, 1.0);
        if (bits == 8) {
            data.append(static_cast<char>(static_cast<quint8>(std::lround(v * 127.0) + 128)));
        } else {
            put16(data, static_cast<int>(std::lround(v * 32767.0)) & 0xFFFF);
        }
    }
    QByteArray w;
    w.append("RIFF");
    // RIFF chunks span an even byte count. An odd data length gets one zero byte, counted in the
    // RIFF size but not in the data size. For example, three 8-bit samples give a RIFF size of 40
    // and a 48-byte file.
    const bool pad = data.size() % 2 != 0;
    // 4 for "WAVE", 8 + 16 for the fmt header and body, and 8 for the data header.
    put32(w, static_cast<quint32>(4 + 8 + 16 + 8 + data.size() + (pad ? 1 : 0)));
    w.append("WAVE");
    w.append("fmt ");
    put32(w, 16);
    // Format tag 1, then one channel; byte rate and block align follow from bytes per sample.
    put16(w, 1);
    put16(w, 1);
    put32(w, static_cast<quint32>(rate));
    put32(w, static_cast<quint32>(rate * bytes));
    put16(w, bytes);
    put16(w, bits);
    w.append("data");
    put32(w, static_cast<quint32>(data.size()));
    w.append(data);
    if (pad) {
        w.append('\0');
    }
    return w;
}

QByteArray msAdpcmWave(const std::vector<double>& samples, int rate) {
    MemoryFile file;
    SF_VIRTUAL_IO io{vLength, vSeek, vRead, vWrite, vTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    // Returns an empty array if libsndfile refuses the format or the callbacks.
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sf == nullptr) {
        return {};
    }
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](double s) {
        return static_cast<short>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    });
    const sf_count_t written = sf_write_short(sf, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    // Closed before either return, so file.data is read only after libsndfile has finished with
    // it.
    sf_close(sf);
    if (written != static_cast<sf_count_t>(pcm.size())) {
        return {};
    }
    return file.data;
}

QString checkWave(const QByteArray& wave, const ClipRecipe& recipe) {
    // 44 bytes is the smallest header pcmWave writes: 12 for RIFF, 24 for fmt and 8 for the data
    // header.
    if (wave.size() < 44 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE") {
        return QStringLiteral("not a RIFF WAVE file");
    }
    // The RIFF size must equal the file size minus 8, so both trailing bytes and truncation fail.
    if (get32(wave, 4) != static_cast<quint32>(wave.size() - 8)) {
        return QStringLiteral("RIFF size %1 for a file of %2 bytes")
            .arg(get32(wave, 4))
            .arg(wave.size());
    }
    qsizetype at = 12;
    qsizetype fmtAt = -1, fmtSize = 0, dataSize = -1;
    qint64 factSamples = -1;
    // Only fmt, fact and data chunks are accepted, and a repeated id overwrites the earlier
    // values. An odd size skips one pad byte. The walk ends when fewer than 8 bytes remain.
    while (at + 8 <= wave.size()) {
        const QByteArray id = wave.mid(at, 4);
        const quint32 size = get32(wave, at + 4);
        if (at + 8 + size > static_cast<quint32>(wave.size())) {
            return QStringLiteral("chunk %1 overruns the file").arg(QString::fromLatin1(id));
        }
        if (id == "fmt ") {
            fmtAt = at + 8;
            fmtSize = size;
        } else if (id == "fact" && size >= 4) {
            factSamples = get32(wave, at + 8);
        } else if (id == "data") {
            dataSize = size;
        } else {
            return QStringLiteral("unexpected chunk %1").arg(QString::fromLatin1(id));
        }
        at += 8 + size + (size % 2);
    }
    if (fmtAt < 0 || dataSize < 0) {
        return QStringLiteral("fmt or data chunk missing");
    }
    const int tag = get16(wave, fmtAt);
    const int channels = get16(wave, fmtAt + 2);
    const quint32 rate = get32(wave, fmtAt + 4);
    const int blockAlign = get16(wave, fmtAt + 12);
    const int bits = get16(wave, fmtAt + 14);
    if (channels != 1 || rate != static_cast<quint32>(recipe.rate)) {
        return QStringLiteral("channels %1, rate %2").arg(channels).arg(rate);
    }
    qint64 frames = 0;
    if (recipe.format == ClipFormat::MsAdpcm) {
        static const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                               {240, 0}, {460, -208}, {392, -232}};
        // Requires the layout libsndfile writes: tag 2, a 50-byte fmt chunk, 4 bits, 256-byte
        // blocks, an extra size of 32, 500 samples per block and 7 coefficient pairs.
        if (tag != 2 || fmtSize != 50 || bits != 4 || blockAlign != 256 ||
            get16(wave, fmtAt + 16) != 32 || get16(wave, fmtAt + 18) != 500 ||
            get16(wave, fmtAt + 20) != 7) {
            return QStringLiteral("not the MS ADPCM layout (tag %1, fmt %2, bits %3, block %4)")
                .arg(tag)
                .arg(fmtSize)
                .arg(bits)
                .arg(blockAlign);
        }
        for (int i = 0; i < 7; ++i) {
            // Each pair is two signed 16-bit values, at 22 + 4i and 24 + 4i past the fmt body.
            if (qint16(get16(wave, fmtAt + 22 + 4 * i)) != coefficients[i][0] ||
                qint16(get16(wave, fmtAt + 24 + 4 * i)) != coefficients[i][1]) {
                return QStringLiteral("coefficient pair %1 is not the standard one").arg(i + 1);
            }
        }
        if (factSamples < 0) {
            return QStringLiteral("fact chunk missing");
        }
        // Data must be whole blocks, and the fact count must end in the last block. For 512 bytes,
        // that means 501 to 1000 samples.
        if (dataSize % 256 != 0 || factSamples > dataSize / 256 * 500 ||
            factSamples <= (dataSize / 256 - 1) * 500) {
            return QStringLiteral("%1 data bytes for %2 samples").arg(dataSize).arg(factSamples);
        }
        frames = factSamples;
    } else {
        const int wantBits = recipe.format == ClipFormat::Pcm8 ? 8 : 16;
        // PCM must carry no fact chunk. Frames are then data bytes divided by block align; a pad
        // byte is not in dataSize.
        if (tag != 1 || fmtSize != 16 || bits != wantBits || blockAlign != wantBits / 8 ||
            factSamples >= 0) {
            return QStringLiteral("not the PCM layout (tag %1, fmt %2, bits %3)")
                .arg(tag)
                .arg(fmtSize)
                .arg(bits);
        }
        frames = dataSize / blockAlign;
    }
    const double seconds = double(frames) / recipe.rate;
    // Allows 2%: a 1.0 s recipe at 22050 Hz accepts from 21609 to 22491 frames.
    if (std::abs(seconds - recipe.seconds) > recipe.seconds * 0.02) {
        return QStringLiteral("%1 s long, not %2 s").arg(seconds).arg(recipe.seconds);
    }
    return {};
}

} // namespace tindaro::assetgen
