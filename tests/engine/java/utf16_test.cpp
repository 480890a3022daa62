// Text conversion for the Java side: exact for every valid string, one replacement character
// for each broken piece (the way Java's own decoder counts them).
#include "engine/java/utf16.h"

#include <gtest/gtest.h>

namespace eng::java {
namespace {

TEST(Utf16, ValidTextConvertsBothWaysUnchanged) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"ascii ~", u"ascii ~"},
        {"\x7F", u"\x7F"},
        {"\xC2\x80 \xDF\xBF", u"\u0080 \u07FF"},
        {"\xE0\xA0\x80 \xEF\xBF\xBF", u"\u0800 \uFFFF"},
        {"\xED\x9F\xBF \xEE\x80\x80", u"\uD7FF \uE000"},
        {"你好", u"你好"},
        {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", u"\U00010000 \U0010FFFF"},
        {"\xF0\x9F\x90\x9D", u"\U0001F41D"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, EachBrokenUtf8PieceBecomesOneReplacement) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"\x80", u"\uFFFD"},                                // a lone continuation byte
        {"\xFF x", u"\uFFFD x"},                            // never a lead byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE4\xBD", u"\uFFFD"},                            // cut short at the end
        {"a\xE4\xBD"
         "b",
         u"a\uFFFDb"},                                    // cut short before ASCII
        {"\xF0\x9F\x90 \xE4\xBD\xA0", u"\uFFFD \u4F60"},  // the next character survives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},
        {std::u16string(1, u'\xDC1D') + u"x", "\xEF\xBF\xBDx"},
        {std::u16string{u'\xDC1D', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::u16string{u'\xD83D', u'a'},
         "\xEF\xBF\xBD"
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf16));
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
}  // namespace eng::java
