// The log keeps every line the game writes exactly as formatted, one line per call.

#include "services/engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Collects each line in the fixture. The sink captures this, so it must be replaced again
        // before the fixture goes away.
        previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(previous_); }

    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

TEST_F(LogTest, EachCallIsOneLineFormattedAsPrintfWould) {
    engine::log("Dark Matter multiplier changed -> (%f)", 1.0 - 0.25f);
    engine::log("LoadingScene::createLoadingScene('%s','%s','%s')", "", "talk_1", "1時間目");
    engine::log("GameControl: %d of %s", -3, "gold");
    // The newline at the end is not part of the stored line, and the doubled percent sign comes
    // out as one.
    engine::log("100%% done\n");
    // An empty message still counts as a line, hence the empty string at the end of the expected
    // list.
    engine::log("%s", "");
    EXPECT_EQ(lines, (std::vector<std::string>{"Dark Matter multiplier changed -> (0.750000)",
                                               "LoadingScene::createLoadingScene('','talk_1','1時間目')",
                                               "GameControl: -3 of gold", "100% done", ""}));
}

TEST_F(LogTest, LongLinesAreKeptWhole) {
    const std::string text(5000, 'x');
    engine::log("start %s end", text.c_str());
    // The 5010 characters must arrive in one call to the sink, neither cut nor split.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "start " + text + " end");
}

}  // namespace
