#pragma once
// A fixture for reading rooms from files a test writes: its own parameters folder ahead of the build's
// asset folder (which supplies the sheets), the obstacle sheet loaded, the log captured, a fixed seed,
// and the battle's obstacle list emptied afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/obstacle.h"
#include "battle/room.h"
#include "battle/student.h"
#include "services/engine/core/ref.h"
#include "support/log_capture.h"
#include "support/sprite_assets_test.h"
#include "support/test_paths.h"

namespace velmora_test {

class RoomFilesTest : public SpriteAssetsTest {
  public:
    static constexpr long kSeed = 1234;

  protected:
    static constexpr const char* kOthersSheet = "spritemaps/OthersSpriteMap-0001.plist";

    void SetUp() override {
        SpriteAssetsTest::SetUp();
        ASSERT_FALSE(files_.path().empty());
        engine::FileUtils::getInstance()->setSearchPaths({files_.path(), assetsDir()});
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kOthersSheet));
        // Every file is written, so that none is taken from the shipped content.
        writeRooms("<room id=\"other\"/>");
        writeSpawns("<room id=\"other\"/>");
        writeBalancing("<balancing/>");
        srand48(kSeed);
    }

    void TearDown() override {
        room_.reset();
        Student::students.clear();
        Obstacle::obstacles.clear();
        SpriteAssetsTest::TearDown();
    }

    void writeRooms(const std::string& xml) { write("parameters/Rooms.xml", xml); }
    void writeSpawns(const std::string& xml) { write("parameters/Spawns.xml", xml); }
    void writeBalancing(const std::string& xml) { write("parameters/Balancing.xml", xml); }

    // A Rooms.xml holding one room "test" with `body` inside it.
    void writeTestRoom(const std::string& body) { writeRooms("<room id=\"test\">" + body + "</room>"); }

    Room& build(const std::string& id = "test") {
        room_ = Room::createWithID(id);
        return *room_;
    }

    LogCapture log_;

  private:
    void write(const std::string& name, const std::string& xml) {
        ASSERT_TRUE(writeFile(files_.path() + "/" + name, xml));
    }

    TempFolder files_;
    engine::RefPtr<Room> room_;
};

}  // namespace velmora_test
