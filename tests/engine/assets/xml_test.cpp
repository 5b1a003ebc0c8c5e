/*
 * Feeds small hand-written documents to xml::parse and checks both of its outcomes: a root node
 * whose name, attributes, children and text can be read back, or an empty result with a message in
 * the optional error string. The malformed cases look for a phrase inside the message, so the
 * wording around it may change. The depth and size limits come from the parser's own constants, so
 * these checks follow when a limit is changed.
 */
#include <gtest/gtest.h>

#include "engine/assets/xml.h"

using namespace engine;

namespace {

TEST(Xml, ElementsAttributesAndText) {
    // One document carries much that must leave no trace in the tree: a byte order mark, the
    // declaration, comments outside and inside the root, and a DOCTYPE whose subset has a comment
    // holding "]>", which must not be taken for its end.
    auto doc = xml::parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- lead -->\n"
                          "<!DOCTYPE map [<!ENTITY e \"x\"><!-- ]> -->]>\n"
                          "<map a=\"1 &lt; 2\" b='single \"q\"' c=\"&#65;&#x42;&amp;&quot;\">\n  <layer name=\"x\"/>\n  <!-- inside -->\n"
                          "  <data>  1,2,\n3  </data>\n  <s>  </s><c><![CDATA[ <raw> ]]></c>\n</map>\n<!-- trail -->");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "map");
    EXPECT_EQ(doc->attributeOr("a"), "1 < 2");
    EXPECT_EQ(doc->attributeOr("b"), "single \"q\"");
    EXPECT_EQ(doc->attributeOr("c"), "AB&\"");
    EXPECT_FALSE(doc->attribute("none"));
    // layer, data, s and c; the comment between them makes no child.
    ASSERT_EQ(doc->children.size(), 4u);
    EXPECT_EQ(doc->text, "") << "indentation between children is dropped";
    EXPECT_EQ(doc->child("layer")->attributeOr("name"), "x");
    EXPECT_EQ(doc->child("data")->text, "  1,2,\n3  ") << "real text keeps its spaces";
    EXPECT_EQ(doc->child("s")->text, "  ") << "a whitespace-only value is a value";
    EXPECT_EQ(doc->child("c")->text, " <raw> ");
}

TEST(Xml, MalformedDocumentsSayWhy) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"<a><b></a>", "mismatch"},
        {"<a>", "mismatch"},
        {"<a x=1/>", "attribute"},
        {"<a x=\"1\"y=\"2\"/>", "attribute"},
        {"<a><!-- open </a>", "comment"},
        {"<a><![CDATA[x</a>", "CDATA"},
        {"<a><!ENTITY x \"y\"></a>", "tag type"},
        {"<1a/>", "tag type"},
        {"<a>&nbsp;</a>", "unknown entity"},
        {"<a x=\"&bogus;\"/>", "unknown entity"},
        {"<a>&amp</a>", "bad reference"},
        {"<a>&#x;</a>", "bad character reference"},
        {"<a>&#12a;</a>", "bad character reference"},
        {"<a>&#0;</a>", "out of range"},
        {"<a>&#xD800;</a>", "out of range"},
        {"<a>&#x110000;</a>", "out of range"},
        // Declared entities are never expanded, and an external one is never fetched.
        {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>", "unknown entity"},
        {"<a/><b/>", "second root"},
        {"text<a/>", "text outside"},
        {"<a/>trailing", "text outside"},
        {"<!-- only a comment -->", "no root"},
        {"", "no root"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(xml::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    };
    // A chain of exactly kMaxDepth elements passes and one more fails, which pins the limit as
    // inclusive.
    EXPECT_TRUE(xml::parse(nested(xml::kMaxDepth)));
    std::string deep;
    EXPECT_FALSE(xml::parse(nested(xml::kMaxDepth + 1), &deep));
    EXPECT_NE(deep.find("too deep"), std::string::npos) << deep;
    // The spaces alone fill the limit, so the seven bytes of tags take the document over it.
    std::string huge = "<a>" + std::string(xml::kMaxDocumentBytes, ' ') + "</a>";
    std::string error;
    EXPECT_FALSE(xml::parse(huge, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
}

} // namespace
