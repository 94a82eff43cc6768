/*
 * Checks the plist writer and reader against each other, against hand-written XML and against
 * Python's plistlib. Round-trip cases pass through readBack, which serializes a value and parses
 * the text again, while the malformed table calls the parser directly and looks at its return
 * value, its output argument and the log. Tests that need captured log lines or a temporary folder
 * run on the StorageTest fixture; the others are plain tests without shared state. Both tables
 * take their test names from the name field of the row.
 */
#include "services/engine/storage/plist.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "storage_fixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;

// The result starts as a string that a successful parse would replace, so a failed parse can't
// pass for a null value, which the nullRoot case expects. The check is an EXPECT because ASSERT
// macros return without a value and don't compile in a function that returns one.
Value readBack(const Value& written) {
    Value read(std::string("not parsed"));
    EXPECT_TRUE(plist::parse(plist::serialize(written), read)) << plist::serialize(written);
    return read;
}

// The restore point as the battle writes it: nested dictionaries, an array of dictionaries, arrays of
// two reals, a float multiplier.
Value restoreInfo() {
    ValueMap student;
    student["name"] = "tennis";
    student["hp"] = 85;
    student["ascension_level"] = 1;
    student["location"] = ValueVector{Value(208.f), Value(448.5f)};
    // The copy keeps hp and ascension_level, so the two students differ in name and location.
    ValueMap second = student;
    second["name"] = "umehara";
    // 0.1f has no exact binary form while -3.25f has one, so the pair covers a rounded and an
    // exact real.
    second["location"] = ValueVector{Value(0.1f), Value(-3.25f)};
    ValueMap info;
    info["course_id"] = "3時間目";
    info["wave_number"] = 2;
    info["current_cost"] = 40;
    info["nakamura_hp"] = 1000;
    info["clear_state_continue_used"] = false;
    info["clear_state_shujinkou_fainted"] = true;
    info["clear_state_student_fainted"] = false;
    info["cost_multiplier"] = 0.8f;
    info["students"] = ValueVector{Value(student), Value(second)};
    return Value(info);
}

// One row of the round-trip table. The two values differ where writing changes something: floats
// widen to doubles, and null dictionary entries disappear.
struct RoundTrip {
    const char* name;
    Value written;
    Value expected;  // reals come back as DOUBLE
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class PlistRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PlistRoundTripTest, ReadsBackWhatWasWritten) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(readBack(c.written), c.expected) << plist::serialize(c.written);
}

// For rows where the value must come back as it went in; it fills both fields from the same value.
RoundTrip unchanged(const char* name, const Value& value) {
    return RoundTrip{name, value, value};
}

