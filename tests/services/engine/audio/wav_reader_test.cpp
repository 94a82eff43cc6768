/*
 * Builds small WAV files in memory and checks what engine::readWavInfo reports for them. A
 * WavLayout is turned into bytes by audio_test::wavBytes, wrapped in a string stream by read and
 * then parsed, giving either a filled AudioFileInfo or an empty optional. One test walks layouts
 * whose duration is known; the other walks byte strings that must give no result.
 */
#include "services/engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio_test_files.h"

namespace {

using audio_test::WavLayout;

std::optional<engine::AudioFileInfo> read(const std::string& bytes) {
    std::istringstream in(bytes);
    return engine::readWavInfo(in);
}

WavLayout layout(int rate, int channels, int bits, int64_t frames) {
    WavLayout s;
    s.sampleRate = rate;
    s.channels = channels;
    s.bitsPerSample = bits;
    s.frames = frames;
    return s;
}

TEST(WavReader, MeasuresTheDataChunk) {
    struct Case {
        const char* name;
        WavLayout layout;
        double duration;
    };
    // Duration is frames divided by sample rate, whatever the channel count or sample width: 66150
    // / 44100 = 1.5 s. Zero frames is a valid file of length 0, not a refusal.
    std::vector<Case> cases = {
        {"16-bit stereo", layout(44100, 2, 16, 66150), 1.5},
        {"8-bit mono", layout(22050, 1, 8, 5513), 5513.0 / 22050},
        {"24-bit stereo", layout(48000, 2, 24, 96000), 2.0},
        {"empty data", layout(8000, 1, 16, 0), 0.0},
    };
    WavLayout floating = layout(32000, 2, 32, 16000);
    floating.formatCode = 3;
    cases.push_back({"float", floating, 0.5});
    WavLayout extensible = layout(44100, 2, 16, 4410);
    extensible.formatCode = 0xFFFE;
    cases.push_back({"extensible", extensible, 0.1});
    WavLayout padded = layout(8000, 1, 8, 801);
    padded.oddChunkBeforeData = true;
    cases.push_back({"odd chunk before data", padded, 801.0 / 8000});
    WavLayout late = layout(8000, 1, 16, 4000);
    late.formatAfterData = true;
    cases.push_back({"format after data", late, 0.5});
    WavLayout cut = layout(8000, 1, 16, 2000);
    cut.claimedDataBytes = 16000;  // header claims 1 s, the file holds 0.25 s
    cases.push_back({"data cut short", cut, 0.25});
    WavLayout streamed = layout(8000, 1, 16, 800);
    // This is the largest size a 32-bit field can hold, so the duration has to come from the bytes
    // present: 800 / 8000 = 0.1 s.
    streamed.claimedDataBytes = 0xFFFFFFFF;
    cases.push_back({"placeholder data size", streamed, 0.1});

    for (const auto& c : cases) {
        auto info = read(audio_test::wavBytes(c.layout));
        // Stops at the first layout refused, because the checks below dereference info.
        ASSERT_TRUE(info.has_value()) << c.name;
        EXPECT_NEAR(info->duration, c.duration, 1e-9) << c.name;
        EXPECT_EQ(info->sampleRate, c.layout.sampleRate) << c.name;
        EXPECT_EQ(info->channels, c.layout.channels) << c.name;
    }
}

TEST(WavReader, RefusesWhatItCannotMeasure) {
    const std::string good = audio_test::wavBytes(layout(8000, 1, 16, 800));
    WavLayout adpcm = layout(8000, 1, 4, 800);
    adpcm.formatCode = 2;
    WavLayout noChannels = layout(8000, 0, 16, 800);
    std::string noData = good.substr(0, 12 + 24);  // RIFF header and the format chunk only
    // Cutting 24 bytes after the 12-byte RIFF header removes the format chunk: 8 bytes of chunk
    // header and 16 of body.
    std::string noFormat = good.substr(0, 12) + good.substr(12 + 24);
    std::string shortFormat = good;
    // Offset 16 is the low byte of the little-endian chunk size, after the RIFF header and the
    // 4-byte chunk id.
    shortFormat[16] = 10;  // "fmt " chunk claims 10 bytes
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"RIFF but not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"header only", good.substr(0, 12)},
        {"no data chunk", noData},
        {"no format chunk", noFormat},
        {"format chunk too short", shortFormat},
        {"compressed format", audio_test::wavBytes(adpcm)},
        {"zero channels", audio_test::wavBytes(noChannels)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(read(bytes).has_value()) << name;
}

}  // namespace
