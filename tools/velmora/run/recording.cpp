/*
 * Writes a recording as lines of text and reads it back strictly. The reader walks the text with a
 * cursor: nextLine() loads a line, readHeader() takes the fixed fields in order, and
 * readTouchesAndEnd() takes touches until the end line. Each check that fails goes through fail(),
 * which stores the reason and returns false up the chain. The writer and reader share the magic
 * line and the phase names, but the field order is spelled out in both, so a format change has to
 * touch both.
 */
#include "run/recording.h"

#include <cmath>

#include "run/file_digest.h"
#include "services/engine/core/number_text.h"
#include "services/engine/event/event.h"

namespace {

using Phase = engine::EventTouch::Phase;

constexpr const char* kMagic = "velmora-record 1";
// Design points lie on a 640 x 1136 screen; far beyond it is no touch a player makes.
constexpr float kFarthestPoint = 100000.f;
// Fits a long even where that type has 32 bits, so the cast after reading the seed loses nothing.
constexpr long kLargestSeed = 2147483647;
constexpr float kFastestSpeed = 1000.f;

struct PhaseName {
    Phase phase;
    const char* name;
};
// Both directions use this table: phaseName() looks up the word for a phase, readTouch() the phase
// for a word. A phase not listed is written as "?", which the reader refuses.
constexpr PhaseName kPhases[] = {{Phase::Began, "began"}, {Phase::Moved, "moved"}, {Phase::Ended, "ended"}};

const char* phaseName(int phase) {
    for (const PhaseName& entry : kPhases) {
        if (static_cast<int>(entry.phase) == phase) return entry.name;
    }
    return "?";
}

// Splits at each single space and keeps empty pieces, so "a  b" gives "a", "", "b" and a trailing
// space adds an empty word. Doubled spaces therefore fail the callers' word counts. Even an empty
// line yields one word, which is why callers may use front() unchecked.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        out.push_back(line.substr(at, space == std::string::npos ? std::string::npos : space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    return out;
}

bool readCount(const std::string& text, unsigned long long highest, unsigned long long& out) {
    // At most 19 digits always fit in 64 unsigned bits, so stoull below cannot throw. Signs and
    // spaces are refused here because stoull would accept them.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoull(text);
    return out <= highest;
}

bool readBoundedFloat(const std::string& text, float low, float high, float& out) {
    if (text.empty() || text.find_first_of(" \t\r\n\v\f") != std::string::npos) return false;
    // Comparing the parser's result with the full length refuses trailing characters, and isfinite
    // refuses infinities and NaN before the range is tested.
    return engine::readFloat(text, out) == text.size() && std::isfinite(out) && out >= low && out <= high;
}

