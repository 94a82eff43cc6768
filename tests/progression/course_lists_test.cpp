// The stage map's lists: the stages of the room file in room-number order with their path corners read
// as the battle reads them, and the chapters of the chapter list keyed by position.

#include "progression/course_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/test_paths.h"

namespace {

class CourseListsTest : public ::testing::Test {
  protected:
    // Writes `contents` as a file of the test's folder and returns its path.
    std::string file(const std::string& name, const std::string& contents) {
        const std::string path = folder.path() + "/" + name;
        EXPECT_TRUE(velmora_test::writeFile(path, contents));
        return path;
    }

    velmora_test::TempFolder folder;
    velmora_test::LogCapture log;
};

std::vector<engine::Vec2> corners(std::initializer_list<std::pair<float, float>> points) {
    std::vector<engine::Vec2> list;
    for (const auto& [x, y] : points) list.emplace_back(x, y);
    return list;
}

}  // namespace

TEST_F(CourseListsTest, StagesComeInRoomNumberOrderWithTheirIdsAndCorners) {
    const std::string path = file("Rooms.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<room id="3時間目"><room_number>3</room_number><targets><t>5,1</t><t>1,1</t></targets></room>
<room id="1時間目"><room_number>1</room_number><targets><t>5,2</t><t>2,2</t><t>2,1</t></targets></room>
<stage id="2時間目"><room_number>2</room_number><targets><t>4,4</t></targets></stage>
)");
    const std::vector<CourseStageInfo> stages = readCourseStages(path);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].id, "1時間目");
    EXPECT_EQ(stages[0].room_number, 1);
    EXPECT_EQ(stages[0].targets, corners({{5, 2}, {2, 2}, {2, 1}}));
    EXPECT_EQ(stages[1].id, "2時間目");
    EXPECT_EQ(stages[1].targets, corners({{4, 4}}));
    EXPECT_EQ(stages[2].id, "3時間目");
    EXPECT_EQ(stages[2].room_number, 3);
    EXPECT_EQ(stages[2].targets, corners({{5, 1}, {1, 1}}));
}

// The battle's reading: x at index 0 and y at index 2, each capped at 5; a corner without two digits
// there is skipped and logged; a room without targets has none.
TEST_F(CourseListsTest, CornersReadAsTheBattleReadsThem) {
    const std::string path = file("Rooms.xml", R"(
<room id="a"><room_number>1</room_number><targets><t>7,9</t><t>2;3</t><t>x,1</t><t>1</t><t/><t>0,4 and more</t></targets></room>
<room id="b"><room_number>2</room_number></room>
)");
    const std::vector<CourseStageInfo> stages = readCourseStages(path);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].targets, corners({{5, 5}, {2, 3}, {0, 4}}));
    EXPECT_TRUE(stages[1].targets.empty());
    EXPECT_EQ(log.countContaining("is not a corner \"x,y\" of two digits; skipped."), 3);
    EXPECT_TRUE(
        log.has("Room: room 'b' in '" + path + "' has no targets; its path runs straight to the end."));
}

TEST_F(CourseListsTest, ChaptersAreKeyedByPositionAndALaterOneOfAPositionWins) {
    const std::string path = file("Mangas.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<manga><position>0</position><name>Intro</name><character_name>umehara</character_name></manga>
<chapter><position>3</position><name>Hara</name><character_name>hara</character_name></chapter>
<manga><position>3</position><name>Cute</name></manga>
)");
    const std::map<int, CourseMangaInfo> mangas = readCourseMangas(path);
    ASSERT_EQ(mangas.size(), 2u);
    EXPECT_EQ(mangas.at(0).position, 0);
    EXPECT_EQ(mangas.at(0).name, "Intro");
    EXPECT_EQ(mangas.at(0).character_name, "umehara");
    EXPECT_EQ(mangas.at(3).position, 3);
    EXPECT_EQ(mangas.at(3).name, "Cute");
    EXPECT_EQ(mangas.at(3).character_name, "");
}

TEST_F(CourseListsTest, AFileThatDoesNotParseOrIsMissingGivesNothing) {
    struct Case {
        const char* name;
        const char* contents;  // nothing: the file is not there
    };
    for (const Case& c :
         {Case{"broken.xml", "<room id=\"1\"><room_number>1</room_number>"}, Case{"missing.xml", nullptr}}) {
        SCOPED_TRACE(c.name);
        const std::string path = c.contents ? file(c.name, c.contents) : folder.path() + "/" + c.name;
        log.lines.clear();
        EXPECT_TRUE(readCourseStages(path).empty());
        EXPECT_TRUE(readCourseMangas(path).empty());
        EXPECT_EQ(log.count("parse error at " + path), 2);
    }
}
