// The campaign's conversations as the build ships them: the five language files hold the same
// conversations, each plays before a stage of Rooms.xml (stage 1, every stage that brings a student, a
// new zombie kind or the first mini boss, and the last one), names only pictures the generated sheets
// have, and every line fits the speech bubble in its language's speech font. The files are read as the
// game reads them, language by language.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/rules_file.h"
#include "content/shipped_text_test.h"
#include "services/engine/scene/label.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/utf8.h"
#include "services/font_type.h"
#include "services/game_language.h"
#include "services/language_manager.h"
#include "story/dialogue_scene.h"
#include "support/log_capture.h"

using tinyxml2::XMLElement;

namespace {

constexpr const char* kConversationsSheet = "spritemaps/ConversationsSpriteMap-0001.plist";
constexpr const char* kDialoguesSheet = "spritemaps/DialoguesSpriteMap-0001.plist";
constexpr const char* kEndingSheet = "spritemaps/DialoguesEndingSpriteMap-0001.plist";
// The stage map plays the glove gift's conversation over this background.
constexpr const char* kGloveGiftBackground = "classroom_2.png";
constexpr const char* kNarrator = "EMPTY";

// A line's text: size 40, wrapped at 530 points, centred in the bubble that points at its speaker;
// the bubble hangs from the top centre of the screen.
constexpr float kTextSize = 40.f;
constexpr float kTextWidth = 530.f;
constexpr float kScreenTop = 1136.f;
constexpr float kBubbleCentreX = 320.f;
struct Bubble {
    const char* frame;
    engine::Vec2 textCentre;
};
const Bubble kBubbleOfLeftSpeaker = {"Dialogues/fukidashi-right.png", {320.f, 936.f}};
const Bubble kBubbleOfRightSpeaker = {"Dialogues/fukidashi-left.png", {300.f, 956.f}};
// Beyond these a line stops reading as one breath of speech, even where it would still fit.
constexpr size_t kMaxLatinCharacters = 90;
constexpr size_t kMaxCjkCharacters = 40;

struct Line {
    std::string character;
    std::string text;
    DialoguePosition side = DialoguePosition::Left;
};

struct Conversation {
    std::string name;
    int position = 0;
    std::string background;
    std::vector<Line> lines;  // in the order they are played
};

std::string textOf(const XMLElement* parent, const char* child) {
    return content_test::childText(parent, {child}).value_or("");
}

GameLanguage languageOf(const std::string& code) {
    for (int value = 1; value <= 5; ++value) {
        if (code == gameLanguageCode(GameLanguage(value))) return GameLanguage(value);
    }
    return GameLanguage::None;
}

bool isCjk(const std::string& code) {
    return code == "ja" || code == "zh-Hans" || code == "zh-Hant";
}

bool isSnakeCase(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The stages of Rooms.xml by room id, and where the story moves on: the first stage, the stage each
// student joins, the first stage of each zombie kind and of any mini boss, and the last stage.
struct StoryStages {
    std::map<std::string, int> byId;
    std::map<std::string, int> joins;  // student -> first stage whose room seats them
    std::set<int> beats;
};

void keepEarliest(std::map<std::string, int>& firsts, const std::string& key, int stage) {
    auto [entry, added] = firsts.emplace(key, stage);
    if (!added) entry->second = std::min(entry->second, stage);
}

StoryStages storyStages() {
    StoryStages stages;
    const auto rooms = content_test::openRulesFile("Rooms.xml");
    const auto spawns = content_test::openRulesFile("Spawns.xml");
    EXPECT_EQ(rooms->problem, "");
    EXPECT_EQ(spawns->problem, "");
    for (const XMLElement* room : content_test::topLevelElements(rooms->doc)) {
        const int number = content_test::parseInt(textOf(room, "room_number")).value_or(0);
        stages.byId[room->Attribute("id") ? room->Attribute("id") : ""] = number;
        const XMLElement* students = room->FirstChildElement("students");
        for (const XMLElement* s = students ? students->FirstChildElement() : nullptr; s;
             s = s->NextSiblingElement())
            keepEarliest(stages.joins, textOf(s, "name"), number);
    }
    std::map<std::string, int> firstSent;
    for (const XMLElement* room : content_test::topLevelElements(spawns->doc)) {
        const auto stage = stages.byId.find(room->Attribute("id") ? room->Attribute("id") : "");
        if (stage == stages.byId.end()) continue;
        for (const XMLElement* wave = room->FirstChildElement(); wave; wave = wave->NextSiblingElement()) {
            for (const XMLElement* rule = wave->FirstChildElement(); rule;
                 rule = rule->NextSiblingElement()) {
                const std::string kind = textOf(rule, "name");
                keepEarliest(firstSent, kind.rfind("mini_boss_", 0) == 0 ? "mini_boss" : kind, stage->second);
            }
        }
    }
    if (stages.byId.empty()) return stages;
    const auto [first, last] =
        std::minmax_element(stages.byId.begin(), stages.byId.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    stages.beats = {first->second, last->second};
    for (const auto& [student, stage] : stages.joins) stages.beats.insert(stage);
    for (const auto& [kind, stage] : firstSent) stages.beats.insert(stage);
    return stages;
}

}  // namespace

// The build's asset folder with its generated sheets and fonts, and the conversations of any language
// as the game reads them for a player of that language.
class ShippedDialogues : public velmora_test::ShippedTextTest {
  protected:
    void SetUp() override {
        ShippedTextTest::SetUp();
        for (const char* sheet : {kConversationsSheet, kDialoguesSheet, kEndingSheet})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }

    // Every conversation of the language, by position. Each must be read once under one name and one
    // position: the game would play two of one name as one, and keep only the last at a position.
    std::vector<Conversation> conversations(const std::string& code) {
        velmora_test::LogCapture log;
        useLanguage(languageOf(code));
        EXPECT_EQ(LanguageManager::getInstance()->getLanguageCode(), code);
        const std::map<int, std::string> placed = DialogueScene::getDialogues();
        EXPECT_FALSE(log.contains("parse error")) << code;
        EXPECT_EQ(static_cast<size_t>(log.countContaining("Dialogue name: ")), placed.size())
            << code << ": two conversations share a position";
        std::vector<Conversation> read;
        for (const auto& [position, name] : placed) {
            const ConversationInfo info = DialogueScene::getConversationInfo(name);
            EXPECT_EQ(log.count("Dialogue with name: " + name + " found."), 1) << code << ": " << name;
            Conversation conversation{name, position, info.background, {}};
            for (auto line = info.events.rbegin(); line != info.events.rend(); ++line)
                conversation.lines.push_back({line->character, line->text, line->position});
            read.push_back(conversation);
        }
        return read;
    }
};

TEST_F(ShippedDialogues, EveryLanguageHoldsTheEnglishConversationsWithTheSameSpeakersAndSides) {
    const std::vector<Conversation> english = conversations("en");
    ASSERT_FALSE(english.empty());
    for (const Conversation& conversation : english) {
        EXPECT_TRUE(isSnakeCase(conversation.name)) << conversation.name;
        EXPECT_GE(conversation.lines.size(), 4u) << conversation.name;
        EXPECT_LE(conversation.lines.size(), 8u) << conversation.name;
        for (const Line& line : conversation.lines) {
            const auto& keys = content_test::studentKeys();
            EXPECT_TRUE(line.character == kNarrator || std::count(keys.begin(), keys.end(), line.character))
                << conversation.name << ": '" << line.character << "' is no speaker";
        }
    }
    for (const std::string& code : content_test::languageCodes()) {
        if (code == "en") continue;
        const std::vector<Conversation> translated = conversations(code);
        ASSERT_EQ(translated.size(), english.size()) << code;
        for (size_t c = 0; c < english.size(); ++c) {
            const Conversation& want = english[c];
            const Conversation& got = translated[c];
            EXPECT_EQ(got.name, want.name) << code << " #" << c;
            EXPECT_EQ(got.position, want.position) << code << ": " << want.name;
            EXPECT_EQ(got.background, want.background) << code << ": " << want.name;
            ASSERT_EQ(got.lines.size(), want.lines.size()) << code << ": " << want.name;
            for (size_t l = 0; l < want.lines.size(); ++l) {
                EXPECT_EQ(got.lines[l].character, want.lines[l].character)
                    << code << ": " << want.name << " line " << l;
                EXPECT_EQ(got.lines[l].side, want.lines[l].side)
                    << code << ": " << want.name << " line " << l;
            }
        }
    }
}

TEST_F(ShippedDialogues, PlayBeforeEveryStageWhereTheStoryMovesOnAndLetTheNewStudentSpeak) {
    const StoryStages stages = storyStages();
    ASSERT_FALSE(stages.byId.empty());
    std::set<int> stageNumbers;
    for (const auto& [id, number] : stages.byId) stageNumbers.insert(number);
    std::map<int, const Conversation*> byPosition;
    const std::vector<Conversation> english = conversations("en");
    for (const Conversation& conversation : english) {
        EXPECT_TRUE(stageNumbers.count(conversation.position))
            << conversation.name << ": no stage " << conversation.position << " to play before";
        byPosition[conversation.position] = &conversation;
    }
    for (const int stage : stages.beats)
        EXPECT_TRUE(byPosition.count(stage)) << "nothing is said before stage " << stage;
    for (const auto& [student, stage] : stages.joins) {
        const auto conversation = byPosition.find(stage);
        if (conversation == byPosition.end()) continue;  // reported above
        const std::vector<Line>& lines = conversation->second->lines;
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.character == student; }))
            << student << " joins at stage " << stage << " but does not speak before it";
    }
}

