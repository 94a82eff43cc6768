// Reading the conversations file: a conversation by name (its lines last first, sides, speakers without
// portraits, several of one name played as one, entities and whitespace as written, an empty or broken
// file, a name the file lacks) and the map's position -> name table.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "support/case_name.h"

namespace {

using velmora_test::DialogueTest;

// One line as "speaker|text|L" or "...|R".
std::string describe(const DialogueEvent& line) {
    // Only Right becomes R; any other position reads as L.
    return line.character + "|" + line.text + "|" + (line.position == DialoguePosition::Right ? "R" : "L");
}

// Keeps the order of `events`, so the expected lists show directly that the last line comes first.
std::vector<std::string> describe(const ConversationInfo& info) {
    std::vector<std::string> lines;
    for (const DialogueEvent& line : info.events) lines.push_back(describe(line));
    return lines;
}

// The parts are pasted in unescaped, which lets a case pass entities or a CDATA section through to
// the parser.
std::string line(const std::string& character, const std::string& text, const std::string& position) {
    return "<line><character>" + character + "</character><text>" + text + "</text><position>" + position +
           "</position></line>";
}

// This `position` is the conversation's place on the map, unlike the one inside a line, which is
// the speaker's side.
std::string conversation(const std::string& name, const std::string& background, const std::string& lines,
                         int position = 1) {
    return "<dialogue><name>" + name + "</name><position>" + std::to_string(position) +
           "</position><background>" + background + "</background><conversation>" + lines +
           "</conversation></dialogue>";
}

struct FileCase {
    const char* name;
    // The root's inner XML, or nothing for a file that came down empty.
    std::optional<std::string> conversations;
    // The name looked up, which need not be in the file.
    std::string asked;
    std::string background;
    std::vector<std::string> lastLineFirst;
    // How many times the lookup logs the name as found: once for each conversation bearing it, so
    // 2 when the name occurs twice.
    int foundLogs;
    bool parseError;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c) {
    return out << c.name;
}

// Lines are expected in reverse file order. When a name occurs twice, its lines are joined in file
// order and then reversed: first a, first b, second comes back as second, first b, first a, with
// the later background. In the entity row &#x41; is hexadecimal 41, the letter A, and the spaces
// and line break around it stay. The broken row holds a complete conversation before the cut, yet
// nothing of it is returned.
const FileCase kFileCases[] = {
    {"SidesByPositionOnlyOneIsRight",
     conversation("talk", "classroom_1.png",
                  line("shujinkou", "zero", "0") + line("nakamura", "one", "1") + line("hara", "two", "2")),
     "talk",
     "classroom_1.png",
     {"hara|two|L", "nakamura|one|R", "shujinkou|zero|L"},
     1,
     false},
    {"SpeakersWithoutPortraitAreKept",
     conversation("talk", "classroom_1.png", line("EMPTY", "narration", "0") + line("", "silence", "1")),
     "talk",
     "classroom_1.png",
     {"|silence|R", "EMPTY|narration|L"},
     1,
     false},
    {"OneNameTwiceIsOneConversationOverTheSecondsBackground",
     conversation("talk", "classroom_1.png",
                  line("shujinkou", "first a", "1") + line("nakamura", "first b", "0")) +
         conversation("other", "hall.png", line("hara", "elsewhere", "0")) +
         conversation("talk", "classroom_2.png", line("tennis", "second", "1")),
     "talk",
     "classroom_2.png",
     {"tennis|second|R", "nakamura|first b|L", "shujinkou|first a|R"},
     2,
     false},
    {"EntitiesAreReadAndWhitespaceKept",
     conversation("talk", "classroom_1.png",
                  line("shujinkou", "  Tom &amp; Jerry\n  &lt;3 &#x41; ", "1") +
                      line("nakamura", "<![CDATA[a <b> c]]>", "0")),
     "talk",
     "classroom_1.png",
     {"nakamura|a <b> c|L", "shujinkou|  Tom & Jerry\n  <3 A |R"},
     1,
     false},
    {"ANameTheFileLacksIsEmpty",
     conversation("talk", "classroom_1.png", line("shujinkou", "hi", "1")),
     "silence",
     "",
     {},
     0,
     false},
    {"ABrokenFileIsEmpty",
     conversation("talk", "classroom_1.png", line("shujinkou", "hi", "1")) + "<dialogue><name>cut",
     "talk",
     "",
     {},
     0,
     true},
    {"AnEmptyFileIsEmpty", std::nullopt, "talk", "", {}, 0, true},
};

class ConversationFileTest : public DialogueTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ConversationFileTest, ReadsTheConversationOfTheName) {
    const FileCase& c = GetParam();
    // The file is in place before the launch. A missing value writes a file of zero bytes, not an
    // empty root element, so the parser has nothing to read and an error is expected.
    if (c.conversations) {
        writeDialogues(*c.conversations);
    } else {
        writeFile("parameters/Dialogues-en.xml", "");
    }
    launch();
    // Cleared after the launch, so the counts below cover this lookup alone.
    app->clearLog();
    const ConversationInfo info = DialogueScene::getConversationInfo(c.asked);
    EXPECT_EQ(info.background, c.background);
    EXPECT_EQ(describe(info), c.lastLineFirst);
    EXPECT_EQ(app->countLogged("Dialogue with name: " + c.asked + " found."),
              static_cast<size_t>(c.foundLogs));
    EXPECT_EQ(app->logged("parse error at parameters/Dialogues-en.xml"), c.parseError);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversationFileTest, ::testing::ValuesIn(kFileCases),
                         velmora_test::caseName<FileCase>);

// Two conversations share position 2, so the later one replaces "early" in the table, while the
// log still names both. They have no lines and are listed all the same.
TEST_F(DialogueTest, TheMapsTableKeepsTheLastConversationAtEachPositionAndLogsEveryOne) {
    writeDialogues(conversation("early", "a.png", "", 2) + conversation("late", "b.png", "", 2) +
                   conversation("third", "c.png", line("hara", "x", "0"), 3));
    launch();
    app->clearLog();
    EXPECT_EQ(DialogueScene::getDialogues(), (std::map<int, std::string>{{2, "late"}, {3, "third"}}));
    for (const char* logged :
         {"Dialogue name: early, at position: 2.", "Dialogue name: late, at position: 2.",
          "Dialogue name: third, at position: 3."}) {
        EXPECT_TRUE(app->logged(logged)) << logged;
    }
}

TEST_F(DialogueTest, TheFileIsReadAfreshForEveryLookup) {
    writeDialogues(conversation("talk", "a.png", line("hara", "old", "0")));
    launch();
    EXPECT_EQ(describe(DialogueScene::getConversationInfo("talk")), std::vector<std::string>{"hara|old|L"});
    // Rewritten without a new launch, so a result kept from the first lookup would still read
    // "old". The side changes too, from L to R.
    writeDialogues(conversation("talk", "a.png", line("hara", "new", "1")));
    EXPECT_EQ(describe(DialogueScene::getConversationInfo("talk")), std::vector<std::string>{"hara|new|R"});
}

}  // namespace
