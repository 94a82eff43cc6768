/*
 * Checks how MP3 data is measured, from single four-byte headers up to whole files. Header tests
 * feed parseMpegFrameHeader() hand-written bytes, and scan tests build streams from 417-byte
 * frames, tags and info frames to compare scanMpegAudio() with a length worked out from the frame
 * count. The last group encodes generated tones with lame and goes through probeAudioFile(), and
 * is skipped where lame cannot be run.
 */
#include "services/engine/audio/mpeg_audio_scanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio_test_files.h"
#include "services/engine/audio/audio_file_probe.h"
#include "support/case_name.h"
#include "support/test_paths.h"

namespace {

using engine::MpegVersion;
using Bytes = std::vector<uint8_t>;

struct HeaderCase {
    const char* name;
    Bytes header;
    MpegVersion version;
    int sampleRate;
    int bitrateKbps;
    int samplesPerFrame;
    // The whole frame including its header, which is the distance a scanner moves to reach the
    // next one.
    int frameBytes;
    int channels;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class MpegHeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(MpegHeaderTable, ReadsLayerThreeHeaders) {
    const HeaderCase& c = GetParam();
    auto h = engine::parseMpegFrameHeader(c.header.data(), c.header.size());
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->version, c.version);
    EXPECT_EQ(h->sampleRate, c.sampleRate);
    EXPECT_EQ(h->bitrateKbps, c.bitrateKbps);
    EXPECT_EQ(h->samplesPerFrame, c.samplesPerFrame);
    EXPECT_EQ(h->frameBytes, c.frameBytes);
    EXPECT_EQ(h->channels, c.channels);
}

// Frame bytes are samplesPerFrame / 8 * bit rate / sample rate, rounded down, plus one when the
// padding bit is set. For 128 kb/s at 44100 Hz that is 144 * 128000 / 44100 = 417.96, so 417, or
// 418 padded. With 576 samples the factor is 72: 72 * 64000 / 22050 gives 208.
INSTANTIATE_TEST_SUITE_P(
    Headers, MpegHeaderTable,
    testing::Values(
        HeaderCase{"mpeg1_128k_44k", {0xFF, 0xFB, 0x90, 0x64}, MpegVersion::Mpeg1, 44100, 128, 1152, 417, 2},
        HeaderCase{"mpeg1_padded", {0xFF, 0xFB, 0x92, 0x64}, MpegVersion::Mpeg1, 44100, 128, 1152, 418, 2},
        HeaderCase{"mpeg1_320k_48k", {0xFF, 0xFB, 0xE4, 0x44}, MpegVersion::Mpeg1, 48000, 320, 1152, 960, 2},
        HeaderCase{"mpeg1_32k_mono", {0xFF, 0xFA, 0x18, 0xC4}, MpegVersion::Mpeg1, 32000, 32, 1152, 144, 1},
        HeaderCase{"mpeg2_64k_22k", {0xFF, 0xF3, 0x80, 0x44}, MpegVersion::Mpeg2, 22050, 64, 576, 208, 2},
        HeaderCase{"mpeg2_160k_24k", {0xFF, 0xF3, 0xE4, 0xC4}, MpegVersion::Mpeg2, 24000, 160, 576, 480, 1},
        HeaderCase{"mpeg25_32k_8k", {0xFF, 0xE3, 0x48, 0xC4}, MpegVersion::Mpeg25, 8000, 32, 576, 288, 1},
        HeaderCase{"mpeg25_8k_11k", {0xFF, 0xE3, 0x10, 0x44}, MpegVersion::Mpeg25, 11025, 8, 576, 52, 2}),
    velmora_test::caseName<HeaderCase>);

// Each case but the last spoils one field of the valid header FF FB 90 64, so a refusal can be
// traced to that field. The last one is the same header with a byte missing.
TEST(MpegHeader, RejectsWhatCannotBeMeasured) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"no sync", {0xFF, 0x7B, 0x90, 0x64}},
        {"reserved version", {0xFF, 0xEB, 0x90, 0x64}},
        {"layer II", {0xFF, 0xFD, 0x90, 0x64}},
        {"layer I", {0xFF, 0xFF, 0x90, 0x64}},
        {"free format", {0xFF, 0xFB, 0x00, 0x64}},
        {"forbidden bit rate", {0xFF, 0xFB, 0xF0, 0x64}},
        {"reserved sample rate", {0xFF, 0xFB, 0x9C, 0x64}},
        {"too short", {0xFF, 0xFB, 0x90}},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(engine::parseMpegFrameHeader(bytes.data(), bytes.size()).has_value()) << name;
    }
}

// Frames of the 417-byte MPEG-1 128 kb/s 44.1 kHz kind, with an empty body.
Bytes frames(int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        const Bytes frame = {0xFF, 0xFB, 0x90, 0x64};
        out.insert(out.end(), frame.begin(), frame.end());
        // Adds 413 zero bytes after the 4 header bytes, which makes the 417 that the header
        // implies. Any other length would put the next sync where the scanner does not expect it.
        out.resize(out.size() + 413, 0);
    }
    return out;
}