TEST_F(ShippedDialogues, EveryBackgroundSpeakerAndBubbleHasItsFrame) {
    std::set<std::string> backgrounds = {kGloveGiftBackground};
    std::set<std::string> speakers;
    for (const Conversation& conversation : conversations("en")) {
        backgrounds.insert(conversation.background);
        for (const Line& line : conversation.lines) {
            if (line.character != kNarrator) speakers.insert(line.character);
        }
    }
    for (const std::string& background : backgrounds) {
        const engine::SpriteFrame* picture = frame("Conversations/" + background);
        ASSERT_NE(picture, nullptr) << background;
        // Drawn from the top left of the screen, a background must cover all of it.
        EXPECT_GE(picture->getOriginalSize().width, 640.f) << background;
        EXPECT_GE(picture->getOriginalSize().height, 1136.f) << background;
    }
    for (const std::string& speaker : speakers)
        EXPECT_NE(frame("Dialogues/" + speaker + ".png"), nullptr) << speaker;
    // The final stage's ending may give any student a line in its own style.
    for (const std::string& student : content_test::studentKeys())
        EXPECT_NE(frame("DialoguesEnding/" + student + ".png"), nullptr) << student;
    for (const char* folder : {"Dialogues", "DialoguesEnding"}) {
        for (const char* bubble : {"fukidashi-left.png", "fukidashi-right.png"})
            EXPECT_NE(frame(std::string(folder) + "/" + bubble), nullptr) << folder << "/" << bubble;
    }
}

