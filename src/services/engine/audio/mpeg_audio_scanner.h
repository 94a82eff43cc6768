#pragma once
// Duration of an MPEG audio Layer III stream (MP3) without decoding it.
//
// The scanner skips ID3v2 tags, finds the first frame (a header whose successor is another header of the
// same stream, so stray sync bytes in a tag or junk are not taken for audio) and then:
// - when the first frame is a Xing/Info header with a frame count, or a VBRI header, it takes the count
//   from there; a LAME extension on the Xing/Info header also gives the encoder delay and end padding,
//   which are not part of the sound and are subtracted (so a LAME file reports its source's length);
// - otherwise it walks every frame to the end (or to the first thing that is not a frame of the same
//   stream, such as an ID3v1 tag) and counts them; an info frame without a count is not audio and is
//   not counted.
// MPEG-1, MPEG-2 and MPEG-2.5 are read; Layers I and II and free-format bit rates are not (they are
// reported as no audio).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "services/engine/audio/audio_file_info.h"

namespace engine {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct MpegFrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int sampleRate = 0;
    int bitrateKbps = 0;
    int samplesPerFrame = 0;
    int frameBytes = 0;  // whole frame, header included
    int channels = 0;
    bool hasCrc = false;
};

// Parses the 4-byte frame header at `data`; nothing when it is not a Layer III header we can measure.
std::optional<MpegFrameHeader> parseMpegFrameHeader(const uint8_t* data, size_t size);

// True when the bytes start like an MP3 file: an ID3v2 tag or a Layer III frame header.
bool looksLikeMpegAudio(const uint8_t* data, size_t size);

// The stream's duration and format; nothing when no Layer III audio frame is found.
std::optional<AudioFileInfo> scanMpegAudio(const uint8_t* data, size_t size);

}  // namespace engine
