#include <gtest/gtest.h>

#include "engine/assets/xml.h"

using namespace engine;

namespace {

TEST(Xml, ElementsAttributesAndText) {
    auto doc = xml::parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- lead -->\n"
                          "<map a=\"1 &lt; 2\" b='single \"q\"'>\n  <layer name=\"x\"/>\n  <!-- inside -->\n"
                          "  <data>  1,2,\n3  </data>\n  <s>  </s><c><![CDATA[ <raw> ]]></c>\n</map>\n<!-- trail -->");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "map");
    EXPECT_EQ(doc->attributeOr("a"), "1 < 2");
    EXPECT_EQ(doc->attributeOr("b"), "single \"q\"");
    EXPECT_FALSE(doc->attribute("none"));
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
        {"<a><b></a>", "mismatched end tag"},
        {"<a x=1/>", "unquoted attribute"},
        {"<a x=\"<\"/>", "'<' in attribute value"},
        {"<a>&nbsp;</a>", "unknown entity"},
        {"<a>", "unterminated element"},
        {"<a/><b/>", "second root"},
        {"text<a/>", "text outside"},
        {"<!-- only a comment -->", "no root"},
        {"<a><!-- open </a>", "unterminated markup"},
        {"<a><![CDATA[x</a>", "unterminated CDATA"},
        {"<a><!ENTITY x \"y\"></a>", "unexpected declaration"},
        {"<a x=\"1\"y=\"2\"/>", "missing space"},
        {"<1a/>", "bad name"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(xml::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    std::string huge = "<a>" + std::string(xml::kMaxDocumentBytes, ' ') + "</a>";
    std::string error;
    EXPECT_FALSE(xml::parse(huge, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
}

} // namespace
