// The shell's fixture cleans up after itself: the game writes its settings into the writable folder, and a
// fixture that left it would add a folder to the system's temporary directory for every case run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell_test_fixture.h"

namespace velmora_test {
namespace {

class OneShellCase : public ShellTest {
  public:
    void TestBody() override {}
    using ShellTest::launchWith;
    using ShellTest::SetUp;
    using ShellTest::TearDown;
    using ShellTest::writable;
};

TEST(ShellFixtureTest, ACaseRemovesItsWritableFolderWithWhatTheGameWroteThere) {
    std::string folder;
    {
        OneShellCase shellCase;
        shellCase.SetUp();
        // The hub's caption asks for the language, which is settled and saved on first use.
        shellCase.launchWith([] { return LoadingScene::createLoadingScene([] {}, {}); });
        folder = shellCase.writable.path();
        shellCase.TearDown();
        ASSERT_FALSE(std::filesystem::is_empty(folder)) << "the game saved its settings there as it closed";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace velmora_test
