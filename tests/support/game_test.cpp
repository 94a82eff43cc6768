/*
 * Makes one headless app per test from a delegate and options prepared beforehand, with
 * adjustOptions running last so that a fixture can override even the folders.
 */
#include "support/game_test.h"

#include "services/engine/scene/scene.h"
#include "support/room_files.h"
#include "testing/stage_road.h"

namespace velmora_test {

void GameTest::SetUp() {
    // A failed ASSERT returns from SetUp at once, leaving `app` null.
    ASSERT_FALSE(writable.path().empty());
    delegate.setFirstScene(velmora_testing::afterTheRules([] { return engine::Scene::create(); }));
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = assetsDir();
    options.writableFolder = writable.path();
    adjustOptions(options);
    app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
}

void GameTest::TearDown() {
    app.reset();
}

void GameTest::writeFile(const std::string& relativePath, const std::string& text) const {
    const std::string path = writable.path() + "/" + relativePath;
    // The qualifier is needed: a bare writeFile would find this member first and call itself
    // without end.
    EXPECT_TRUE(velmora_test::writeFile(path, text)) << "could not write " << path;
}

void GameTest::writeRoom(const std::string& id, const std::string& roomBody,
                         const std::string& wavesXml) const {
    EXPECT_TRUE(writeRoomFiles(writable.path(), id, roomBody, wavesXml))
        << "could not write the room files under " << writable.path();
}

}  // namespace velmora_test
