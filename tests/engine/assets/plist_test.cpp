/*
 * Exercises the plist reader from text to typed values, then the small string parsers that sit
 * beside it. Well-formed documents are built with wrap(), parsed once and read back through the
 * as...() accessors, which take an optional fallback. Malformed documents go to parsePlist() bare
 * and must come back as a null value plus a single log line. Brace strings and base64 are tested
 * directly, without any XML around them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/plist.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Adds the XML declaration, DOCTYPE and plist element that real files carry, so each document
// built with it also proves that an ordinary DOCTYPE is accepted.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(Plist, ReadsEveryValueType) {
    PlistValue v = parsePlist(wrap(R"(
<dict>
  <key>name</key><string>Tom &amp; &quot;Jerry&quot; &#x263A;&#65;</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>0.25</real>
  <key>big</key><real>1e3</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2024-05-01T10:00:00Z</date>
  <key>blob</key><data>
    SGVs
    bG8=
  </data>
  <key>list</key><array><integer>1</integer><string>two</string><array/></array>
  <key>nested</key><dict><key>inner</key><string><![CDATA[<raw & text>]]></string></dict>
  <key>empty</key><string/>
</dict>)"));
    ASSERT_TRUE(v.isDict());
    // The literal is split before A because a hex escape takes as many hex digits as follow, and A
    // is one. The three bytes are the UTF-8 form of U+263A, and the A itself comes from the
    // reference &#65;.
    EXPECT_EQ(v["name"].asString(), "Tom & \"Jerry\" \xE2\x98\xBA" "A");
    EXPECT_EQ(v["count"].type(), PlistValue::Type::Integer);
    EXPECT_EQ(v["count"].asInt(), -42);
    EXPECT_DOUBLE_EQ(v["ratio"].asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(v["big"].asDouble(), 1000);
    EXPECT_TRUE(v["on"].asBool());
    EXPECT_EQ(v["off"].type(), PlistValue::Type::Bool);
    // The fallback is true on purpose: a reader that ignored the stored false and returned its
    // fallback would fail here.
    EXPECT_FALSE(v["off"].asBool(true));
    EXPECT_EQ(v["when"].type(), PlistValue::Type::Date);
    EXPECT_EQ(v["when"].asString(), "2024-05-01T10:00:00Z");
    // The text is broken over two indented lines in the document, so the decoder has to skip
    // whitespace to join SGVs and bG8= into Hello.
    EXPECT_EQ(std::string(v["blob"].data().begin(), v["blob"].data().end()), "Hello");
    ASSERT_EQ(v["list"].size(), 3u);
    EXPECT_EQ(v["list"][1].asString(), "two");
    EXPECT_TRUE(v["list"][2].isArray());
    // An index past the end gives null instead of failing, and the absent key below does the same,
    // so lookups can be chained without checking each step.
    EXPECT_TRUE(v["list"][9].isNull());
    EXPECT_EQ(v["nested"]["inner"].asString(), "<raw & text>");
    EXPECT_TRUE(v["empty"].isString());
    // An empty string element is a present value, so the fallback "x" must not replace it.
    EXPECT_EQ(v["empty"].asString("x"), "");
    EXPECT_TRUE(v["absent"]["deeper"].isNull());
}

TEST(Plist, LenientReadersConvertBetweenTextAndNumbers) {
    PlistValue v = parsePlist(wrap(
        "<dict><key>s</key><string> 12 </string><key>f</key><string>0.5</string>"
        "<key>yes</key><string>true</string><key>bad</key><string>abc</string>"
        "<key>r</key><real>7.9</real><key>dup</key><integer>1</integer><key>dup</key><integer>2</integer></dict>"));
    EXPECT_EQ(v["s"].asInt(), 12);
    EXPECT_FLOAT_EQ(v["f"].asFloat(), 0.5f);
    // Conversion to int drops the fraction instead of rounding: 0.5 gives 0 here, and 7.9 gives 7
    // below.
    EXPECT_EQ(v["f"].asInt(), 0);
    EXPECT_TRUE(v["yes"].asBool());
    // Text that is not a number yields the caller's fallback, not 0.
    EXPECT_EQ(v["bad"].asInt(-1), -1);
    EXPECT_EQ(v["r"].asInt(), 7);
    EXPECT_EQ(v["r"].asString(), "7.9");
    EXPECT_EQ(v["dup"].asInt(), 2) << "a repeated key keeps the later value";
}

TEST(Plist, MalformedInputGivesNullAndOneLine) {
    // Each entry breaks one rule. The twenty-digit integer does not fit in 64 bits, and &#x110000;
    // is one past the last Unicode code point, 10FFFF.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",              // key without value
        "<plist><dict><string>a</string></dict></plist>",        // value without key
        "<plist><integer>12x</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>",
        "<plist><real>fast</real></plist>",
        "<plist><data>!!!</data></plist>",
        "<plist><blob/></plist>",
        "<plist><string>a</plist>",
        "<plist><string>&bogus;</string></plist>",
        "<plist><string>&#0;</string></plist>",
        "<plist><string>&#x110000;</string></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><string>a</string></plist><plist/>",
        // Entities declared in a DOCTYPE are never expanded.
        "<!DOCTYPE p [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><plist><string>&b;</string></plist>",
    };
    for (const char* text : cases) {
        // Constructed inside the loop so that the count of one belongs to this text alone.
        log::Capture cap;
        EXPECT_TRUE(parsePlist(text).isNull()) << text;
        EXPECT_EQ(cap.lines().size(), 1u) << text;
        EXPECT_TRUE(cap.contains("plist:")) << text;
    }
}

TEST(Plist, NestingIsBounded) {
    // Builds arrays nested to the given depth, closed correctly, so that depth is the sole reason
    // to refuse the result.
    auto nested = [](int depth) {
        std::string s = "<plist>";
        for (int i = 0; i < depth; ++i) s += "<array>";
        for (int i = 0; i < depth; ++i) s += "</array>";
        return s + "</plist>";
    };
    EXPECT_TRUE(parsePlist(nested(50)).isArray());
    log::Capture cap;
    // A reader that recursed once per level without a limit could exhaust the stack here. The test
    // fixes no exact limit: 50 levels must pass and 100000 must not.
    EXPECT_TRUE(parsePlist(nested(100000)).isNull());
    EXPECT_TRUE(cap.contains("too deep"));
}

TEST(Plist, BraceStrings) {
    EXPECT_EQ(rectFromString("{{2,4},{30,40}}"), Rect(2, 4, 30, 40));
    // Spaces, signs, fractions and exponents are all accepted inside the braces; 3e1 reads as 30.
    EXPECT_EQ(rectFromString("{{-1.5, 2}, {3e1, 4}}"), Rect(-1.5f, 2, 30, 4));
    EXPECT_EQ(vec2FromString("{1,-2}"), Vec2(1, -2));
    EXPECT_EQ(sizeFromString("{40,52}"), Size(40, 52));
    EXPECT_FALSE(rectFromString("{{1,2},{3}}"));
    EXPECT_FALSE(vec2FromString(""));
    EXPECT_FALSE(sizeFromString("{abc}"));
}

TEST(Plist, Base64) {
    // Turns a failed decode into the marker "<bad>", which keeps it apart from the empty string
    // that a successful decode of "" gives.
    auto text = [](std::string_view s) {
        auto b = decodeBase64(s);
        return b ? std::string(b->begin(), b->end()) : std::string("<bad>");
    };
    EXPECT_EQ(text("TWFu"), "Man");
    EXPECT_EQ(text("TWE="), "Ma");
    EXPECT_EQ(text("TQ=="), "M");
    EXPECT_EQ(text(" T W\nFu "), "Man");
    EXPECT_EQ(text(""), "");
    // One character carries six bits, too few for a byte. The cases after it are data following
    // the padding and a dash, which is outside the standard alphabet.
    EXPECT_EQ(text("T"), "<bad>");
    EXPECT_EQ(text("TQ==TQ=="), "<bad>");
    EXPECT_EQ(text("TW-u"), "<bad>");
}

} // namespace
