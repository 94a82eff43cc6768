/*
 * Builds WAVE files byte by byte in memory, writes them to disk and has the lame command turn them
 * into MP3s. wavBytes() joins a format chunk and a data chunk in the order the layout asks for and
 * puts the RIFF header in front last, because it needs the finished size. The layout can also
 * describe odd or damaged files, so sizes and codes are written as given and not checked.
 */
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

// Low half first, and put16 writes its low byte first, which gives the little-endian order of
// RIFF: 40 becomes 28 00 00 00 in hex.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string formatChunk(const WavLayout& layout) {
    std::string chunk = "fmt ";
    const bool extensible = layout.formatCode == 0xFFFE;
    // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22 bytes
    // it announces, made of 2 for valid bits, 4 for the mask and 16 for the subformat.
    put32(chunk, extensible ? 40 : 16);
    const uint32_t blockAlign = static_cast<uint32_t>(layout.channels * layout.bitsPerSample / 8);
    put16(chunk, layout.formatCode);
    put16(chunk, static_cast<uint32_t>(layout.channels));
    put32(chunk, static_cast<uint32_t>(layout.sampleRate));
    put32(chunk, static_cast<uint32_t>(layout.sampleRate) * blockAlign);
    put16(chunk, blockAlign);
    put16(chunk, static_cast<uint32_t>(layout.bitsPerSample));
    if (extensible) {
        put16(chunk, 22);
        put16(chunk, static_cast<uint32_t>(layout.bitsPerSample));
        put32(chunk, 0);  // channel mask
        // The length is given because the literal contains zero bytes, and the first of them would
        // otherwise end the string.
        chunk += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);  // PCM
    }
    return chunk;
}

std::string dataChunk(const WavLayout& layout) {
    const int64_t frameBytes = layout.channels * layout.bitsPerSample / 8;
    const int64_t bytes = layout.frames * frameBytes;
    std::string chunk = "data";
    // Only the size field follows the claimed value. The samples written below stay the same, so a
    // header can promise more or less than the file holds.
    put32(chunk, static_cast<uint32_t>(layout.claimedDataBytes >= 0 ? layout.claimedDataBytes : bytes));
    if (layout.formatCode == 1 && layout.bitsPerSample == 16) {
        for (int64_t i = 0; i < layout.frames; ++i) {
            const double s = std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / layout.sampleRate);
            const auto sample = static_cast<int16_t>(s * 12000.0);
            for (int c = 0; c < layout.channels; ++c) put16(chunk, static_cast<uint16_t>(sample));
        }
    } else {
        chunk.append(static_cast<size_t>(bytes), '\0');
    }
    // RIFF chunks start on even offsets. The pad byte is left out of the chunk's own size.
    if (bytes % 2 != 0) chunk.push_back('\0');
    return chunk;
}

}  // namespace

std::string wavBytes(const WavLayout& layout) {
    std::string body = "WAVE";
    const std::string format = formatChunk(layout);
    if (!layout.formatAfterData) body += format;
    if (layout.oddChunkBeforeData)
        body += std::string(
            "LIST\x03\x00\x00\x00"
            "abc\0",
            12);
    body += dataChunk(layout);
    if (layout.formatAfterData) body += format;
    std::string file = "RIFF";
    // The RIFF size counts everything after this field, including the "WAVE" mark that body begins
    // with.
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool lameAvailable() {
    return std::system("command -v lame >/dev/null 2>&1") == 0;
}

bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, const std::string& options) {
    // The options stay outside the quotes so that the shell splits them into separate arguments.
    const std::string command = "lame --quiet " + options + " '" + wavPath + "' '" + mp3Path + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace audio_test