// Strings with an embedded NUL are built with an explicit length, since construction from a bare
// literal would stop at the first NUL. The bell and escape literal is split in two because a hex
// escape takes as many hex digits as follow, and the e of "escape" is one. Null is dropped as a
// dictionary entry but survives as the root. Row names become part of the test names, so they must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistRoundTripTest,
    ::testing::Values(
        unchanged("integer", Value(ValueMap{{"current_gold", Value(1200)}})),
        unchanged("integerLimits", Value(ValueVector{Value(INT_MAX), Value(INT_MIN), Value(0), Value(-1)})),
        unchanged("double", Value(ValueMap{{"last_absolute_time", Value(1700000000.123456789)}})),
        unchanged("doubleEdges", Value(ValueVector{Value(DBL_MAX), Value(DBL_TRUE_MIN), Value(0.1 + 0.2),
                                                   Value(-1.0 / 3.0)})),
        RoundTrip{"floatBecomesDouble", Value(0.8f), Value(0.8)},
        unchanged("booleans", Value(ValueMap{{"yes", Value(true)}, {"no", Value(false)}})),
        unchanged("emptyString", Value("")),
        unchanged("markup", Value("<b>&amp;</b> \"quoted\" 'single' ]]> &#65;")),
        unchanged("japaneseKeyAndText", Value(ValueMap{{"1時間目", Value("教室")}})),
        unchanged("mixedScripts",
                  Value(ValueMap{{"简体", Value(1)}, {"繁體", Value(2)}, {"español ñ", Value(3)}})),
        unchanged("lineBreaks", Value("one\ntwo\r\nthree\rfour")),
        unchanged("surroundingBlanks", Value("  padded\t")),
        unchanged("onlyWhitespace", Value(ValueVector{Value(" "), Value("\t\n"), Value("\r\n  ")})),
        unchanged("controlCharacters", Value("bell\x07"
                                             "escape\x1b")),
        unchanged("nulInside", Value(ValueMap{{"reward_code", Value(std::string("AB\0CD", 5))}})),
        unchanged("nulOnly", Value(std::string(1, '\0'))),
        unchanged("nulAtTheEnds", Value(std::string("\0\0x\0", 4))),
        unchanged("notUtf8", Value(std::string("caf\xe9 \xff\xfe"))),
        unchanged("nonCharacter", Value(std::string("\xef\xbf\xbf"))),
        unchanged("emptyDictionary", Value(ValueMap{})), unchanged("emptyArray", Value(ValueVector{})),
        unchanged("nestedEmptyDictionaries",
                  Value(ValueMap{{"cleared_stages", Value(ValueMap{})},
                                 {"restore_info", Value(ValueMap{})},
                                 {"inner", Value(ValueMap{{"deeper", Value(ValueMap{})}})}})),
        unchanged("arrayOfDictionaries",
                  Value(ValueVector{Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{}),
                                    Value(ValueMap{{"b", Value("x")}})})),
        unchanged("arrayOfArrays", Value(ValueVector{Value(ValueVector{}), Value(ValueVector{Value(1)})})),
        RoundTrip{"arrayOfTwoReals", Value(ValueVector{Value(112.5f), Value(336.f)}),
                  Value(ValueVector{Value(112.5), Value(336.0)})},
        RoundTrip{"nullEntriesLeftOut", Value(ValueMap{{"gone", Value()}, {"kept", Value(1)}}),
                  Value(ValueMap{{"kept", Value(1)}})},
        RoundTrip{"nullRoot", Value(), Value()}),
    [](const auto& test) { return std::string(test.param.name); });

// Beyond 64 bits an integer reads as the nearest double, as beyond the int range; the file around it is
// read as usual.
TEST(PlistTest, IntegersBeyondSixtyFourBitsReadAsDoubles) {
    // The rows cover digits just below 1e20, blanks around the number, a leading plus sign, and a
    // 1 followed by 400 zeros. The last key shows that reading goes on normally after them.
    const std::string xml =
        "<plist><dict>"
        "<key>current_gold</key><integer>99999999999999999999</integer>"
        "<key>debt</key><integer> -18446744073709551616 </integer>"
        "<key>plus</key><integer>+100000000000000000000000</integer>"
        "<key>huge</key><integer>1" +
        std::string(400, '0') +
        "</integer>"
        "<key>int64Max</key><integer>9223372036854775807</integer>"
        "<key>game_started</key><true/>"
        "</dict></plist>";
    Value read;
    ASSERT_TRUE(plist::parse(xml, read));
    const ValueMap& map = read.asValueMap();
    // Doubles near 1e20 are 16384 apart, so 99999999999999999999 rounds to 1e20 itself.
    EXPECT_EQ(map.at("current_gold"), Value(1e20));
    EXPECT_EQ(map.at("debt"), Value(-18446744073709551616.0));
    EXPECT_EQ(map.at("plus"), Value(1e23));
    // The largest double is about 1.8e308, so 1e400 comes out as infinity and does not make the
    // parse fail.
    EXPECT_EQ(map.at("huge"), Value(HUGE_VAL));
    // This one fits in 64 bits but not in an int, so it is a double too; the nearest one is
    // 9223372036854775808, to which the literal here rounds as well.
    EXPECT_EQ(map.at("int64Max"), Value(9223372036854775807.0));
    EXPECT_EQ(map.at("game_started"), Value(true));
}

TEST(PlistTest, AStringThatXmlCannotCarryIsWrittenAsData) {
    // XML 1.0 can't hold a NUL even as a character reference, so the text goes out as base64:
    // bytes 41 42 00 give QUIA, and 43 44 give Q0Q=. Parsing turns data back into a string, which
    // is why the round-trip rows with a NUL still match.
    const std::string text = plist::serialize(Value(std::string("AB\0CD", 5)));
    EXPECT_NE(text.find("<data>QUIAQ0Q=</data>"), std::string::npos) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(plist::serialize(Value("plain")).find("<string>plain</string>"), std::string::npos);
}

