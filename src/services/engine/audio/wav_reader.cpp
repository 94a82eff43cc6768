/*
 * Works out a WAVE file's duration by walking its chunks from offset 12 until both the format and
 * the size of the sample data are known. The walk uses absolute positions, so it does not matter
 * how much of a chunk was read. A missing or unusable format, or no data chunk, gives an empty
 * result.
 */
#include "services/engine/audio/wav_reader.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// This ceiling also keeps the later conversion of the rate from unsigned to int within range.
constexpr uint32_t kMaxSampleRate = 1000000;

uint32_t readLittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t readLittleEndian16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct WavFormat {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

std::optional<WavFormat> parseFormat(const unsigned char* body, uint32_t size) {
    // The fields read below end at byte 14, inside the 16 bytes required here.
    if (size < 16) return std::nullopt;
    const uint16_t code = readLittleEndian16(body);
    if (code != kFormatPcm && code != kFormatFloat && code != kFormatExtensible) return std::nullopt;
    WavFormat format;
    format.channels = readLittleEndian16(body + 2);
    format.sampleRate = readLittleEndian32(body + 4);
    format.blockAlign = readLittleEndian16(body + 12);
    // Zero block size or rate would make the duration a division by zero.
    if (format.channels == 0 || format.sampleRate == 0 || format.sampleRate > kMaxSampleRate ||
        format.blockAlign == 0) {
        return std::nullopt;
    }
    return format;
}

}  // namespace

bool looksLikeWav(const unsigned char* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

std::optional<AudioFileInfo> readWavInfo(std::istream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || !looksLikeWav(riff, sizeof riff)) {
        return std::nullopt;
    }

    std::optional<WavFormat> format;
    std::optional<uint64_t> dataBytes;
    std::streamoff pos = 12;
    // Each pass moves at least 8 bytes on, so the loop ends even when chunks claim a size of zero.
    while ((!format || !dataBytes) && pos + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
        const uint32_t size = readLittleEndian32(chunk + 4);
        const std::streamoff body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // Reads at most 40 bytes of the chunk; the step to the next chunk still uses its full
            // size.
            const uint32_t wanted = size < sizeof fmt ? size : sizeof fmt;
            if (!in.read(reinterpret_cast<char*>(fmt), wanted)) break;
            format = parseFormat(fmt, wanted);
            if (!format) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The loop condition guarantees that the body starts at or before the end of the file,
            // so this difference cannot be negative.
            const uint64_t present = static_cast<uint64_t>(fileSize - body);
            dataBytes = size < present ? size : present;
        }
        // Chunks start on even offsets: a 5-byte chunk at 12 has its body at 20, and the next
        // chunk starts at 26.
        pos = body + static_cast<std::streamoff>(size) + (size & 1);
    }
    if (!format || !dataBytes) return std::nullopt;

    AudioFileInfo info;
    info.sampleRate = static_cast<int>(format->sampleRate);
    info.channels = format->channels;
    // The integer division drops an incomplete last block: 10 bytes in blocks of 4 count as 2
    // sample frames.
    info.duration = static_cast<double>(*dataBytes / format->blockAlign) / format->sampleRate;
    return info;
}

}  // namespace engine
