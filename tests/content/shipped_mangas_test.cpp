// The campaign's chapter list as the build ships it: it parses, every chapter sits between two stages,
// introduces the student who joins at the stage after it, and has its title in every language.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "content/rules_file.h"
#include "services/language_file.h"

using tinyxml2::XMLElement;

namespace {

// Checks the shipped manga chapters against three other sources: the student records, the rooms
// and the language files. joinStages turns the rooms into the first stage of each student,
// textKeys turns a language file into the set of keys that have a text, and the test then walks
// the chapters and compares each one with both. A chapter's position is expected to be its
// student's join stage minus one, unless the exception map gives another.
constexpr int kStages = 25;

// Rin Azuma fights in stage 1 beside Umehara, whose chapter holds position 0; hers follows stage 1.
const std::map<std::string, int> kChapterAfterJoining = {{"tennis", 1}};

// The first stage whose room lists each student.
std::map<std::string, int> joinStages() {
    std::map<std::string, int> joins;
    const auto rooms = content_test::openRulesFile("Rooms.xml");
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(rooms->problem, "");
    for (const XMLElement* room : content_test::topLevelElements(rooms->doc)) {
        // A missing or unreadable number counts as stage 0, which makes the expected chapter
        // position -1 and so fails the comparison later instead of passing unnoticed.
        const int number =
            content_test::parseInt(content_test::childText(room, {"room_number"}).value_or("")).value_or(0);
        const XMLElement* students = room->FirstChildElement("students");
        for (const XMLElement* student = students ? students->FirstChildElement("student") : nullptr; student;
             student = student->NextSiblingElement("student")) {
            const std::string name = content_test::childText(student, {"name"}).value_or("");
            auto [entry, added] = joins.emplace(name, number);
            // emplace keeps the entry already there, so a lower stage has to be written by hand. A
            // student met in stage 6 and then in stage 4 ends at 4, whatever the order of the
            // rooms.
            if (!added && number < entry->second) entry->second = number;
        }
    }
    return joins;
}

std::set<std::string> textKeys(const std::string& code) {
    // Opened in binary so that the reader gets the file's bytes with no newline translation.
    std::ifstream in(content_test::assetPath("parameters/Interface-" + code + ".json"), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    std::set<std::string> keys;
    EXPECT_TRUE(readLanguageFile(all.str(), [&keys](const std::string& key, const std::string* text) {
        // A key reported with a null text is left out, so it does not count as a title below.
        if (text) keys.insert(key);
    })) << code;
    return keys;
}

}  // namespace

TEST(ShippedMangas, EachChapterIntroducesTheStudentWhoJoinsAfterItAndIsTitledInEveryLanguage) {
    const auto mangas = content_test::openRulesFile("Mangas.xml");
    ASSERT_EQ(mangas->problem, "");
    const auto students = content_test::openRulesFile("StudentParameters.xml");
    ASSERT_EQ(students->problem, "");
    const content_test::KeyedEntries studentEntries =
        content_test::indexByChildText(content_test::topLevelElements(students->doc), "name");
    const std::map<std::string, int> joins = joinStages();
    std::map<std::string, std::set<std::string>> keysByLanguage;
    // Each language file is read once here, before the loop, not again for every chapter.
    for (const std::string& code : content_test::languageCodes()) keysByLanguage[code] = textKeys(code);

    const std::vector<const XMLElement*> chapters = content_test::topLevelElements(mangas->doc);
    // Without this an empty list would skip the whole loop, and front() further down would have no
    // element to return.
    ASSERT_FALSE(chapters.empty());
    std::set<int> positions;
    for (const XMLElement* chapter : chapters) {
        const std::string name = content_test::childText(chapter, {"name"}).value_or("");
        const std::optional<int> position =
            content_test::parseInt(content_test::childText(chapter, {"position"}).value_or(""));
        // Fatal because the position is dereferenced by the lines that follow.
        ASSERT_TRUE(position.has_value()) << name;
        EXPECT_GE(*position, 0) << name;
        EXPECT_LT(*position, kStages) << name;
        // insert reports false for a position that an earlier chapter already took.
        EXPECT_TRUE(positions.insert(*position).second) << name << " shares its position";
        EXPECT_NE(name, "Funatsu") << "the final chapter is the map's own card";

        const std::string student = content_test::childText(chapter, {"character_name"}).value_or("");
        EXPECT_TRUE(studentEntries.byKey.count(student)) << name << ": '" << student << "' is no student";
        // Fatal because joins.at would throw for a student in no room.
        ASSERT_TRUE(joins.count(student)) << name << ": " << student << " joins no stage";
        const auto exception = kChapterAfterJoining.find(student);
        // A student who joins at stage 4 needs position 3. Tennis joins at stage 1 and would need
        // 0, the same place as umehara, so the map gives 1.
        const int expected =
            exception != kChapterAfterJoining.end() ? exception->second : joins.at(student) - 1;
        EXPECT_EQ(*position, expected) << name << " should come right before " << student << " joins";

        for (const auto& [code, keys] : keysByLanguage) {
            EXPECT_TRUE(keys.count("manga_title_" + name)) << code << " has no title for " << name;
        }
    }
    // The first launch shows the intro chapter with Umehara at position 0.
    const XMLElement* first = chapters.front();
    // The order in the file matters as well as the positions: the entry listed first has to be the
    // one at position 0.
    EXPECT_EQ(content_test::childText(first, {"position"}).value_or(""), "0");
    EXPECT_EQ(content_test::childText(first, {"name"}).value_or(""), "Intro");
    EXPECT_EQ(content_test::childText(first, {"character_name"}).value_or(""), "umehara");
}
