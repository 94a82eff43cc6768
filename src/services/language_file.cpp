/*
 * Walks a JSON text event by event and hands each member of the top-level object to a callback,
 * building no document tree. readLanguageFile runs the reader over its own copy of the text, and
 * MemberHandler keeps just a nesting depth and the current key. An event that returns false stops
 * the parse at once.
 */
#include "services/language_file.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {

// The root object counts as the first level, so 64 open containers are accepted and the 65th is
// refused.
constexpr int kMaxDepth = 64;

using Member = std::function<void(const std::string& key, const std::string* text)>;

// Follows the reader's events: depth 1 is inside the top-level object, where every value completes one
// member; deeper values belong to that member and are skipped.
class MemberHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberHandler> {
  public:
    explicit MemberHandler(const Member& member) : member_(member) {}

    // BaseReaderHandler sends the events not overridden here (null, booleans, numbers) to Default,
    // so they arrive as values without text.
    bool Default() { return value(nullptr); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ != 1) return value(nullptr);
        const std::string copy(text, length);
        return value(&copy);
    }
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        if (depth_ == 1) key_.assign(name, length);
        return true;
    }
    bool StartObject() {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return open();
    }
    bool StartArray() { return depth_ > 0 && open(); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool rootRefused() const { return rootRefused_; }
    bool tooDeep() const { return tooDeep_; }

  private:
    bool value(const std::string* text) {
        if (depth_ == 0) {
            rootRefused_ = true;
            return false;
        }
        if (depth_ == 1) member_(key_, text);
        return true;
    }
    bool open() {
        // The container itself is the member's value, so it is reported before the depth rises:
        // {"a":{"b":"x"}} reports "a" once with a null text and never "b".
        if (!value(nullptr)) return false;
        if (depth_ >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    const Member& member_;
    int depth_ = 0;
    std::string key_;
    bool rootRefused_ = false;
    bool tooDeep_ = false;
};

}  // namespace

bool readLanguageFile(std::string json, const Member& member, std::string* problem) {
    MemberHandler handler(member);
    // In-place parsing overwrites the buffer with the decoded strings, which is why the text is
    // taken by value.
    rapidjson::InsituStringStream stream(&json[0]);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    if (result) return true;
    if (problem) {
        // A stop by the handler reaches the reader as a general termination code, so the handler's
        // flags are asked first for the exact reason.
        const char* what = handler.rootRefused() ? "the root is not an object"
                           : handler.tooDeep()   ? "nested too deeply"
                                                 : rapidjson::GetParseError_En(result.Code());
        *problem = std::string(what) + " at byte " + std::to_string(result.Offset());
    }
    return false;
}
