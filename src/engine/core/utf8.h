#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one UTF-8 codec. Decoding is strict: a stray or missing continuation
// byte, an overlong form, a surrogate or a value past U+10FFFF becomes U+FFFD
// for one byte, and decoding goes on at the next byte, so damaged text shows
// where it is damaged instead of vanishing or smuggling a character through.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at text[i] and moves i past it (one byte when it is
// malformed). i must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

} // namespace engine
