// Counting and cutting UTF-8 text by characters. A character's length comes
// from its first byte alone (0xC0-0xDF: 2, 0xE0-0xEF: 3, 0xF0-0xF7: 4,
// 0xF8-0xFB: 5, 0xFC-0xFD: 6, anything else 1); a sequence cut short by the
// end of the text counts as one character that ends there.
#pragma once

// Number of characters of a zero-terminated text (0 for null).
int getUtf8Length(const char* text);

// Characters [start, end) of the text in a buffer of 1024 bytes that the next
// call overwrites; null when start is at or past the last character. A cut
// longer than the buffer stops at the last whole character that fits.
// Main thread only.
const char* subUtfString(const char* text, int start, int end);
