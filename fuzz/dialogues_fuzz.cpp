// "parameters/Dialogues-<code>.xml", the conversations file, which can be a downloaded copy. The input's
// first line names the conversation asked for; the rest is the file. Properties: every conversation the
// map keeps was logged with its position; the conversation asked for holds, last line first, the lines
// of every conversation of that name in document order over the last one's background, as a plain walk
// of the document finds them, with one "found" line for each such conversation; a file that does not
// parse gives an empty conversation and says so.
#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/rules_file.h"
#include "fuzz_support.h"
#include "services/engine/core/log.h"
#include "story/dialogue_scene.h"

namespace {

std::string textOf(const tinyxml2::XMLElement* parent, const char* name) {
    const tinyxml2::XMLElement* element = parent->FirstChildElement(name);
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The conversation as the document holds it, first line first, and how many conversations carry the name.
ConversationInfo walk(const tinyxml2::XMLDocument& document, const std::string& name, int& matches) {
    ConversationInfo expected;
    matches = 0;
    const tinyxml2::XMLElement* root = document.RootElement();
    for (const tinyxml2::XMLElement* talk = root ? root->FirstChildElement() : nullptr; talk;
         talk = talk->NextSiblingElement()) {
        if (textOf(talk, "name") != name) continue;
        ++matches;
        expected.background = textOf(talk, "background");
        const tinyxml2::XMLElement* lines = talk->FirstChildElement("conversation");
        for (const tinyxml2::XMLElement* line = lines ? lines->FirstChildElement() : nullptr; line;
             line = line->NextSiblingElement()) {
            const int position =
                readRulesInteger(textOf(line, "position"), IntRange{INT_MIN, INT_MAX}, "", "");
            expected.events.push_back({textOf(line, "character"), textOf(line, "text"),
                                       position == 1 ? DialoguePosition::Right : DialoguePosition::Left});
        }
    }
    return expected;
}

bool sameLine(const DialogueEvent& a, const DialogueEvent& b) {
    return a.character == b.character && a.text == b.text && a.position == b.position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    const std::string input = velmora_fuzz::bytesOf(data, size);
    const size_t newline = input.find('\n');
    const std::string name = input.substr(0, newline);
    const std::string file = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    velmora_fuzz::writeAsset(DialogueScene::dialoguesPath(), file);

    std::vector<std::string> logged;
    engine::LogSink previous =
        engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    const auto dialogues = DialogueScene::getDialogues();
    const std::vector<std::string> mapLog = std::move(logged);
    logged.clear();
    const ConversationInfo info = DialogueScene::getConversationInfo(name);
    engine::setLogSink(previous);

    for (const auto& [position, talk] : dialogues) {
        char line[64];
        std::snprintf(line, sizeof line, ", at position: %i.", position);
        if (countOf(mapLog, "Dialogue name: " + talk + line) == 0) std::abort();
    }

    tinyxml2::XMLDocument document;
    const bool parsed = document.Parse(file.data(), file.size()) == tinyxml2::XML_SUCCESS;
    const bool parseError = countOf(logged, "parse error at " + DialogueScene::dialoguesPath()) == 1;
    if (parsed == parseError) std::abort();
    int matches = 0;
    const ConversationInfo expected = parsed ? walk(document, name, matches) : ConversationInfo();
    if (countOf(logged, "Dialogue with name: " + name + " found.") != matches) std::abort();
    if (info.background != expected.background || info.events.size() != expected.events.size()) std::abort();
    for (size_t i = 0; i < info.events.size(); ++i) {
        if (!sameLine(info.events[i], expected.events[expected.events.size() - 1 - i])) std::abort();
    }
    return 0;
}
