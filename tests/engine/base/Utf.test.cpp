#include "ve/base/Utf.h"

#include <gtest/gtest.h>

#include <string>

using ve::utf16ToUtf8;
using ve::utf8ToUtf16;

TEST(Utf, WellFormedTextRoundTrips)
{
    const std::string samples[] = {
        "",          "Velmora", "caf\u00e9", "Velmora \u2014 \u706b\u9e21 \U0001F983", std::string("nul\0inside", 10),
        "\U0010FFFF"};
    for (const std::string& text : samples)
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text) << text;
    EXPECT_EQ(utf8ToUtf16("\U0001F983"), (std::u16string{0xD83E, 0xDD83}));
    EXPECT_EQ(utf16ToUtf8(u"\u706b"), "\xE7\x81\xAB");
}

TEST(Utf, MalformedInputBecomesReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case fromUtf8[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},       // a byte that never starts a sequence
        {"\xC3", u"\uFFFD"}, // truncated at the end
        {"\xE7\x81"
         "a",
         u"\uFFFD\uFFFDa"},                                // truncated before an ASCII byte, which survives
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate (modified UTF-8)
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const Case& c : fromUtf8)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;

    const Case fromUtf16[] = {
        {"\xEF\xBF\xBD"
         "a",
         std::u16string{0xD83E, u'a'}},                  // high surrogate without its pair
        {"a\xEF\xBF\xBD", std::u16string{u'a', 0xDD83}}, // low surrogate alone
        {"\xEF\xBF\xBD", std::u16string{0xD83E}},        // high surrogate at the end
    };
    for (const Case& c : fromUtf16)
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
}
