/*
 * Pins down how GameConfig cuts separated text into strings, ints and floats, and how it measures
 * a squared distance. A table takes the string splitter through its edge cases; plain tests cover
 * number conversion, appending and the distance. The split functions add to a vector the caller
 * passes in, so a test that reuses one clears it first unless appending is the point.
 */
#include "data/game_config.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> pieces;
};

// GoogleTest finds this by argument lookup and prints the quoted text for a failing case instead
// of the struct's raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class GameConfigSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Text with n commas gives n + 1 pieces, so a lone comma gives two empty ones; only empty text
// breaks the pattern and gives none.
TEST_P(GameConfigSplitTest, SplitsAtEveryCommaKeepingEmptyPieces) {
    std::vector<std::string> out;
    GameConfig::splitToString(GetParam().text, ',', out);
    EXPECT_EQ(out, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Texts, GameConfigSplitTest,
                         ::testing::Values(SplitCase{"empty", "", {}}, SplitCase{"one_piece", "a", {"a"}},
                                           SplitCase{"three_pieces", "a,b,c", {"a", "b", "c"}},
                                           SplitCase{"trailing_comma", "1,2,", {"1", "2", ""}},
                                           SplitCase{"only_a_comma", ",", {"", ""}},
                                           SplitCase{"empty_middle", "3,,5", {"3", "", "5"}},
                                           SplitCase{"spaces_kept", " x , y", {" x ", " y"}}),
                         velmora_test::caseName<SplitCase>);

TEST(GameConfigTest, IntPiecesConvertWithAtoiAndEmptyOnesBecomeZero) {
    std::vector<int> out;
    GameConfig::splitToInt("3,,5", ',', out);
    EXPECT_EQ(out, (std::vector<int>{3, 0, 5}));
    out.clear();
    GameConfig::splitToInt("12abc,-4,x,", ',', out);
    EXPECT_EQ(out, (std::vector<int>{12, -4, 0, 0}));
    // Beyond the int range (undefined for atoi itself) a piece becomes the nearest int.
    out.clear();
    GameConfig::splitToInt(" +7,99999999999999999999,-99999999999999999999", ',', out);
    EXPECT_EQ(out, (std::vector<int>{7, INT_MAX, INT_MIN}));
}

TEST(GameConfigTest, FloatPiecesConvertWithStrtod) {
    std::vector<float> out;
    GameConfig::splitToFloat("1.5,0.8,,2e1", ',', out);
    EXPECT_EQ(out, (std::vector<float>{1.5f, 0.8f, 0.f, 20.f}));
}

TEST(GameConfigTest, SplittingAppendsWithoutClearingAndEmptyTextAppendsNothing) {
    std::vector<int> out{7};
    GameConfig::splitToInt("", ',', out);
    EXPECT_EQ(out, (std::vector<int>{7}));
    GameConfig::splitToInt("1,2", ',', out);
    EXPECT_EQ(out, (std::vector<int>{7, 1, 2}));
}

// From (1, 2) to (4, 6) is 3 across and 4 up: 9 + 16 = 25. No root is taken, so compare the result
// with a squared radius.
TEST(GameConfigTest, DistancePowIsTheSquaredDistance) {
    EXPECT_FLOAT_EQ(GameConfig::distancePow(engine::Vec2(1, 2), engine::Vec2(4, 6)), 25.f);
    EXPECT_FLOAT_EQ(GameConfig::distancePow(engine::Vec2(-3, 0), engine::Vec2(-3, 0)), 0.f);
}

}  // namespace