TEST_F(StorageTest, AKeyHoldingANulIsLeftOutWithALogLine) {
    // Unlike a string value, a key has no data form to fall back on, so the entry is dropped and
    // its neighbour is kept. The explicit length 3 keeps the NUL in the key.
    const Value read = readBack(Value(ValueMap{{std::string("a\0b", 3), Value(1)}, {"kept", Value(2)}}));
    EXPECT_EQ(read, Value(ValueMap{{"kept", Value(2)}}));
    EXPECT_TRUE(logged("plist: a key holds a NUL character"));
}

TEST(PlistTest, RestorePointRoundTripsFieldByField) {
    const Value read = readBack(restoreInfo());
    const ValueMap& info = read.asValueMap();
    EXPECT_EQ(info.at("course_id"), Value("3時間目"));
    EXPECT_EQ(info.at("wave_number"), Value(2));
    EXPECT_EQ(info.at("clear_state_shujinkou_fainted"), Value(true));
    // The value comes back as the double 0.8; narrowing it with asFloat must give exactly the
    // float that was written.
    EXPECT_EQ(info.at("cost_multiplier").asFloat(), 0.8f);
    const ValueVector& students = info.at("students").asValueVector();
    // Stops the test here on a wrong size, because the indexing below does no bounds check.
    ASSERT_EQ(students.size(), 2u);
    EXPECT_EQ(students[0].asValueMap().at("name"), Value("tennis"));
    EXPECT_EQ(students[1].asValueMap().at("name"), Value("umehara"));
    EXPECT_EQ(students[0].asValueMap().at("hp"), Value(85));
    const ValueVector& location = students[1].asValueMap().at("location").asValueVector();
    ASSERT_EQ(location.size(), 2u);
    EXPECT_EQ(location[0].asFloat(), 0.1f);
    EXPECT_EQ(location[1].asFloat(), -3.25f);
}

TEST(PlistTest, FloatsReadBackBitForBit) {
    // The list holds values that need many digits, both ends of the normal range, the smallest
    // denormal and negative zero. The literal 16777217.f is 2^24 + 1, which a float can't hold, so
    // it is already 16777216 before it is written.
    for (const float value :
         {0.8f, 0.1f, 1.f / 3.f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, -0.f, 16777217.f, 1e-7f}) {
        const float back = readBack(Value(value)).asFloat();
        // Bytes are compared because == treats -0.f and 0.f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
    }
    // NaN is unequal to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(readBack(Value(NAN)).asDouble()));
    EXPECT_EQ(readBack(Value(-INFINITY)).asDouble(), -INFINITY);
}

TEST(PlistTest, OutputIsTheSameWhateverTheInsertionOrder) {
    ValueMap forward;
    ValueMap backward;
    const char* keys[] = {"b", "a", "1時間目", "current_gold", "Z", "10時間目"};
    // Both loops give a key the same number, its index in the array, so the maps differ in
    // insertion order alone.
    for (int i = 0; i < 6; ++i) forward[keys[i]] = i;
    for (int i = 5; i >= 0; --i) backward[keys[i]] = i;
    const std::string text = plist::serialize(forward);
    EXPECT_EQ(text, plist::serialize(backward));
    // Keys are ordered by bytes, not by numeric value: after the shared "1", the "0" is 0x30 and
    // the first byte of 時 is 0xE6, so lesson 10 comes before lesson 1. In the same way Z (0x5A)
    // comes before a (0x61).
    EXPECT_LT(text.find("<key>10時間目</key>"), text.find("<key>1時間目</key>"));
    EXPECT_LT(text.find("<key>Z</key>"), text.find("<key>a</key>"));
    EXPECT_LT(text.find("<key>a</key>"), text.find("<key>b</key>"));
    // Searching backwards from position 0 can match only at the start, so this pins the exact
    // opening of the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n", 0),
              0u);
}

