/*
 * Tells the kind of a sound file from its first 12 bytes, then passes the content to the matching
 * parser. The WAVE check comes first, and a file that passes a check but fails its parser is
 * reported as an error, not tried as the other kind.
 */
#include "services/engine/audio/audio_file_probe.h"

#include <fstream>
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
    // A file shorter than 12 bytes leaves the stream in a failed state; without this reset the
    // later seeks and reads would fail too.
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
        // One read of the whole file: a byte at a time through a stream iterator costs more than the
        // scan, and a battle starts a few long tracks.
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        in.seekg(0, std::ios::beg);
        std::vector<unsigned char> bytes(length > 0 ? static_cast<size_t>(length) : 0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Drops the zero filler after a short read, so the scanner sees only bytes that came from
        // the file.
        bytes.resize(static_cast<size_t>(in.gcount()));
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
