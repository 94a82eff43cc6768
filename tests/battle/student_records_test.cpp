// A student's numbers come from its rules records as they stand at each use: a record changed, added
// or read again from the rules file while the student sits is what the next look-up sees.

#include <gtest/gtest.h>

#include <string>

#include "battle/student.h"
#include "data/game_control.h"
#include "services/engine/storage/file_utils.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

class StudentRecordsTest : public BattleUnitsTest {
  protected:
    // A rules file of the fixture's eight records and "tsundere", in another order, each with a range of
    // its own: 90 for the first, 91 for the next and so on.
    void writeStudentParameters() {
        std::string xml;
        int range = 90;
        for (const char* name :
             {"tsundere", "generic", "nakamura", "shujinkou", "yanki", "cute", "hara", "tennis", "umehara"}) {
            xml += std::string("<student><name>") + name + "</name><range>" + std::to_string(range++) +
                   "</range><hp>100</hp></student>";
        }
        // Into the fixture's own folder, searched before the assets.
        const std::string folder = engine::FileUtils::getInstance()->getSearchPaths().front();
        ASSERT_TRUE(writeFile(folder + "/parameters/StudentParameters.xml", xml));
    }
};

TEST_F(StudentRecordsTest, EveryLookUpSeesTheRecordsAsTheyStandNow) {
    Student* umehara = seat("umehara", {1.f, 3.f});
    Student* tsundere = seat("tsundere", {3.f, 3.f});
    ASSERT_TRUE(umehara && tsundere);
    EXPECT_FLOAT_EQ(umehara->getRange(), 150.f);
    EXPECT_FLOAT_EQ(tsundere->getRange(), 0.f);

    // Changed in place.
    GameControl::student_parameters["umehara"].range = {210.f};
    EXPECT_FLOAT_EQ(umehara->getRange(), 210.f);
    // Added for a student that had none.
    GameControl::student_parameters["tsundere"] = fighter("tsundere");
    EXPECT_FLOAT_EQ(tsundere->getRange(), 150.f);
    EXPECT_EQ(tsundere->getMaxLevel(), 3);

    // The tables read again from the rules file, as many records as before but new ones.
    writeStudentParameters();
    ASSERT_EQ(GameControl::student_parameters.size(), 9u);
    GameControl::getInstance()->loadStudentParameters();
    ASSERT_EQ(GameControl::student_parameters.size(), 9u);
    EXPECT_FLOAT_EQ(umehara->getRange(), 98.f);
    EXPECT_FLOAT_EQ(tsundere->getRange(), 90.f);
    EXPECT_EQ(tsundere->getMaxLevel(), 0);
}

TEST_F(StudentRecordsTest, ACopiedOrSoldSeatReadsItsNewCharacter) {
    GameControl::student_parameters["tennis"].range = {300.f};
    Student* seatHolder = seat("generic", {2.f, 1.f});
    ASSERT_NE(seatHolder, nullptr);
    EXPECT_FLOAT_EQ(seatHolder->getRange(), 0.f);
    seatHolder->copy("tennis");
    EXPECT_FLOAT_EQ(seatHolder->getRange(), 300.f);
    seatHolder->sell();
    EXPECT_EQ(seatHolder->getName(), "generic");
    EXPECT_FLOAT_EQ(seatHolder->getRange(), 0.f);
}

}  // namespace
}  // namespace velmora_test
