/*
 * Checks counting and cutting UTF-8 text by characters instead of bytes, including malformed and
 * truncated input. The byte strings are written as escapes so that the expected byte lengths can
 * be read off the tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/utf8.h"

// The lead byte says how many bytes to skip, and the skip stops at the end of the text. So FC,
// which announces six bytes, counts as one character with just one byte after it, while FF and FE
// count as one each.
TEST(Utf8, CountsCharactersByTheirLeadByte) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x91\x80", 3}, // three 3-byte characters
        {"a\xC3\xA9z", 3},
        {"\xF0\x9F\x98\x80!", 2},
        {"ab\xE4\xBD", 3}, // cut short at the end: one character, no reading past it
        {"\xFC\x80", 1},
        {"\xFF\xFE", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(getUtf8Length(c.text), c.count) << c.text;
    EXPECT_EQ(getUtf8Length(nullptr), 0);
}

// The range is half open: 1..3 of "hello" is "el". A negative start counts as 0 and an end past
// the text is cut back to it. A start at or past the end gives null, whereas an empty range inside
// the text gives "".
TEST(Utf8, CutsByCharacters) {
    const char* three = "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x91\x80";
    struct Case {
        const char* text;
        int start, end;
        const char* result; // null = none
    } cases[] = {
        {three, 1, 5, "\xE5\xA5\xBD\xE5\x91\x80"}, // last two characters, 6 bytes
        {three, 0, 1, "\xE4\xBD\xA0"},
        {three, 3, 4, nullptr},                    // start at the end
        {three, 7, 9, nullptr},
        {"hello", 1, 3, "el"},
        {"hello", 2, 2, ""},
        {"hello", -2, 2, "he"},
        {"", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
        const char* cut = subUtfString(c.text, c.start, c.end);
        if (!c.result) {
            EXPECT_EQ(cut, nullptr);
        } else {
            // Stops the test on null, since the string comparison below has to tell an empty cut
            // from none.
            ASSERT_NE(cut, nullptr);
            EXPECT_STREQ(cut, c.result);
        }
    }
}

TEST(Utf8, ALongCutStopsAtTheLastWholeCharacterThatFits) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "\xE4\xBD\xA0"; // 1200 bytes
    const char* cut = subUtfString(text.c_str(), 0, 400);
    ASSERT_NE(cut, nullptr);
    // 341 three-byte characters take 1023 bytes; one more would end at 1026, so it is left out
    // whole, not split.
    EXPECT_EQ(std::string(cut).size(), 1023u); // 341 characters
    EXPECT_EQ(getUtf8Length(cut), 341);
}
