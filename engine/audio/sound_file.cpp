/*
 * Finds the format and length of WAV and Ogg files from their raw bytes, decodes WAV samples to
 * mono and writes 16-bit mono WAV files. Reading starts by loading the whole file into memory.
 * layoutOf() then walks the RIFF chunks, and both parseWav() and readWavMono() build on its
 * result, while parseOgg() takes the format from the first page and the length from the last.
 * Input that cannot be used gives an empty optional.
 */
#include "engine/audio/sound_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng::soundfile {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The le readers put the low byte first whatever the machine's own order: 0x44 0xAC gives 0xAC44,
// or 44100. They check no bounds, so callers must know the bytes exist.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before the shift, so a high top byte never lands in the sign
// bit of an int.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const uint8_t* p) {
    return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}
bool tagIs(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// dataOffset counts from the start of the file, and dataOffset + dataBytes never passes its end.
struct WavLayout {
    Info info;
    uint16_t format = 0;  // the sample format, with the extensible wrapper looked through
    uint16_t blockAlign = 0;
    size_t dataOffset = 0;
    size_t dataBytes = 0;
};

// After the 12-byte header come chunks made of a 4-byte tag, a 4-byte size and a body. Unknown
// chunks are skipped, "fmt " and "data" may come in either order, and the first "data" chunk is
// the one used.
std::optional<WavLayout> layoutOf(std::span<const uint8_t> b) {
    if (b.size() < 12 || !tagIs(b.data(), "RIFF") || !tagIs(b.data() + 8, "WAVE")) return {};
    bool haveFmt = false, haveData = false;
    uint32_t byteRate = 0;
    std::optional<uint32_t> factFrames;
    WavLayout w;
    size_t at = 12;
    // Requiring a full chunk header keeps body within the buffer, so the unsigned b.size() - body
    // below cannot wrap.
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        size_t size = le32(chunk + 4);
        size_t body = at + 8;
        // Writers that stream leave the size of the last chunk unset: trust the file's end.
        size_t avail = std::min(size, b.size() - body);
        if (tagIs(chunk, "fmt ") && avail >= 16) {
            const uint8_t* f = b.data() + body;
            w.format = le16(f);
            w.info.channels = le16(f + 2);
            w.info.rate = static_cast<int>(le32(f + 4));
            byteRate = le32(f + 8);
            w.blockAlign = le16(f + 12);
            w.info.bitsPerSample = le16(f + 14);
            // In an extensible header the real format is the first two bytes of the sub-format
            // field, 24 bytes into the body.
            if (w.format == kFormatExtensible && avail >= 26) w.format = le16(f + 24);
            haveFmt = true;
        } else if (tagIs(chunk, "fact") && avail >= 4) {
            factFrames = le32(b.data() + body);
        } else if (tagIs(chunk, "data") && !haveData) {
            w.dataOffset = body;
            w.dataBytes = avail;
            haveData = true;
        }
        // A chunk that claims to pass the end of the file is the last one; stopping here also
        // keeps a huge size out of the next offset.
        if (size > b.size() - body) break;
        // A 5-byte body at offset 20 puts the next chunk at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!haveFmt || !haveData || w.info.rate <= 0 || w.info.channels <= 0) return {};
    bool plain = w.format == kFormatPcm || w.format == kFormatFloat;
    // Uncompressed data is counted by its size: 176400 bytes in 4-byte blocks are 44100 frames,
    // and an incomplete last block is dropped. Other formats use the count in "fact" or, failing
    // that, an estimate from the byte rate: 8000 bytes at 4000 bytes a second and 16000 Hz give
    // 32000 frames, or 2 s.
    if (plain && w.blockAlign > 0) {
        w.info.frames = w.dataBytes / w.blockAlign;
    } else if (factFrames) {
        w.info.frames = *factFrames;
        w.info.bitsPerSample = 0;
    } else if (byteRate > 0) {
        w.info.frames =
            static_cast<uint64_t>(static_cast<double>(w.dataBytes) * w.info.rate / byteRate);
        w.info.bitsPerSample = 0;
    } else {
        return {};
    }
    return w;
}

// ok tells a file that could not be opened from one that is merely empty.
std::vector<uint8_t> readAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Integers are divided by half their range, so the lowest 16-bit value, -32768, becomes exactly -1
// and the highest, 32767, stays just under 1.
float sampleAt(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFormatFloat && bits == 32) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(le16(p)) / 32768.0f;
        case 24: {
            // Put the three bytes at the top of a 32-bit word, then shift back to keep the sign.
            uint32_t top = (static_cast<uint32_t>(p[0]) << 8) |
                           (static_cast<uint32_t>(p[1]) << 16) |
                           (static_cast<uint32_t>(p[2]) << 24);
            // Bytes FF FF FF become 0xFFFFFF00, and the signed shift by 8 turns that into -1.
            return static_cast<float>(static_cast<int32_t>(top) >> 8) / 8388608.0f;
        }
        case 32:
            return static_cast<float>(static_cast<int32_t>(le32(p))) / 2147483648.0f;
        default:
            return 0.0f;
    }
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::optional<Info> parseWav(std::span<const uint8_t> bytes) {
    if (auto w = layoutOf(bytes)) return w->info;
    return {};
}