TEST_F(ShippedDialogues, EveryLineIsDrawnInsideItsBubbleWithGlyphsOfItsLanguage) {
    engine::FontResolver& fonts = engine::FontResolver::getInstance();
    const auto cjk = fonts.cjkFace(kTextSize);
    ASSERT_NE(cjk, nullptr);
    for (const std::string& code : content_test::languageCodes()) {
        const std::string font = fontNameFor(FontType::Speech, languageOf(code));
        const auto face = fonts.face(font, kTextSize);
        ASSERT_NE(face, nullptr) << code << ": " << font;
        for (const Conversation& conversation : conversations(code)) {
            for (size_t l = 0; l < conversation.lines.size(); ++l) {
                const std::string& text = conversation.lines[l].text;
                const std::string where = code + ": " + conversation.name + " line " + std::to_string(l);
                const std::u32string characters = engine::decodeUtf8(text);
                EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos) << where << " is empty";
                EXPECT_LE(characters.size(), isCjk(code) ? kMaxCjkCharacters : kMaxLatinCharacters) << where;
                for (const char32_t cp : characters) {
                    EXPECT_TRUE(cp == U'\n' || face->hasGlyph(cp) || cjk->hasGlyph(cp))
                        << where << ": no glyph for U+" << std::hex << static_cast<unsigned>(cp);
                }
                const Bubble& bubble = conversation.lines[l].side == DialoguePosition::Right
                                           ? kBubbleOfRightSpeaker
                                           : kBubbleOfLeftSpeaker;
                const engine::SpriteFrame* picture = frame(bubble.frame);
                ASSERT_NE(picture, nullptr) << bubble.frame;
                const engine::Size area = picture->getOriginalSize();
                engine::Label* label = engine::Label::createWithTTF(text, font, kTextSize, kTextWidth,
                                                                    engine::TextHAlignment::Center,
                                                                    engine::TextVAlignment::Center);
                ASSERT_NE(label, nullptr) << where;
                const engine::Size size = label->getContentSize();
                const engine::Vec2 centre = bubble.textCentre;
                EXPECT_LE(centre.y + size.height / 2, kScreenTop) << where;
                EXPECT_GE(centre.y - size.height / 2, kScreenTop - area.height) << where;
                EXPECT_GE(centre.x - size.width / 2, kBubbleCentreX - area.width / 2) << where;
                EXPECT_LE(centre.x + size.width / 2, kBubbleCentreX + area.width / 2) << where;
            }
        }
    }
}
