// The conversations the map places before its stages: read from the player's language file, a later
// conversation at a position replacing an earlier one, and none when the file cannot be read.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "select_course_fixture.h"
#include "story/dialogue_scene.h"

namespace {

// Gives the map a small conversation file, then a broken one, and checks both the table
// DialogueScene keeps and what a tap on stage 1 passes on. The files are written before the map
// opens. This text has two entries at position 1 and one at position 2, which covers a clash and a
// plain entry together.
constexpr const char* kDialogues = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialogues>
  <dialogue><name>first_talk</name><position>1</position><background>classroom_1.png</background>
    <conversation><line><character>shujinkou</character><text>Hi</text><position>1</position></line></conversation>
  </dialogue>
  <dialogue><name>second_talk</name><position>1</position><background>classroom_1.png</background><conversation/></dialogue>
  <dialogue><name>talk_two</name><position>2</position><background>classroom_2.png</background><conversation/></dialogue>
</dialogues>
)";

TEST_F(SelectCourseTest, AStageCardCarriesTheConversationPlacedBeforeIt) {
    writeRooms(3);
    writeMangas({});
    writeFile("parameters/Dialogues-en.xml", kDialogues);
    openMap();
    // All three entries must be logged, which shows that first_talk was read and then replaced,
    // not skipped.
    EXPECT_TRUE(loggedInOrder({"Dialogue name: first_talk, at position: 1.",
                               "Dialogue name: second_talk, at position: 1.",
                               "Dialogue name: talk_two, at position: 2."}));
    EXPECT_EQ(DialogueScene::getDialogues(),
              (std::map<int, std::string>{{1, "second_talk"}, {2, "talk_two"}}));
    tapCard(card(CourseType::StageCourse, 1));
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('','second_talk','1時間目')"));
}

TEST_F(SelectCourseTest, AnUnreadableConversationFilePlacesNoConversation) {
    writeRooms(2);
    writeMangas({});
    // Neither tag is closed, so parsing fails.
    writeFile("parameters/Dialogues-en.xml", "<dialogues><dialogue>");
    openMap();
    EXPECT_TRUE(logged("parse error at parameters/Dialogues-en.xml"));
    EXPECT_TRUE(DialogueScene::getDialogues().empty());
    tapCard(card(CourseType::StageCourse, 1));
    // The tap still starts the stage, with an empty conversation name as the second argument.
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('','','1時間目')"));
}

}  // namespace
