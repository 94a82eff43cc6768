/*
 * Checks how a Value converts between kinds, hands out its containers, copies, moves and compares.
 * Three tables drive parameterised tests with one named case per row, while plain tests cover
 * steps that build on each other. Reading a scalar as another kind falls back to results such as 0
 * or an empty string and leaves the value alone, whereas mutable container access can change the
 * value itself. The captured log tells the silent change from null apart from a replacement that
 * loses content.
 */
#include "services/engine/core/value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A double takes eight of the sixteen bytes, which leaves eight for the kind and padding. A
// std::string or std::vector held inline would not fit on the usual 64-bit libraries.
static_assert(sizeof(Value) <= 16, "a value stays two words so trees of them stay cheap");

// One source value with the result expected from each scalar reader. A new row has to state all
// five, including the conversions that fall back.
struct Conversion {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.name;
}

class ValueConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversionTest, ReadsAsEveryScalarKind) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    // Floating results are compared exactly, without tolerance. That is why the "float" row
    // expects static_cast<double>(0.8f), about 0.800000012, while the text "0.8" has to parse to
    // the double 0.8 itself.
    EXPECT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// Fractions are cut toward zero: -2.5 reads as -2 and the text "-2.9" as -2. Text counts by its
// leading number, so " +7 apples" gives 7 and "abc" gives 0. The text "true" is true as a bool but
// still 0 as a number. Containers read as zero, false and empty text even when they hold elements.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversionTest,
    ::testing::Values(
        Conversion{"null", Value(), 0, 0.f, 0.0, false, ""},
        Conversion{"integer", Value(12), 12, 12.f, 12.0, true, "12"},
        Conversion{"negativeInteger", Value(-3), -3, -3.f, -3.0, true, "-3"},
        Conversion{"zero", Value(0), 0, 0.f, 0.0, false, "0"},
        Conversion{"float", Value(0.8f), 0, 0.8f, static_cast<double>(0.8f), true, "0.8"},
        Conversion{"double", Value(-2.5), -2, -2.5f, -2.5, true, "-2.5"},
        Conversion{"doubleTenth", Value(0.1), 0, 0.1f, 0.1, true, "0.1"},
        Conversion{"true", Value(true), 1, 1.f, 1.0, true, "true"},
        Conversion{"false", Value(false), 0, 0.f, 0.0, false, "false"},
        Conversion{"intText", Value("12"), 12, 12.f, 12.0, true, "12"},
        Conversion{"realText", Value("0.8"), 0, 0.8f, 0.8, true, "0.8"},
        Conversion{"negativeRealText", Value(std::string("-2.9")), -2, -2.9f, -2.9, true, "-2.9"},
        Conversion{"exponentText", Value("1e3"), 1000, 1000.f, 1000.0, true, "1e3"},
        Conversion{"paddedPrefixText", Value(" +7 apples"), 7, 7.f, 7.0, true, " +7 apples"},
        Conversion{"wordText", Value("abc"), 0, 0.f, 0.0, false, "abc"},
        Conversion{"trueText", Value("true"), 0, 0.f, 0.0, true, "true"},
        Conversion{"zeroText", Value("0"), 0, 0.f, 0.0, false, "0"},
        Conversion{"emptyText", Value(""), 0, 0.f, 0.0, false, ""},
        Conversion{"nullPointerText", Value(static_cast<const char*>(nullptr)), 0, 0.f, 0.0, false, ""},
        Conversion{"vector", Value(ValueVector{Value(1)}), 0, 0.f, 0.0, false, ""},
        Conversion{"map", Value(ValueMap{{"a", Value(1)}}), 0, 0.f, 0.0, false, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// A plain cast of NaN or an out-of-range double to int is undefined behaviour in C++, so the range
// has to be checked before converting. Integers stop at their limits and NaN becomes 0, while
// narrowing to float goes to infinity.
TEST(ValueTest, OutOfRangeNumbersClampInsteadOfOverflowing) {
    EXPECT_EQ(Value(1e20).asInt(), INT_MAX);
    EXPECT_EQ(Value(-1e20).asInt(), INT_MIN);
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value("99999999999").asInt(), INT_MAX);
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::infinity());
    // Just above the largest float but closer to it than to infinity: rounds down, as the text
    // "3.4028235e+38" of FLT_MAX must.
    EXPECT_EQ(Value(3.4028235e38).asFloat(), std::numeric_limits<float>::max());
    // This is the exact midpoint between the largest float, 0x1.fffffep127, and 2^128. Rounding to
    // nearest even goes up here, so it is the smallest double that must become infinity.
    EXPECT_EQ(Value(0x1.ffffffp127).asFloat(), std::numeric_limits<float>::infinity());
}