std::optional<Info> parseOgg(std::span<const uint8_t> b) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader || !tagIs(b.data(), "OggS")) return {};
    size_t segments = b[26];
    // The byte at 26 counts the entries of the segment table after the header, so with one entry
    // the first packet starts at 28.
    size_t packet = kPageHeader + segments;
    if (packet > b.size()) return {};
    const uint8_t* p = b.data() + packet;
    size_t left = b.size() - packet;
    Info info;
    uint64_t preSkip = 0;
    // A Vorbis identification packet has its type byte, the word "vorbis" and a 4-byte version
    // before the channel count at 11 and the rate at 12.
    if (left >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        info.channels = p[11];
        info.rate = static_cast<int>(le32(p + 12));
    } else if (left >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
        info.channels = p[9];
        // Opus positions include these leading samples, which a decoder drops, so they are taken
        // off the total below.
        preSkip = le16(p + 10);
        info.rate = 48000;  // Opus always decodes at 48 kHz whatever the source rate was
    } else {
        return {};
    }
    if (info.rate <= 0 || info.channels <= 0) return {};
    // The last page of our stream carries the position of its last sample.
    uint32_t serial = le32(b.data() + 14);
    // Scans backwards, so the first match is the last page. The test runs before the decrement:
    // for 100 bytes at starts at 74 and the first offset tried is 73, which leaves exactly the 27
    // bytes of a page header.
    for (size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
        const uint8_t* page = b.data() + at;
        // The serial number passes over pages of other streams in the same file.
        if (!tagIs(page, "OggS") || le32(page + 14) != serial) continue;
        uint64_t granule = le64(page + 6);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        // An Opus position of 48312 with 312 samples to skip gives 48000 frames, or 1 s.
        info.frames = granule > preSkip ? granule - preSkip : 0;
        return info;
    }
    return {};
}

std::optional<Info> readInfo(const std::string& path) {
    bool ok = false;
    std::vector<uint8_t> bytes = readAll(path, ok);
    if (!ok) return {};
    if (auto w = parseWav(bytes)) return w;
    return parseOgg(bytes);
}

std::optional<Mono> readWavMono(const std::string& path) {
    bool ok = false;
    std::vector<uint8_t> bytes = readAll(path, ok);
    if (!ok) return {};
    auto w = layoutOf(bytes);
    if (!w || (w->format != kFormatPcm && w->format != kFormatFloat)) return {};
    int bits = w->info.bitsPerSample;
    int width = bits / 8;
    if (bits % 8 != 0 || width < 1 || width > 4) return {};
    int channels = w->info.channels;
    // Larger blocks are allowed and their padding is ignored. Smaller ones would let the last
    // frame read past the data, and a block size of 0 is refused here too.
    if (w->blockAlign < width * channels) return {};
    Mono out;
    out.rate = w->info.rate;
    out.samples.resize(w->info.frames);
    const uint8_t* base = bytes.data() + w->dataOffset;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const uint8_t* frame = base + i * w->blockAlign;
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += sampleAt(frame + c * width, w->format, bits);
        // The average keeps the result within the range of the inputs: 0.5 and -0.1 give 0.2.
        out.samples[i] = sum / static_cast<float>(channels);
    }
    return out;
}

bool writeWavMono16(const std::string& path, int rate, std::span<const float> samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, a size of
    // 236 and a file of 244 bytes.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(rate));
    // Bytes per second: each mono 16-bit frame takes 2 bytes.
    put32(out, static_cast<uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps 1.0 within int16_t. The cast to unsigned keeps the bit pattern of
        // negative samples.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace eng::soundfile
