// Sound files: the header reader that times clips without a device, the WAV round trip our
// sound tool relies on, and the clips shipped in data/sounds, read back sample by sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"

namespace {

namespace fs = std::filesystem;
using eng::soundfile::Info;
using Bytes = std::vector<uint8_t>;

// Little-endian byte building for hand-made files.
struct Builder {
    Bytes b;
    Builder& u8(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first, so 0x4000 becomes 00 40. Bits above the sixteenth are dropped.
    Builder& u16(uint32_t v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Builder& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Builder& u64(uint64_t v) {
        return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32));
    }
    // Copies exactly four bytes and leaves out the terminating zero, so t must have at least four
    // characters.
    Builder& tag(const char* t) {
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    Builder& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Builder& raw(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

// The 16-byte body of a fmt chunk. A byteRate of 0 means "work it out": 44100 frames of 4 bytes
// give 176400. Compressed formats pass their own, since there a block holds many frames. Note that
// blockAlign precedes bits in the file but follows it in the parameters.
Bytes fmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
              uint32_t byteRate = 0) {
    if (byteRate == 0) byteRate = rate * blockAlign;
    return Builder{}.u16(format).u16(channels).u32(rate).u32(byteRate).u16(blockAlign).u16(bits).b;
}

// The size field normally holds the body's length; declared puts another number there without
// changing the bytes that follow, as a streamed file would have it.
Bytes chunk(const char* id, const Bytes& body, std::optional<uint32_t> declared = {}) {
    Builder c;
    c.tag(id).u32(declared.value_or(static_cast<uint32_t>(body.size()))).raw(body);
    // Chunks start on even offsets, so an odd body gets a pad byte that its size field does not
    // count: 3 bytes of body make a chunk of 4 + 4 + 3 + 1 = 12 bytes.
    if (body.size() % 2) c.u8(0);
    return c.b;
}

// The outer size counts everything after itself, which is the four bytes of "WAVE" plus the
// chunks, hence the + 4.
Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes all;
    for (const auto& c : chunks) all.insert(all.end(), c.begin(), c.end());
    return Builder{}.tag("RIFF").u32(static_cast<uint32_t>(all.size() + 4)).tag("WAVE").raw(all).b;
}

struct WavCase {
    const char* what;
    Bytes file;
    int rate, channels, bits;
    uint64_t frames;
};

TEST(SoundFile, TimesWavFilesOfEveryLayout) {
    Bytes extensible = fmtBody(0xFFFE, 2, 48000, 32, 8);
    Builder ext{extensible};
    // 22 is the number of bytes after cbSize: 2 + 4 + 16. The GUID opens with the real format tag,
    // 3 for float, because the fmt tag itself only says "extensible".
    ext.u16(22).u16(32).u32(3).u16(3).zeros(14);  // cbSize, valid bits, mask, float GUID
    // Uncompressed frames are data bytes over blockAlign: 17640 / 4 = 4410, 600 / 3 = 200, 96 / 8
    // = 12. The streamed file declares far more than it holds, so the 300 bytes really there
    // count, giving 150. For the compressed one the fact chunk's 44100 is the answer, and its bits
    // are reported as 0.
    const WavCase cases[] = {
        {"mono 16-bit",
         riff({chunk("fmt ", fmtBody(1, 1, 22050, 16, 2)), chunk("data", Bytes(2000))}), 22050, 1,
         16, 1000},
        {"stereo 16-bit",
         riff({chunk("fmt ", fmtBody(1, 2, 44100, 16, 4)), chunk("data", Bytes(17640))}), 44100, 2,
         16, 4410},
        {"odd-sized chunk before the data",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 8, 1)), chunk("LIST", Bytes(3, 'x')),
               chunk("data", Bytes(801))}),
         8000, 1, 8, 801},
        {"data before fmt",
         riff({chunk("data", Bytes(600)), chunk("fmt ", fmtBody(1, 1, 11025, 24, 3))}), 11025, 1,
         24, 200},
        {"extensible float with fact",
         riff({chunk("fmt ", ext.b), chunk("fact", Builder{}.u32(12).b), chunk("data", Bytes(96))}),
         48000, 2, 32, 12},
        {"streamed, data size unset",
         riff({chunk("fmt ", fmtBody(1, 1, 22050, 16, 2)), chunk("data", Bytes(300), 0xFFFFFFFF)}),
         22050, 1, 16, 150},
        {"compressed, timed by fact",
         riff({chunk("fmt ", fmtBody(0x11, 1, 22050, 4, 512, 11100)),
               chunk("fact", Builder{}.u32(44100).b), chunk("data", Bytes(1024))}),
         22050, 1, 0, 44100},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Info> info = eng::soundfile::parseWav(c.file);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->rate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->bitsPerSample, c.bits);
        EXPECT_EQ(info->frames, c.frames);
        EXPECT_DOUBLE_EQ(info->seconds(), static_cast<double>(c.frames) / c.rate);
    }
}