bool readFlag(const std::string& text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// Reads the lines one at a time and says where a fault is.
class RecordingReader {
  public:
    // Only references are kept, so the text, recording and error string must outlive the reader.
    RecordingReader(const std::string& text, Recording& recording, std::string& error)
        : text_(text), recording_(recording), error_(error) {}

    bool read() {
        if (text_.empty()) return fail("it is empty, not a recording");
        if (!nextLine() || line_ != kMagic) {
            return fail("it does not start with '" + std::string(kMagic) + "', so it is no recording " +
                        "this runner reads");
        }
        if (!readHeader()) return false;
        return readTouchesAndEnd();
    }

  private:
    bool fail(const std::string& reason) {
        // The line number is still 0 before the first line is read, so a fault of the whole text,
        // such as being empty, is reported without one.
        error_ = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + reason : reason;
        return false;
    }

    bool nextLine() {
        // The cursor sits at the end after a final newline, so that newline does not produce an
        // extra empty line. A last line without a newline is still returned.
        if (at_ >= text_.size()) return false;
        const size_t end = text_.find('\n', at_);
        line_ = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        at_ = end == std::string::npos ? text_.size() : end + 1;
        // Dropping the carriage return lets a file with Windows line ends read the same.
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        ++lineNumber_;
        return true;
    }

    // The next line, which must be `key value...`; its words after the key.
    bool field(const char* key, std::vector<std::string>& values) {
        if (!nextLine()) return fail(std::string("it ends before its '") + key + "' line (is it cut short?)");
        values = words(line_);
        if (values.front() != key) return fail(std::string("'") + key + "' was expected here");
        values.erase(values.begin());
        return true;
    }

    bool readHeader() {
        std::vector<std::string> values;
        if (!field("course", values)) return false;
        // The name is taken from the raw line, after the 7 characters of "course ", because it may
        // contain spaces: "course room two" gives "room two", where the split words would give two
        // values.
        recording_.course = line_.size() > 7 ? line_.substr(7) : "";
        if (recording_.course.empty()) return fail("the course has no name");
        // As unsigned values, the bytes of UTF-8 characters are 0x80 or more and pass; as signed
        // chars they could be negative and be taken for control characters.
        for (unsigned char c : recording_.course) {
            if (c < 0x20 || c == 0x7f) return fail("the course name holds a control character");
        }
        unsigned long long seed = 0;
        if (!field("seed", values)) return false;
        if (values.size() != 1 || !readCount(values[0], kLargestSeed, seed)) {
            return fail("the seed is a whole number from 0 to " + std::to_string(kLargestSeed));
        }
        recording_.seed = static_cast<long>(seed);
        if (!field("speed", values)) return false;
        // readBoundedFloat() includes its lower bound, so zero needs the separate test that
        // follows.
        if (values.size() != 1 || !readBoundedFloat(values[0], 0.f, kFastestSpeed, recording_.speed) ||
            !(recording_.speed > 0.f)) {
            return fail("the speed is a number above 0, up to 1000");
        }
        if (!field("policy", values)) return false;
        if (values.size() != 1 || values[0].empty() ||
            values[0].find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) {
            return fail("the policy is one word of lower-case letters");
        }
        recording_.policy = values[0];
        if (!field("fresh", values)) return false;
        if (values.size() != 1 || !readFlag(values[0], recording_.fresh)) return fail("fresh is 0 or 1");
        if (!field("start", values)) return false;
        if (values.size() != 2 || !readDigestText(values[0], recording_.startSave) ||
            !readDigestText(values[1], recording_.startSettings)) {
            return fail("start names two files, each by 16 hex digits or none");
        }
        // Both digests can be well formed and still contradict the flag, so this check has to wait
        // until the fresh and start lines are both read.
        if (recording_.fresh && (recording_.startSave || recording_.startSettings)) {
            return fail("a fresh start has no save file and no settings to start from");
        }
        return true;
    }

    bool readTouch(const std::vector<std::string>& values, bool& touching) {
        velmora_testing::TouchRecord touch;
        if (values.size() != 5 || !readCount(values[1], kMaxRecordedFrame, touch.frame)) {
            return fail("a touch is 'touch <frame> began|moved|ended <x> <y>'");
        }
        // Every touch takes a frame of its own.
        if (!recording_.touches.empty() && touch.frame <= recording_.touches.back().frame) {
            return fail("the touch comes at frame " + values[1] + ", not after the one before it");
        }
        // Stays -1 when no name in the table matches, which the check after the loop turns into an
        // error.
        touch.phase = -1;
        for (const PhaseName& entry : kPhases) {
            if (values[2] == entry.name) touch.phase = static_cast<int>(entry.phase);
        }
        if (touch.phase < 0) return fail("'" + values[2] + "' is no touch phase (began, moved or ended)");
        if (!readBoundedFloat(values[3], -kFarthestPoint, kFarthestPoint, touch.point.x) ||
            !readBoundedFloat(values[4], -kFarthestPoint, kFarthestPoint, touch.point.y)) {
            return fail("the touch's point is two numbers in design points");
        }
        const bool began = touch.phase == static_cast<int>(Phase::Began);
        // One comparison catches both faults: a begin while the finger is down (true, true), and a
        // move or end while it is up (false, false).
        if (began == touching) {
            return fail(began ? "a touch begins while the finger is still down" : "the finger is not down");
        }
        // Both a begin and a move leave the finger down; only an end lifts it.
        touching = touch.phase != static_cast<int>(Phase::Ended);
        recording_.touches.push_back(touch);
        return true;
    }

    bool readTouchesAndEnd() {
        bool touching = false;
        while (nextLine()) {
            const std::vector<std::string> values = words(line_);
            if (values.front() == "touch") {
                if (!readTouch(values, touching)) return false;
                continue;
            }
            if (values.front() != "end") return fail("a touch or the end line was expected here");
            if (values.size() != 3 || !readCount(values[1], kMaxRecordedFrame, recording_.endFrame) ||
                !readFlag(values[2], recording_.gaveUp)) {
                return fail("the end line is 'end <frame> <gave up 0|1>'");
            }
            // The last touch takes a frame too, so with a touch at frame 500 the run can end at
            // 501 at the earliest.
            if (!recording_.touches.empty() && recording_.endFrame <= recording_.touches.back().frame) {
                return fail("the run ends at frame " + values[1] + ", before its last touch was played");
            }
            if (at_ < text_.size()) {
                // Steps onto the surplus line only so that the message carries its number; a
                // single newline after the end line leaves nothing over and is accepted.
                nextLine();
                return fail("there is more after the end line");
            }
            return true;
        }
        return fail("it ends before its end line (is it cut short?)");
    }

    const std::string& text_;
    Recording& recording_;
    std::string& error_;
    size_t at_ = 0;
    std::string line_;
    int lineNumber_ = 0;
};

}  // namespace

// The inverse of the reader: fields come in the order readHeader() expects, separated by exactly
// one space, and each line ends in a newline. Nothing is validated here, so values outside the
// reader's limits are written but refused on reading.
std::string recordingText(const Recording& recording) {
    std::string text = std::string(kMagic) + "\n";
    text += "course " + recording.course + "\n";
    text += "seed " + std::to_string(recording.seed) + "\n";
    text += "speed " + engine::formatFloat(recording.speed) + "\n";
    text += "policy " + recording.policy + "\n";
    text += std::string("fresh ") + (recording.fresh ? "1" : "0") + "\n";
    text += "start " + digestText(recording.startSave) + " " + digestText(recording.startSettings) + "\n";
    for (const velmora_testing::TouchRecord& touch : recording.touches) {
        text += "touch " + std::to_string(touch.frame) + " " + phaseName(touch.phase) + " " +
                engine::formatFloat(touch.point.x) + " " + engine::formatFloat(touch.point.y) + "\n";
    }
    text += "end " + std::to_string(recording.endFrame) + " " + (recording.gaveUp ? "1" : "0") + "\n";
    return text;
}

bool readRecording(const std::string& text, Recording& recording, std::string& error) {
    // Starts from defaults, so touches or digests left in the caller's object cannot mix with the
    // new ones. After a failure the object holds whatever was read before the fault and should not
    // be used.
    recording = Recording();
    return RecordingReader(text, recording, error).read();
}