// The first argument is taken by value and extended, so the caller's bytes stay as they were.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Each frame holds 1152 samples per channel, so 100 frames last 115200 / 44100, about 2.612 s.
double framesDuration(int count) {
    return count * 1152.0 / 44100.0;
}

TEST(MpegScan, CountsFramesWithoutAnInfoHeader) {
    struct Case {
        const char* name;
        Bytes data;
        double duration;
    };
    // An ID3v2 tag whose body holds a fake frame sync, 50 bytes of body (syncsafe size 0x32).
    Bytes id3 = concat(text("ID3"), {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32});
    // 4 bytes of fake header and 46 of filler make the 50 the tag announces. The scanner has to
    // jump over the body by its size, or it would take the fake sync for audio.
    id3 = concat(id3, concat({0xFF, 0xFB, 0x90, 0x64}, Bytes(46, 0x11)));
    // An ID3v1 tag is always 128 bytes: the 3 letters and 125 more.
    const Bytes id3v1 = concat(text("TAG"), Bytes(125, 0x20));
    Bytes cutOff = frames(11);
    // The eleventh frame keeps 317 of its 417 bytes, so it is incomplete and only ten are expected
    // to count.
    cutOff.resize(cutOff.size() - 100);
    const std::vector<Case> cases = {
        {"bare frames", frames(100), framesDuration(100)},
        {"one frame", frames(1), framesDuration(1)},
        {"behind an ID3v2 tag", concat(id3, frames(40)), framesDuration(40)},
        {"two ID3v2 tags", concat(id3, concat(id3, frames(40))), framesDuration(40)},
        {"ID3v1 tag at the end", concat(frames(40), id3v1), framesDuration(40)},
        {"junk before the first frame", concat(Bytes{0x00, 0xFF, 0xFB, 0x13, 0x37}, frames(10)),
         framesDuration(10)},
        {"cut-off last frame", cutOff, framesDuration(10)},
    };
    for (const auto& c : cases) {
        auto info = engine::scanMpegAudio(c.data.data(), c.data.size());
        ASSERT_TRUE(info.has_value()) << c.name;
        EXPECT_NEAR(info->duration, c.duration, 1e-9) << c.name;
        EXPECT_EQ(info->sampleRate, 44100) << c.name;
        EXPECT_EQ(info->channels, 2) << c.name;
    }
}

// The last two cases are the close ones: a tag that is well formed but has no frame behind it, and
// a valid header followed by only 2 of the 413 bytes its frame needs.
TEST(MpegScan, FindsNoAudioInOtherData) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", text("this is not an mp3 file, only text pretending to be one")},
        {"ID3v2 tag and nothing else",
         concat(text("ID3"), {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00})},
        {"lone sync word", {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00}},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(engine::scanMpegAudio(bytes.data(), bytes.size()).has_value()) << name;
    }
}

// An info frame of the 417-byte kind: "Info" with a frame count, and optionally a LAME extension.
Bytes infoFrame(uint32_t count, uint32_t delay, uint32_t padding, bool lame) {
    Bytes frame = {0xFF, 0xFB, 0x90, 0x64};
    frame.resize(417, 0);
    const Bytes tag = text("Info");
    // In an MPEG-1 stereo frame the info tag follows the 4-byte header and 32 bytes of side
    // information, hence offset 36.
    std::copy(tag.begin(), tag.end(), frame.begin() + 36);
    frame[36 + 7] = 0x0F;  // frames, bytes, seek table and quality present
    // The count is stored high byte first, the opposite of the WAVE fields.
    frame[36 + 8] = static_cast<uint8_t>(count >> 24);
    frame[36 + 9] = static_cast<uint8_t>(count >> 16);
    frame[36 + 10] = static_cast<uint8_t>(count >> 8);
    frame[36 + 11] = static_cast<uint8_t>(count);
    if (lame) {
        // The extension follows the full tag: 4 bytes each for the name, flags, frame count and
        // byte count, 100 for the seek table and 4 for the quality make 120. All four optional
        // fields must be flagged for this offset to hold.
        const size_t ext = 36 + 120;
        const Bytes name = text("LAME3.100");
        std::copy(name.begin(), name.end(), frame.begin() + static_cast<long>(ext));
        // Delay and padding are 12 bits each, packed into three bytes. 576 is 0x240 and 1260 is
        // 0x4EC, which gives 24 04 EC.
        frame[ext + 21] = static_cast<uint8_t>(delay >> 4);
        frame[ext + 22] = static_cast<uint8_t>(((delay & 0xF) << 4) | (padding >> 8));
        frame[ext + 23] = static_cast<uint8_t>(padding);
    }
    return frame;
}