TEST(ValueTest, ConstContainerAccessOnOtherKindsGivesEmptyContainers) {
    // The const picks the read-only accessors. On a mutable value asValueMap() would replace the 5
    // with an empty map.
    const Value number(5);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);
}

TEST(ValueTest, MutableContainerAccessTurnsANullValueIntoThatContainer) {
    // Has to exist before the value is first touched, so that a message from any of the building
    // steps would be seen.
    velmora_test::LogCapture log;
    Value data;
    // Each missing key yields a null value, which the next asValueMap() turns into a map, so a
    // nested path needs no setup level by level.
    data.asValueMap()["cleared_stages"].asValueMap()["1時間目"].asValueMap()["clear_state"] = 3;
    data.asValueMap()["unlocked_characters"].asValueVector().push_back(Value("tennis"));
    ASSERT_EQ(data.getType(), Value::Type::MAP);
    EXPECT_EQ(
        data.asValueMap().at("cleared_stages").asValueMap().at("1時間目").asValueMap().at("clear_state"),
        Value(3));
    EXPECT_EQ(data.asValueMap().at("unlocked_characters").asValueVector().at(0), Value("tennis"));

    EXPECT_TRUE(log.lines.empty()) << "building from null values says nothing";
}

// A starting value, the container asked of it and the exact message this has to produce.
struct Replacement {
    const char* name;
    Value value;
    bool asMap;  // asValueMap(), else asValueVector()
    const char* logged;
};

void PrintTo(const Replacement& r, std::ostream* os) {
    *os << r.name;
}

class ValueReplacementTest : public ::testing::TestWithParam<Replacement> {};

// A save file's value of the wrong kind is replaced when it is used as a container, and says so.
TEST_P(ValueReplacementTest, ReplacingAValueOfAnotherKindIsLogged) {
    const Replacement& r = GetParam();
    velmora_test::LogCapture log;
    // The parameter is const and shared, so the replacement happens on a copy.
    Value value = r.value;
    if (r.asMap) {
        // Writing through the returned reference shows that it leads to the new container inside
        // the value, which then holds this one entry and nothing of the old content.
        value.asValueMap()["key"] = 1;
        EXPECT_EQ(value, Value(ValueMap{{"key", Value(1)}}));
    } else {
        value.asValueVector().push_back(Value(1));
        EXPECT_EQ(value, Value(ValueVector{Value(1)}));
    }
    // The list must match as a whole: one message for the access, and none from the insertion or
    // the comparison.
    EXPECT_EQ(log.lines, std::vector<std::string>{r.logged});
}

// The rows with 0 and false show that a value reading as false is still not null, so replacing it
// is reported too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueReplacementTest,
    ::testing::Values(
        Replacement{"StringAsList", Value("dropped"), false,
                    "Value: a value of kind string was replaced by an empty list; what it held is lost"},
        Replacement{"ListAsMap", Value(ValueVector{Value(3)}), true,
                    "Value: a value of kind list was replaced by an empty map; what it held is lost"},
        Replacement{"MapAsList", Value(ValueMap{{"stars", Value(3)}}), false,
                    "Value: a value of kind map was replaced by an empty list; what it held is lost"},
        Replacement{"IntegerAsMap", Value(0), true,
                    "Value: a value of kind integer was replaced by an empty map; what it held is lost"},
        Replacement{"BooleanAsList", Value(false), false,
                    "Value: a value of kind boolean was replaced by an empty list; what it held is lost"}),
    velmora_test::caseName<Replacement>);