TEST(SoundFile, RejectsWhatIsNotAWav) {
    Bytes good = riff({chunk("fmt ", fmtBody(1, 1, 22050, 16, 2)), chunk("data", Bytes(20))});
    Bytes bigEndian = good;
    // Only the tag changes. The sizes stay little-endian, so the tag alone has to be enough for a
    // refusal.
    std::copy_n("RIFX", 4, bigEndian.begin());
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"big-endian RIFX", bigEndian},
        {"no fmt", riff({chunk("data", Bytes(20))})},
        {"no data", riff({chunk("fmt ", fmtBody(1, 1, 22050, 16, 2))})},
        {"rate 0", riff({chunk("fmt ", fmtBody(1, 1, 0, 16, 2)), chunk("data", Bytes(20))})},
        {"fmt cut short", riff({chunk("fmt ", Bytes(10)), chunk("data", Bytes(20))})},
        {"header only", Bytes(good.begin(), good.begin() + 12)},
    };
    // The control: the unchanged file parses, so the refusals of the copies made from it come from
    // what was altered.
    ASSERT_TRUE(eng::soundfile::parseWav(good).has_value());
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(eng::soundfile::parseWav(bytes).has_value());
    }
}

// One Ogg page holding a single packet.
Bytes oggPage(uint32_t serial, uint64_t granule, const Bytes& packet) {
    Builder p;
    // Version, flags, page number and checksum are left at zero, so the reader must not depend on
    // a computed checksum or on counting pages.
    p.tag("OggS").u8(0).u8(0).u64(granule).u32(serial).u32(0).u32(0);
    // One segment whose length is a single byte. A packet must stay below 255 bytes: 255 would
    // mean that the packet continues, and a larger size would lose its high bits.
    p.u8(1).u8(static_cast<uint32_t>(packet.size()));
    return p.raw(packet).b;
}

TEST(SoundFile, TimesOggStreamsFromTheirLastPage) {
    Builder vorbisId;
    // Packet type 1, the name, version 0, two channels and the rate. The 14 zeros stand where the
    // bit rates, block sizes and framing bit go, filling the header to its 30 bytes.
    vorbisId.u8(1).raw({'v', 'o', 'r', 'b', 'i', 's'}).u32(0).u8(2).u32(44100).zeros(14);
    Builder opusHead;
    // Version 1, one channel, 312 samples of lead-in to skip, and 16000 as the rate of the source,
    // which must not be used for timing.
    opusHead.raw({'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'}).u8(1).u8(1).u16(312).u32(16000).zeros(3);
    // All ones is not a position: it marks a page on which no packet ends.
    const uint64_t kNoPacketEnds = ~uint64_t{0};

    // The length comes from the last real position in the first stream: 88200 / 44100 = 2 s.
    // Taking the final page blindly would give the other stream's 999999, about 22.7 s.
    Builder vorbis;
    vorbis.raw(oggPage(7, 0, vorbisId.b))
        .raw(oggPage(7, 44100, Bytes(40)))
        .raw(oggPage(7, 88200, Bytes(40)))
        .raw(oggPage(7, kNoPacketEnds, Bytes(40)))  // a packet that goes on past the end
        .raw(oggPage(9, 999999, Bytes(40)));        // another stream's page
    std::optional<Info> v = eng::soundfile::parseOgg(vorbis.b);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->rate, 44100);
    EXPECT_EQ(v->channels, 2);
    EXPECT_DOUBLE_EQ(v->seconds(), 2.0);

    Builder opus;
    // 48312 less the lead-in of 312 leaves 48000 samples, exactly one second at 48 kHz.
    opus.raw(oggPage(3, 0, opusHead.b)).raw(oggPage(3, 48000 + 312, Bytes(30)));
    std::optional<Info> o = eng::soundfile::parseOgg(opus.b);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->rate, 48000) << "Opus plays at 48 kHz whatever it was made from";
    EXPECT_DOUBLE_EQ(o->seconds(), 1.0) << "the encoder's lead-in is not part of the sound";

    // A well-formed page is not enough: its first packet must name a known codec.
    EXPECT_FALSE(eng::soundfile::parseOgg(oggPage(3, 0, Bytes(30, 'z'))).has_value());
    EXPECT_FALSE(eng::soundfile::parseOgg(riff({chunk("data", Bytes(8))})).has_value());
}

class SoundFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("buzz-soundfile-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path dir_;
};

TEST_F(SoundFileOnDisk, WrittenSamplesReadBack) {
    // 1.7 and -3 lie outside the range on purpose: they must come back as 1 and -1 rather than
    // wrap round to the other sign.
    const std::vector<float> s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.123f};
    std::string path = (dir_ / "round.wav").string();
    ASSERT_TRUE(eng::soundfile::writeWavMono16(path, 22050, s));
    auto info = eng::soundfile::readInfo(path);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->frames, s.size());
    EXPECT_EQ(info->rate, 22050);
    auto back = eng::soundfile::readWavMono(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->samples.size(), s.size());
    // The tolerance is one 16-bit step, which is all the rounding may cost.
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(back->samples[i], std::clamp(s[i], -1.0f, 1.0f), 1.0 / 32767) << i;
    // The writer does not create missing folders; it reports failure through its result.
    EXPECT_FALSE(eng::soundfile::writeWavMono16((dir_ / "no/such/dir.wav").string(), 22050, s));
}

TEST_F(SoundFileOnDisk, DecodesEveryPcmWidthToMono) {
    // Stereo files: the left and right samples are mixed to their mean.
    struct Case {
        const char* what;
        uint16_t format, bits;
        Bytes frames;  // two frames of left, right
        float first, second;
    };
    // Copies the bits, so that 0.25f is written as 0x3E800000. A plain conversion to an integer
    // would give 0.
    auto f32 = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    // Full scale is 1, and each expected value is the mean of left and right. 8-bit samples are
    // centred on 128: 0xC0 is (192 - 128) / 128 = 0.5, while 0x00 and 0x80 are -1 and 0, mean
    // -0.5. The wider ones are signed: 0x4000 / 32768 = 0.5. The first 32-bit frame has unequal
    // sides, 0.5 and 0.25, so taking one channel instead of mixing would miss 0.375.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, Builder{}.u8(0xC0).u8(0xC0).u8(0x00).u8(0x80).b, 0.5f, -0.5f},
        {"16-bit", 1, 16, Builder{}.u16(0x4000).u16(0x4000).u16(0x8000).u16(0x0000).b, 0.5f, -0.5f},
        {"24-bit", 1, 24,
         Builder{}
             .u8(0)
             .u8(0)
             .u8(0x40)
             .u8(0)
             .u8(0)
             .u8(0x40)
             .u8(0)
             .u8(0)
             .u8(0xC0)
             .u8(0)
             .u8(0)
             .u8(0xC0)
             .b,
         0.5f, -0.5f},
        {"32-bit", 1, 32,
         Builder{}.u32(0x40000000).u32(0x20000000).u32(0xC0000000).u32(0xC0000000).b, 0.375f,
         -0.5f},
        {"32-bit float", 3, 32,
         Builder{}.u32(f32(0.25f)).u32(f32(0.75f)).u32(f32(-1.0f)).u32(f32(0.0f)).b, 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes in one stereo frame: 24 bits give 2 * 24 / 8 = 6, so the 12 data bytes of that
        // case are two frames.
        uint16_t block = static_cast<uint16_t>(2 * c.bits / 8);
        std::string path = write(std::string(c.what) + ".wav",
                                 riff({chunk("fmt ", fmtBody(c.format, 2, 8000, c.bits, block)),
                                       chunk("data", c.frames)}));
        auto mono = eng::soundfile::readWavMono(path);
        ASSERT_TRUE(mono.has_value());
        ASSERT_EQ(mono->samples.size(), 2u);
        EXPECT_NEAR(mono->samples[0], c.first, 1e-6);
        EXPECT_NEAR(mono->samples[1], c.second, 1e-6);
    }
    // The header reader can time this kind of file from its fact chunk, but the sample reader has
    // to refuse it.
    std::string adpcm =
        write("adpcm.wav", riff({chunk("fmt ", fmtBody(0x11, 1, 22050, 4, 512)),
                                 chunk("fact", Builder{}.u32(1000).b), chunk("data", Bytes(512))}));
    EXPECT_FALSE(eng::soundfile::readWavMono(adpcm).has_value())
        << "compressed data is not samples";
    EXPECT_FALSE(eng::soundfile::readInfo((dir_ / "absent.wav").string()).has_value());
}

