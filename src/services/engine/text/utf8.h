#pragma once
// UTF-8 helpers for text layout and letter ranges. Decoding never fails: every byte that does not start
// a well-formed sequence (stray continuation bytes, truncated or overlong sequences, surrogates, values
// above U+10FFFF) becomes one U+FFFD and decoding goes on with the next byte. Character indexes count
// decoded code points, so a byte offset and a character index convert into each other with the same
// rule the decoder uses.

#include <cstddef>
#include <string>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at byte `pos` and moves `pos` past it. `pos` must be below
// text.size().
char32_t decodeUtf8At(const std::string& text, size_t& pos);

// Every code point of `text`, in order.
std::u32string decodeUtf8(const std::string& text);

// Appends the UTF-8 form of `cp` to `out`; values that are not scalar values append U+FFFD.
void appendUtf8(std::string& out, char32_t cp);
std::string encodeUtf8(const std::u32string& text);

// Number of characters (decoded code points) in `text`.
size_t utf8Length(const std::string& text);

// Index of the character that the byte at `byteOffset` belongs to; offsets at or past the end give
// the character count.
size_t charIndexFromByteOffset(const std::string& text, size_t byteOffset);

// Byte offset at which character `charIndex` starts; indexes at or past the end give text.size().
size_t byteOffsetFromCharIndex(const std::string& text, size_t charIndex);

// True for characters of the Chinese, Japanese and Korean scripts and their full-width punctuation and
// forms (e.g. "：" U+FF1A). A line may break before and after any of them.
bool isCjk(char32_t cp);

}  // namespace engine