TEST(PlistTest, ReadsForeignFilesWithDatesDataAndExtras) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.com/plist.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <!-- written elsewhere -->\n"
        "  <key>saved</key><date>2024-01-02T03:04:05Z</date>\n"
        "  <key>blob</key><data>\n aGVs\n bG8=\n</data>\n"
        "  <key>big</key><integer>4294967296</integer>\n"
        "  <key>split</key><string>a<!-- c -->b<![CDATA[<c>]]></string>\n"
        "  <key>exp</key><real>2.5E3</real>\n"
        "  <key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
        "  <key>empty</key><string/>\n"
        "</dict></plist>\n";
    Value read;
    ASSERT_TRUE(plist::parse(xml, read));
    const ValueMap& map = read.asValueMap();
    // Dates have no type of their own here and stay as their text.
    EXPECT_EQ(map.at("saved"), Value("2024-01-02T03:04:05Z"));
    // The blanks and line breaks inside the data element are skipped, leaving aGVsbG8=, which
    // decodes to "hello".
    EXPECT_EQ(map.at("blob"), Value("hello"));
    EXPECT_EQ(map.at("big"), Value(4294967296.0));
    // The comment vanishes and the CDATA content is taken literally, so "a", "b" and "<c>" join
    // into one string.
    EXPECT_EQ(map.at("split"), Value("ab<c>"));
    EXPECT_EQ(map.at("exp"), Value(2500.0));
    // When a key is repeated, the later value wins.
    EXPECT_EQ(map.at("dup"), Value(2));
    EXPECT_EQ(map.at("empty"), Value(""));

    // A root dictionary without the XML declaration or the plist element is accepted too.
    Value bare;
    ASSERT_TRUE(plist::parse("<dict><key>k</key><true/></dict>", bare));
    EXPECT_EQ(bare, Value(ValueMap{{"k", Value(true)}}));
}

