#include "services/engine/audio/audio_file_probe.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "services/engine/audio/mpeg_audio_scanner.h"
#include "services/engine/audio/wav_reader.h"

namespace engine {

bool probeAudioFile(const std::string& path, AudioFileInfo& info, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file is missing or unreadable";
        return false;
    }
    unsigned char head[12] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const size_t headSize = static_cast<size_t>(in.gcount());
    in.clear();

    if (looksLikeWav(head, headSize)) {
        auto wav = readWavInfo(in);
        if (!wav) {
            error = "a WAVE file without a PCM format and data chunk";
            return false;
        }
        info = *wav;
        return true;
    }
    if (looksLikeMpegAudio(head, headSize)) {
        in.seekg(0, std::ios::beg);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        auto mp3 = scanMpegAudio(bytes.data(), bytes.size());
        if (!mp3) {
            error = "an MP3 file without MPEG Layer III audio frames";
            return false;
        }
        info = *mp3;
        return true;
    }
    error = "neither a WAVE nor an MP3 file";
    return false;
}

}  // namespace engine
