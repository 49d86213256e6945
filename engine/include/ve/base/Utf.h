#pragma once
// Conversions between UTF-8 (the engine's strings) and UTF-16 (Java's strings). Malformed input never fails:
// each broken sequence or lone surrogate becomes U+FFFD, so text from outside can always be shown.
#include <string>
#include <string_view>

namespace ve {

std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

} // namespace ve