struct Malformed {
    const char* name;
    std::string xml;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PlistMalformedTest : public StorageTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(PlistMalformedTest, IsRefusedWithALogLineAndLeavesTheOutputAlone) {
    // A recognisable value is put in beforehand, so that a parser which clears or half fills its
    // output before failing is noticed.
    Value out(42);
    EXPECT_FALSE(plist::parse(GetParam().xml, out));
    EXPECT_EQ(out, Value(42));
    // Must stop the test when nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.back().rfind("plist: ", 0), 0u) << lines_.back();
}

// Builds well-formed XML, for example two arrays opened and two closed for depth 2, so a refusal
// can come from the depth but not from the syntax.
std::string deeplyNested(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

// Several rows sit close to input that is accepted elsewhere: blanks around an integer are fine
// but not between two numbers, and an empty string element is valid while an empty real is not.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistMalformedTest,
    ::testing::Values(Malformed{"empty", ""}, Malformed{"notXml", "just some text"},
                      Malformed{"truncated", "<plist><dict><key>a</key><integer>1</integer>"},
                      Malformed{"keyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
                      Malformed{"valueWithoutKey", "<plist><dict><integer>1</integer></dict></plist>"},
                      Malformed{"notAnInteger", "<plist><integer>12abc</integer></plist>"},
                      Malformed{"fractionalInteger", "<plist><integer>1.5</integer></plist>"},
                      Malformed{"signOnlyInteger", "<plist><integer>-</integer></plist>"},
                      Malformed{"twoIntegers", "<plist><integer>1 2</integer></plist>"},
                      Malformed{"notAReal", "<plist><real>fast</real></plist>"},
                      Malformed{"emptyReal", "<plist><real/></plist>"},
                      Malformed{"badBase64", "<plist><data>no*pe</data></plist>"},
                      Malformed{"unknownElement",
                                "<plist><dict><key>a</key><color>red</color></dict></plist>"},
                      Malformed{"twoRoots", "<plist><true/><false/></plist>"},
                      Malformed{"tooDeep", deeplyNested(5000)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StorageTest, NullArrayElementsAreLeftOutWithALogLine) {
    // Leaving out the null moves later elements forward: the 2 written at index 2 is read at index
    // 1.
    const Value read = readBack(Value(ValueVector{Value(1), Value(), Value(2)}));
    EXPECT_EQ(read, Value(ValueVector{Value(1), Value(2)}));
    EXPECT_TRUE(logged("plist: an array element is null"));
}

// The shell's exit status is 0 when python3 is on the path; the output is discarded to keep the
// test log quiet.
bool havePython() {
    return std::system("command -v python3 >/dev/null 2>&1") == 0;
}

// Other tools must be able to read what we write, and we must read what they write.
TEST_F(StorageTest, PythonPlistlibReadsOurFilesAndWeReadItsFiles) {
    // GTEST_SKIP returns from the test, so nothing below runs without the interpreter.
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    Value data = restoreInfo();
    ValueMap save;
    save["restore_info"] = data;
    save["cleared_stages"] = ValueMap{{"1時間目", Value(ValueMap{{"clear_state", Value(3)}})}};
    save["equipped_gear"] = ValueMap{};
    // XML readers turn a raw CR LF into a single LF, so the carriage return reaches Python only if
    // it is written as a character reference.
    save["markup"] = "<&> ]]>\r\n";
    save["blank"] = "   ";
    save["big"] = DBL_MAX;
    // This string and the bell below contain characters XML 1.0 forbids, so they are written as
    // data and Python sees bytes, not text; the script compares them with b'' literals.
    save["nul"] = std::string("code\0tail", 9);
    save["bell"] = "ring\x07";
    const std::string ours = root_ + "/ours.plist";
    ASSERT_TRUE(engine::writeFileAtomically(ours, plist::serialize(save)));

    // The script checks our file, its first argument, then writes its own to the second. Comparing
    // with Python's 0.8 demands the short decimal form: 0.8f widened to a double would be about
    // 0.800000011920929. Backslashes are doubled so that Python, not the C++ compiler, interprets
    // the escapes.
    const std::string check =
        makeFile("check.py",
                 "import plistlib, sys\n"
                 "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                 "r = d['restore_info']\n"
                 "assert r['course_id'] == '3時間目', r\n"
                 "assert r['cost_multiplier'] == 0.8, r\n"
                 "assert r['wave_number'] == 2 and r['clear_state_shujinkou_fainted'] is True\n"
                 "assert r['students'][1]['location'] == [0.1, -3.25], r\n"
                 "assert d['cleared_stages'] == {'1時間目': {'clear_state': 3}}\n"
                 "assert d['equipped_gear'] == {}\n"
                 "assert d['markup'] == '<&> ]]>\\r\\n', repr(d['markup'])\n"
                 "assert d['blank'] == '   '\n"
                 "assert d['big'] == 1.7976931348623157e308\n"
                 "assert d['nul'] == b'code\\x00tail', repr(d['nul'])\n"
                 "assert d['bell'] == b'ring\\x07', repr(d['bell'])\n"
                 "import datetime\n"
                 "out = {'n': -5, 'f': 0.8, 'ok': True, 's': 'a<b&c', '日': [1.5, {}],\n"
                 "       'when': datetime.datetime(2024, 1, 2, 3, 4, 5), 'raw': b'\\x00hi'}\n"
                 "plistlib.dump(out, open(sys.argv[2], 'wb'))\n");
    const std::string theirs = root_ + "/theirs.plist";
    // The single quotes keep a path containing blanks as one argument.
    const std::string command = "python3 '" + check + "' '" + ours + "' '" + theirs + "'";
    // A failed Python assert gives a non-zero exit status before the second file is written, so
    // there would be nothing to read below.
    ASSERT_EQ(std::system(command.c_str()), 0) << plist::serialize(save);

    Value read;
    ASSERT_TRUE(plist::parse(engine::FileUtils::getInstance()->getStringFromFile(theirs), read));
    const ValueMap& map = read.asValueMap();
    EXPECT_EQ(map.at("n"), Value(-5));
    EXPECT_EQ(map.at("f").asFloat(), 0.8f);
    EXPECT_EQ(map.at("ok"), Value(true));
    EXPECT_EQ(map.at("s"), Value("a<b&c"));
    EXPECT_EQ(map.at("日"), Value(ValueVector{Value(1.5), Value(ValueMap{})}));
    // Python writes the datetime as a date element, which is read back as its text.
    EXPECT_EQ(map.at("when"), Value("2024-01-02T03:04:05Z"));
    // Data is read as a plain string, so the leading NUL needs the explicit length 3.
    EXPECT_EQ(map.at("raw"), Value(std::string("\0hi", 3)));
}

}  // namespace
