/*
 * Checks the UTF-8 helpers that the text code relies on: decoding, encoding, conversion between
 * byte offsets and character indexes, and the CJK test. Malformed input is the main subject. Each
 * bad byte must become one replacement character, and the length and index functions must count in
 * the same way as the decoder, since otherwise an index taken from decoded text would point at the
 * wrong byte.
 */
#include "services/engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace {

using engine::kReplacementCharacter;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

// Checks the decoder and utf8Length against the same row, so the two can't drift apart on bad
// input.
TEST_P(Utf8Decode, DecodesOrReplacesEachBadByte) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected);
    EXPECT_EQ(engine::utf8Length(c.bytes), c.expected.size());
}

// A short name for the table below, where the expected strings with replacements are spelled out
// as character lists.
const char32_t R = kReplacementCharacter;

// Replacement goes byte by byte, not once per broken sequence: the surrogate ED A0 80 gives three,
// and F4 90 80 80, which would lie above U+10FFFF, gives four. A valid character after a truncated
// sequence survives, so E6 97 followed by "b" gives two replacements and "b".
INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode,
                         ::testing::Values(DecodeCase{"empty", "", U""},
                                           DecodeCase{"ascii", "HP 10", U"HP 10"},
                                           DecodeCase{"mixed_widths", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80",
                                                      U"a\u00E9\u65E5\U0001F600"},
                                           DecodeCase{"fullwidth_colon",
                                                      "HP\xEF\xBC\x9A"
                                                      "5",
                                                      U"HP\uFF1A5"},
                                           DecodeCase{"stray_continuation",
                                                      "a\x80"
                                                      "b",
                                                      {U'a', R, U'b'}},
                                           DecodeCase{"truncated_at_end", "a\xE6\x97", {U'a', R, R}},
                                           DecodeCase{"truncated_before_ascii",
                                                      "\xE6\x97"
                                                      "b",
                                                      {R, R, U'b'}},
                                           DecodeCase{"overlong_slash", "\xC0\xAF", {R, R}},
                                           DecodeCase{"overlong_three_byte", "\xE0\x80\xAF", {R, R, R}},
                                           DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{"above_max", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           DecodeCase{"invalid_lead", "\xFF\xFE", {R, R}}),
                         velmora_test::caseName<DecodeCase>);

// A surrogate and a value above U+10FFFF are not Unicode scalars, so the encoder writes EF BF BD,
// the encoding of U+FFFD, for each of them.
TEST(Utf8Encode, RoundTripsScalarsAndReplacesTheRest) {
    const std::u32string text = U"a\u00E9\u65E5\uFF1A\U0001F600";
    EXPECT_EQ(engine::decodeUtf8(engine::encodeUtf8(text)), text);
    EXPECT_EQ(engine::encodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The text has 3 characters of 3 bytes and 6 of 1 byte: 15 bytes, 9 characters. The price
// therefore starts at byte 9 but at character 3.
TEST(Utf8Index, ConvertsBetweenBytesAndCharacters) {
    // "価格：120 GG" - 3-byte characters before the price, as in a localised question.
    const std::string text =
        "\xE4\xBE\xA1\xE6\xA0\xBC\xEF\xBC\x9A"
        "120 GG";
    const size_t priceByte = text.find("120");
    EXPECT_EQ(engine::charIndexFromByteOffset(text, priceByte), 3u);
    EXPECT_EQ(engine::byteOffsetFromCharIndex(text, 3), priceByte);
    EXPECT_EQ(engine::charIndexFromByteOffset(text, 1), 0u) << "a byte inside a character maps to it";
    EXPECT_EQ(engine::charIndexFromByteOffset(text, 4), 1u);
    EXPECT_EQ(engine::charIndexFromByteOffset(text, text.size()), 9u);
    // Positions past the end are clamped in both directions: a too large byte offset gives the
    // character count, and a too large index gives the byte size.
    EXPECT_EQ(engine::charIndexFromByteOffset(text, text.size() + 10), 9u);
    EXPECT_EQ(engine::byteOffsetFromCharIndex(text, 9), text.size());
    EXPECT_EQ(engine::byteOffsetFromCharIndex(text, 100), text.size());
}

TEST(Utf8Index, CountsInvalidBytesAsTheDecoderDoes) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x97b"
    // would be read as one escape.
    const std::string text =
        "a\x80\xE6\x97"
        "b\xE6\x97\xA5"
        "c";
    const std::u32string decoded = engine::decodeUtf8(text);
    ASSERT_EQ(decoded.size(), 7u);  // a, three replacements (the truncated E6 97 gives two), b, 日, c
    // The loop includes index 7, the position just past the last character, which must also
    // survive the round trip.
    for (size_t index = 0; index <= decoded.size(); ++index) {
        const size_t byte = engine::byteOffsetFromCharIndex(text, index);
        EXPECT_EQ(engine::charIndexFromByteOffset(text, byte), index);
    }
    // Four bytes precede "b", and each counts as one character: "a", the stray 80, and the
    // truncated E6 and 97.
    EXPECT_EQ(engine::charIndexFromByteOffset(text, text.find('b')), 4u);
}

// The first list covers kana, kanji, Hangul, fullwidth and ideographic punctuation, and a
// character outside the 16-bit range. The second holds near misses: the ASCII colon, the em dash,
// the replacement character and an emoji are not CJK.
TEST(Utf8Cjk, ClassifiesScriptsAndFullWidthForms) {
    for (char32_t cp : {U'\u3042', U'\u30AB', U'\u65E5', U'\uFF1A', U'\u3002', U'\uAC00', U'\U00020000'})
        EXPECT_TRUE(engine::isCjk(cp)) << std::hex << static_cast<unsigned>(cp);
    for (char32_t cp : {U'a', U' ', U'\u00E9', U':', U'\u2014', kReplacementCharacter, U'\U0001F600'})
        EXPECT_FALSE(engine::isCjk(cp)) << std::hex << static_cast<unsigned>(cp);
}

}  // namespace
