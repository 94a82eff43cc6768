#include "audio_test_files.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace audio_test {
namespace {

void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string formatChunk(const WavSpec& spec) {
    std::string chunk = "fmt ";
    const bool extensible = spec.formatCode == 0xFFFE;
    put32(chunk, extensible ? 40 : 16);
    const uint32_t blockAlign = static_cast<uint32_t>(spec.channels * spec.bitsPerSample / 8);
    put16(chunk, spec.formatCode);
    put16(chunk, static_cast<uint32_t>(spec.channels));
    put32(chunk, static_cast<uint32_t>(spec.sampleRate));
    put32(chunk, static_cast<uint32_t>(spec.sampleRate) * blockAlign);
    put16(chunk, blockAlign);
    put16(chunk, static_cast<uint32_t>(spec.bitsPerSample));
    if (extensible) {
        put16(chunk, 22);
        put16(chunk, static_cast<uint32_t>(spec.bitsPerSample));
        put32(chunk, 0);  // channel mask
        chunk += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);  // PCM
    }
    return chunk;
}

std::string dataChunk(const WavSpec& spec) {
    const int64_t frameBytes = spec.channels * spec.bitsPerSample / 8;
    const int64_t bytes = spec.frames * frameBytes;
    std::string chunk = "data";
    put32(chunk, static_cast<uint32_t>(spec.claimedDataBytes >= 0 ? spec.claimedDataBytes : bytes));
    if (spec.formatCode == 1 && spec.bitsPerSample == 16) {
        for (int64_t i = 0; i < spec.frames; ++i) {
            const double s = std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / spec.sampleRate);
            const auto sample = static_cast<int16_t>(s * 12000.0);
            for (int c = 0; c < spec.channels; ++c) put16(chunk, static_cast<uint16_t>(sample));
        }
    } else {
        chunk.append(static_cast<size_t>(bytes), '\0');
    }
    if (bytes % 2 != 0) chunk.push_back('\0');
    return chunk;
}

}  // namespace

std::string wavBytes(const WavSpec& spec) {
    std::string body = "WAVE";
    const std::string format = formatChunk(spec);
    if (!spec.formatAfterData) body += format;
    if (spec.oddChunkBeforeData)
        body += std::string(
            "LIST\x03\x00\x00\x00"
            "abc\0",
            12);
    body += dataChunk(spec);
    if (spec.formatAfterData) body += format;
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool lameAvailable() {
    return std::system("command -v lame >/dev/null 2>&1") == 0;
}

bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, const std::string& options) {
    const std::string command = "lame --quiet " + options + " '" + wavPath + "' '" + mp3Path + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace audio_test
