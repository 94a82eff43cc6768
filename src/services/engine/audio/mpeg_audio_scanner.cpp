#include "services/engine/audio/mpeg_audio_scanner.h"

#include <cstring>

namespace engine {
namespace {

constexpr int kBitratesMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
constexpr int kBitratesMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
constexpr int kSampleRatesMpeg1[3] = {44100, 48000, 32000};

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool sameStream(const MpegFrameHeader& a, const MpegFrameHeader& b) {
    return a.version == b.version && a.sampleRate == b.sampleRate;
}

// Offset of the first byte after any ID3v2 tags (there may be several in a row).
size_t skipId3v2Tags(const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (pos + 10 <= size && std::memcmp(data + pos, "ID3", 3) == 0) {
        const uint8_t* h = data + pos;
        if (h[3] == 0xFF || h[4] == 0xFF || ((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0) break;
        const size_t body = (size_t{h[6]} << 21) | (size_t{h[7]} << 14) | (size_t{h[8]} << 7) | size_t{h[9]};
        const size_t footer = (h[5] & 0x10) != 0 ? 10 : 0;
        pos += 10 + body + footer;
    }
    return pos < size ? pos : size;
}

// A frame header at `pos` that is confirmed by the header right after it, or that ends the data.
std::optional<MpegFrameHeader> confirmedFrameAt(const uint8_t* data, size_t size, size_t pos) {
    auto header = parseMpegFrameHeader(data + pos, size - pos);
    if (!header) return std::nullopt;
    const size_t next = pos + static_cast<size_t>(header->frameBytes);
    if (next > size) return std::nullopt;
    if (next + 4 > size) return header;
    auto following = parseMpegFrameHeader(data + next, size - next);
    if (following && sameStream(*header, *following)) return header;
    return std::nullopt;
}

struct InfoHeader {
    bool present = false;      // the frame is an info frame, not audio
    uint32_t frames = 0;       // audio frames after the info frame; 0 when not given
    uint32_t trimSamples = 0;  // encoder delay plus end padding, from a LAME extension
};

// Offset of the Xing/Info tag inside a Layer III frame: right after the side information.
size_t xingOffset(const MpegFrameHeader& h) {
    const bool mono = h.channels == 1;
    if (h.version == MpegVersion::Mpeg1) return mono ? 21 : 36;
    return mono ? 13 : 21;
}

InfoHeader readXing(const uint8_t* frame, size_t frameBytes, size_t offset) {
    InfoHeader info;
    if (offset + 8 > frameBytes) return info;
    const uint8_t* tag = frame + offset;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return info;
    info.present = true;
    const uint32_t flags = readBigEndian32(tag + 4);
    size_t field = 8;
    if ((flags & 0x1) != 0) {
        if (offset + field + 4 > frameBytes) return info;
        info.frames = readBigEndian32(tag + field);
        field += 4;
    }
    if ((flags & 0x2) != 0) field += 4;    // stream bytes
    if ((flags & 0x4) != 0) field += 100;  // seek table
    if ((flags & 0x8) != 0) field += 4;    // quality
    // LAME extension: 9-byte encoder name, then at +21 twelve bits of delay and twelve of padding.
    if (offset + field + 24 > frameBytes) return info;
    const uint8_t* lame = tag + field;
    if (std::memcmp(lame, "LAME", 4) != 0 && std::memcmp(lame, "Lavc", 4) != 0 &&
        std::memcmp(lame, "Lavf", 4) != 0) {
        return info;
    }
    const uint32_t delay = (uint32_t{lame[21]} << 4) | (uint32_t{lame[22]} >> 4);
    const uint32_t padding = ((uint32_t{lame[22]} & 0x0F) << 8) | uint32_t{lame[23]};
    info.trimSamples = delay + padding;
    return info;
}

InfoHeader readVbri(const uint8_t* frame, size_t frameBytes) {
    InfoHeader info;
    constexpr size_t kOffset = 36;
    if (kOffset + 18 > frameBytes || std::memcmp(frame + kOffset, "VBRI", 4) != 0) return info;
    info.present = true;
    info.frames = readBigEndian32(frame + kOffset + 14);
    return info;
}

InfoHeader readInfoHeader(const uint8_t* frame, const MpegFrameHeader& h) {
    const size_t bytes = static_cast<size_t>(h.frameBytes);
    InfoHeader info = readXing(frame, bytes, xingOffset(h));
    // Some encoders place the tag after the 2-byte CRC.
    if (!info.present && h.hasCrc) info = readXing(frame, bytes, xingOffset(h) + 2);
    if (!info.present) info = readVbri(frame, bytes);
    return info;
}

// Frames of the same stream from `pos` on, up to the first thing that is not one.
uint64_t countFrames(const uint8_t* data, size_t size, size_t pos, const MpegFrameHeader& first) {
    uint64_t frames = 0;
    while (pos < size) {
        auto header = parseMpegFrameHeader(data + pos, size - pos);
        if (!header || !sameStream(*header, first)) break;
        const size_t next = pos + static_cast<size_t>(header->frameBytes);
        if (next > size) break;  // a cut-off last frame does not play
        ++frames;
        pos = next;
    }
    return frames;
}

}  // namespace

std::optional<MpegFrameHeader> parseMpegFrameHeader(const uint8_t* data, size_t size) {
    if (size < 4) return std::nullopt;
    const uint32_t word = readBigEndian32(data);
    if ((word >> 21) != 0x7FF) return std::nullopt;
    const uint32_t versionBits = (word >> 19) & 0x3;
    const uint32_t layerBits = (word >> 17) & 0x3;
    const uint32_t bitrateIndex = (word >> 12) & 0xF;
    const uint32_t rateIndex = (word >> 10) & 0x3;
    if (versionBits == 1 || layerBits != 1 || rateIndex == 3) return std::nullopt;

    MpegFrameHeader h;
    h.version = versionBits == 3   ? MpegVersion::Mpeg1
                : versionBits == 2 ? MpegVersion::Mpeg2
                                   : MpegVersion::Mpeg25;
    const bool mpeg1 = h.version == MpegVersion::Mpeg1;
    h.bitrateKbps = mpeg1 ? kBitratesMpeg1[bitrateIndex] : kBitratesMpeg2[bitrateIndex];
    if (h.bitrateKbps <= 0) return std::nullopt;  // free format or a forbidden index
    const int divisor = h.version == MpegVersion::Mpeg1 ? 1 : h.version == MpegVersion::Mpeg2 ? 2 : 4;
    h.sampleRate = kSampleRatesMpeg1[rateIndex] / divisor;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int padding = static_cast<int>((word >> 9) & 0x1);
    h.frameBytes = (h.samplesPerFrame / 8) * h.bitrateKbps * 1000 / h.sampleRate + padding;
    h.channels = ((word >> 6) & 0x3) == 3 ? 1 : 2;
    h.hasCrc = ((word >> 16) & 0x1) == 0;
    return h;
}

bool looksLikeMpegAudio(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return true;
    return parseMpegFrameHeader(data, size).has_value();
}

std::optional<AudioFileInfo> scanMpegAudio(const uint8_t* data, size_t size) {
    size_t pos = skipId3v2Tags(data, size);
    std::optional<MpegFrameHeader> first;
    for (; pos + 4 <= size; ++pos) {
        first = confirmedFrameAt(data, size, pos);
        if (first) break;
    }
    if (!first) return std::nullopt;

    const InfoHeader info = readInfoHeader(data + pos, *first);
    uint64_t frames = info.frames;
    if (frames == 0) {
        const size_t audioStart = info.present ? pos + static_cast<size_t>(first->frameBytes) : pos;
        frames = countFrames(data, size, audioStart, *first);
    }
    if (frames == 0) return std::nullopt;

    uint64_t samples = frames * static_cast<uint64_t>(first->samplesPerFrame);
    if (info.trimSamples < samples) samples -= info.trimSamples;
    AudioFileInfo result;
    result.sampleRate = first->sampleRate;
    result.channels = first->channels;
    result.duration = static_cast<double>(samples) / first->sampleRate;
    return result;
}

}  // namespace engine
