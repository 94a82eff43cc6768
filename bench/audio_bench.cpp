// Costs of the audio engine's per-frame work, of measuring a long MP3 without an info header, and of
// measuring the content pack's longest track from its file (what the first play of a track costs).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "services/engine/audio/audio_engine.h"
#include "services/engine/audio/audio_file_probe.h"
#include "services/engine/audio/mpeg_audio_scanner.h"

namespace {

// About 330 s of MPEG-1 128 kb/s frames with empty bodies: the final-stage track's length, walked frame
// by frame as for a file that carries no Xing/Info count.
std::vector<uint8_t> longUntaggedStream() {
    const int frames = static_cast<int>(330.0 * 44100 / 1152);
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(frames) * 418);
    for (int i = 0; i < frames; ++i) {
        const bool padded = i % 3 != 0;
        data.insert(data.end(), {0xFF, 0xFB, static_cast<uint8_t>(padded ? 0x92 : 0x90), 0x64});
        data.resize(data.size() + (padded ? 414 : 413), 0);
    }
    return data;
}

void BM_ScanUntaggedMp3(benchmark::State& state) {
    const std::vector<uint8_t> data = longUntaggedStream();
    for (auto _ : state) benchmark::DoNotOptimize(engine::scanMpegAudio(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ScanUntaggedMp3)->Unit(benchmark::kMillisecond);

void BM_ProbeShippedTrack(benchmark::State& state) {
    const std::string path = std::string(VELMORA_ASSETS_DIR) + "/sound/bgm/FinalStageMusic.mp3";
    engine::AudioFileInfo info;
    std::string error;
    for (auto _ : state) {
        if (!engine::probeAudioFile(path, info, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["seconds_of_audio"] = info.duration;
}
BENCHMARK(BM_ProbeShippedTrack)->Unit(benchmark::kMillisecond);

// One frame's update with a battle's load of sounds: two music tracks and a full "sfx" profile.
void BM_UpdateWithTwelveSounds(benchmark::State& state) {
    const std::string path = "/tmp/velmora_audio_bench.wav";
    {
        std::ofstream out(path, std::ios::binary);
        const uint32_t rate = 8000, bytes = 8000 * 2 * 3600;  // an hour, so nothing ends during the run
        auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        put32(36 + bytes);
        out << "WAVEfmt ";
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        out << "data";
        put32(bytes);
        out.seekp(44 + bytes - 1);
        out.put('\0');
    }
    engine::AudioEngine::destroyInstance();
    auto& audio = engine::AudioEngine::getInstance();
    const engine::AudioProfile bgm{"bgm", 2, 0.0};
    const engine::AudioProfile sfx{"sfx", 10, 0.0};
    for (int i = 0; i < 2; ++i) audio.play2d(path, true, 1.0f, &bgm);
    for (int i = 0; i < 10; ++i) audio.play2d(path, false, 1.0f, &sfx);
    for (auto _ : state) audio.update(1.0f / 600000.0f);
    engine::AudioEngine::destroyInstance();
    std::remove(path.c_str());
}
BENCHMARK(BM_UpdateWithTwelveSounds);

}  // namespace