TEST(MpegScan, TakesTheCountAndTrimFromTheInfoHeader) {
    // The count wins over the frames present (a VBR file's frames need not be walked).
    const Bytes lame = concat(infoFrame(200, 576, 1260, true), frames(5));
    auto trimmed = engine::scanMpegAudio(lame.data(), lame.size());
    ASSERT_TRUE(trimmed.has_value());
    // 200 frames hold 230400 samples. Taking off 576 and 1260 leaves 228564, about 5.183 s, while
    // the five frames really present would give only 0.13 s.
    EXPECT_NEAR(trimmed->duration, (200 * 1152.0 - 576 - 1260) / 44100.0, 1e-9);

    // Without the LAME extension there is nothing to trim, so all 230400 samples count.
    const Bytes plain = concat(infoFrame(200, 0, 0, false), frames(5));
    auto untrimmed = engine::scanMpegAudio(plain.data(), plain.size());
    ASSERT_TRUE(untrimmed.has_value());
    EXPECT_NEAR(untrimmed->duration, framesDuration(200), 1e-9);

    // Without a count the info frame itself is not audio.
    const Bytes noCount = concat(infoFrame(0, 0, 0, false), frames(7));
    auto counted = engine::scanMpegAudio(noCount.data(), noCount.size());
    ASSERT_TRUE(counted.has_value());
    EXPECT_NEAR(counted->duration, framesDuration(7), 1e-9);
}

// Real files from the lame encoder: the reported length is the source's within one frame.
struct EncodedCase {
    const char* name;
    int sampleRate;
    int channels;
    double seconds;
    // Put into the lame command line as it stands, so one string can carry several options.
    const char* options;
};

void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << c.name;
}

class LameFiles : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, but TearDown() is still called, with
        // dir_ empty.
        if (!audio_test::lameAvailable()) GTEST_SKIP() << "lame is not on PATH";
        dir_ = velmora_test::makeTempDir();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { velmora_test::removeTempDir(dir_); }
    std::string dir_;
};

// Takes its parameter through WithParamInterface because LameFiles already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class EncodedMp3Table : public LameFiles, public testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedMp3Table, DurationMatchesTheSource) {
    const EncodedCase& c = GetParam();
    audio_test::WavLayout layout;
    layout.sampleRate = c.sampleRate;
    layout.channels = c.channels;
    layout.frames = static_cast<int64_t>(c.seconds * c.sampleRate);
    const std::string wav = dir_ + "/source.wav";
    const std::string mp3 = dir_ + "/encoded.mp3";
    audio_test::writeFile(wav, audio_test::wavBytes(layout));
    ASSERT_TRUE(audio_test::encodeMp3(wav, mp3, c.options));

    engine::AudioFileInfo info;
    std::string error;
    ASSERT_TRUE(engine::probeAudioFile(mp3, info, error)) << error;
    // MPEG-1 rates start at 32000 Hz and use 1152 samples per frame, the lower rates 576. The rate
    // is read from the encoded file, as the tolerance must fit its frames: about 0.026 s at 44100
    // Hz and 0.072 s at 8000 Hz.
    const double frame = (info.sampleRate >= 32000 ? 1152.0 : 576.0) / info.sampleRate;
    EXPECT_NEAR(info.duration, c.seconds, frame);
    EXPECT_EQ(info.channels, c.channels);
}

INSTANTIATE_TEST_SUITE_P(Lame, EncodedMp3Table,
                         testing::Values(EncodedCase{"cbr128", 44100, 2, 5.0, "-b 128"},
                                         EncodedCase{"cbr320_short", 44100, 2, 0.5, "-b 320"},
                                         EncodedCase{"cbr96_mono_long", 44100, 1, 40.0, "-b 96 -m m"},
                                         EncodedCase{"vbr_v2", 44100, 2, 7.25, "-V 2"},
                                         EncodedCase{"vbr_v7_48k", 48000, 1, 3.0, "-V 7 -m m"},
                                         EncodedCase{"abr_with_id3v2", 44100, 2, 6.0,
                                                     "--abr 96 --id3v2-only --tt Title --ta Artist"},
                                         EncodedCase{"mpeg2_22k", 22050, 2, 4.0, "-b 64"},
                                         EncodedCase{"mpeg25_8k_vbr", 8000, 1, 3.5, "-V 4 -m m"}),
                         velmora_test::caseName<EncodedCase>);

// Without an info header nothing tells the encoder's delay and padding apart from the sound, so the
// length is every frame's: at least the source, at most two frames more.
TEST_F(LameFiles, UntaggedFileCountsEveryFrame) {
    audio_test::WavLayout layout;
    layout.frames = 3 * 44100;
    const std::string wav = dir_ + "/source.wav";
    const std::string mp3 = dir_ + "/untagged.mp3";
    audio_test::writeFile(wav, audio_test::wavBytes(layout));
    // The -t option keeps lame from writing its info frame, so the length can only come from
    // counting frames. The ID3v1 tag at the end must not add to it.
    ASSERT_TRUE(audio_test::encodeMp3(wav, mp3, "-t -b 128 --id3v1-only --tt Title"));

    engine::AudioFileInfo info;
    std::string error;
    ASSERT_TRUE(engine::probeAudioFile(mp3, info, error)) << error;
    EXPECT_GE(info.duration, 3.0);
    // Two frames are about 0.052 s, so up to 3.052 s is accepted.
    EXPECT_LE(info.duration, 3.0 + 2 * 1152.0 / 44100.0);
}

}  // namespace