// Changing the copy's nested list must not reach the original. Sizes 1 and 2 show that the inner
// list was copied along with the outer map.
TEST(ValueTest, CopiesAreDeepAndMovesLeaveNull) {
    Value original(ValueMap{{"list", Value(ValueVector{Value("a")})}});
    Value copy = original;
    copy.asValueMap()["list"].asValueVector().push_back(Value("b"));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 1u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 2u);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 2u);

    Value assigned;
    // Assigns over null first and over a map next, so the second assignment also has to let go of
    // existing content.
    assigned = moved;
    EXPECT_EQ(assigned, moved);
    assigned = Value(7);
    EXPECT_EQ(assigned, Value(7));
}

// The right-hand side lives inside the left one. Destroying the old list before the child has been
// copied or moved out would read freed memory.
TEST(ValueTest, AssigningAValueItsOwnChildKeepsTheChild) {
    Value byCopy(ValueVector{Value(ValueMap{{"k", Value("inner")}})});
    byCopy = byCopy.asValueVector()[0];
    EXPECT_EQ(byCopy, Value(ValueMap{{"k", Value("inner")}}));

    Value byMove(ValueVector{Value(ValueMap{{"k", Value("inner")}})});
    byMove = std::move(byMove.asValueVector()[0]);
    EXPECT_EQ(byMove, Value(ValueMap{{"k", Value("inner")}}));

    Value self("same");
    const Value& alias = self;
    // Self-assignment through a reference: letting go of the old text first would lose the only
    // copy.
    self = alias;
    EXPECT_EQ(self, Value("same"));
}

struct Comparison {
    const char* name;
    Value left;
    Value right;
    bool equal;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Comparison& c, std::ostream* os) {
    *os << c.name;
}

class ValueEqualityTest : public ::testing::TestWithParam<Comparison> {};

TEST_P(ValueEqualityTest, ComparesKindAndContent) {
    const Comparison& c = GetParam();
    EXPECT_EQ(c.left == c.right, c.equal);
    // Requires != to be the exact negation of == in each row.
    EXPECT_EQ(c.left != c.right, !c.equal);
}

// The kind has to match before content counts: 0.5f and 0.5 are the same number in binary and
// still differ. Maps ignore the order in which keys were given, lists do not, and the comparison
// goes down through nested values, as with 2.5 against 2.0 in a list inside a map.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueEqualityTest,
    ::testing::Values(Comparison{"nulls", Value(), Value(), true},
                      Comparison{"sameInt", Value(3), Value(3), true},
                      Comparison{"otherInt", Value(3), Value(4), false},
                      Comparison{"intAndDouble", Value(1), Value(1.0), false},
                      Comparison{"floatAndDouble", Value(0.5f), Value(0.5), false},
                      Comparison{"intAndText", Value(3), Value("3"), false},
                      Comparison{"boolAndInt", Value(true), Value(1), false},
                      Comparison{"sameText", Value("1時間目"), Value(std::string("1時間目")), true},
                      Comparison{"emptyMapAndNull", Value(ValueMap{}), Value(), false},
                      Comparison{"emptyMapAndEmptyVector", Value(ValueMap{}), Value(ValueVector{}), false},
                      Comparison{"sameMap", Value(ValueMap{{"a", Value(1)}, {"b", Value(2)}}),
                                 Value(ValueMap{{"b", Value(2)}, {"a", Value(1)}}), true},
                      Comparison{"mapsDifferInDepth",
                                 Value(ValueMap{{"a", Value(ValueVector{Value(1.5), Value(2.5)})}}),
                                 Value(ValueMap{{"a", Value(ValueVector{Value(1.5), Value(2.0)})}}), false},
                      Comparison{"vectorOrderMatters", Value(ValueVector{Value(1), Value(2)}),
                                 Value(ValueVector{Value(2), Value(1)}), false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