// What every shipped clip must be: the right length, audible, not clipped, centred, and either
// starting and ending in silence or, for loops, joining its end to its start without a step.
struct Shipped {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;
};

constexpr Shipped kShipped[] = {
    {"btn.wav", 0.02, 0.2, false},       {"win.wav", 0.8, 1.6, false},
    {"lose.wav", 0.8, 1.6, false},       {"line.wav", 0.5, 2.0, true},
    {"stick.wav", 0.05, 0.5, false},     {"main_bgm.wav", 4.0, 16.5, true},
    {"battle_bgm.wav", 4.0, 16.5, true},
};

std::string shippedPath(const char* file) {
    return std::string(BUZZ_DATA_DIR) + "/sounds/" + file;
}

TEST(ShippedSounds, EveryClipLoadsWithAPlausibleLength) {
    for (const Shipped& c : kShipped) {
        SCOPED_TRACE(c.file);
        auto clip = eng::AudioClip::load(shippedPath(c.file));
        // A file that cannot be read still gives a clip, of length 0, so this lower bound is what
        // catches a missing one.
        EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
        auto mono = eng::soundfile::readWavMono(shippedPath(c.file));
        ASSERT_TRUE(mono.has_value());
        EXPECT_TRUE(mono->rate == 22050 || mono->rate == 44100) << mono->rate;
        // The clip's own length must agree with a count of the decoded samples.
        EXPECT_NEAR(clip->lengthSeconds(), static_cast<double>(mono->samples.size()) / mono->rate,
                    1e-9);
        // Picks out both music tracks. At 22050 Hz in 16-bit mono, 16.5 s take about 728 kB,
        // inside the limit of 819200 bytes; at 44100 Hz that length would not fit.
        if (std::string(c.file).find("bgm") != std::string::npos) {
            EXPECT_EQ(mono->rate, 22050);
            EXPECT_LT(fs::file_size(shippedPath(c.file)), 800u * 1024u);
        }
    }
}

TEST(ShippedSounds, ClipsAreCleanAndLoopsSeamless) {
    for (const Shipped& c : kShipped) {
        SCOPED_TRACE(c.file);
        auto mono = eng::soundfile::readWavMono(shippedPath(c.file));
        ASSERT_TRUE(mono.has_value());
        const std::vector<float>& s = mono->samples;
        // Stops before the divisions by the size and before size() - 1, which would wrap round for
        // an empty clip.
        ASSERT_GT(s.size(), 100u);

        float peak = 0;
        // Sums are kept in double because a 16.5 s track adds up some 364000 samples, where float
        // would lose the small ones.
        double sum = 0, squares = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
            squares += static_cast<double>(v) * v;
        }
        EXPECT_LT(peak, 0.99f) << "clipped";
        EXPECT_GT(peak, 0.2f) << "too quiet to hear";
        // The root mean square, since a single spike could satisfy the peak check in an otherwise
        // silent clip.
        EXPECT_GT(std::sqrt(squares / s.size()), 0.02);
        EXPECT_LT(std::fabs(sum / s.size()), 0.01) << "off centre";

        // How far the wave moves from one sample to the next, anywhere inside the clip.
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::fabs(s[i] - s[i - 1]);
        std::sort(steps.begin(), steps.end());
        // The 99th percentile: 99 of 100 steps are no larger. The maximum would let one abrupt
        // jump inside the clip excuse the same jump at the loop point. Multiplying before dividing
        // keeps the integer index exact enough.
        float typicalBig = steps[steps.size() * 99 / 100];
        if (c.loops) {
            // The step taken on each repeat, from the last sample back to the first.
            float wrap = std::fabs(s.front() - s.back());
            EXPECT_LE(wrap, typicalBig) << "the loop point jumps";
            // A constant offset between the two ends would be heard as a thump on every repeat.
            const size_t edge = static_cast<size_t>(mono->rate / 100);
            // Means over the first and last 10 ms, 220 samples at 22050 Hz. The 0.0 makes
            // accumulate add in double; an integer 0 would truncate every partial sum.
            double head = std::accumulate(s.begin(), s.begin() + edge, 0.0) / edge;
            double tail = std::accumulate(s.end() - edge, s.end(), 0.0) / edge;
            EXPECT_LT(std::fabs(head - tail), 0.1);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.02f) << "starts with a click";
            EXPECT_LT(std::fabs(s.back()), 0.02f) << "ends with a click";
        }
    }
}

}  // namespace
