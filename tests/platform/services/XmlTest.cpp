/*
 * Tests parsing XML text into a document and walking its nodes by element name, attribute and
 * text. Missing things are answered with empty values, so lookups can be chained without a check
 * at each step. Parse failures come back as an empty result plus a message.
 */
#include "platform/services/Xml.h"

#include <gtest/gtest.h>

namespace mm {
namespace {

constexpr const char* kEntries = R"(<?xml version="1.0"?>
<feed version="2">
  <entry id="a">
    <title>First &amp; best</title>
    <link>https://example.com/a</link>
  </entry>
  <note>skipped</note>
  <entry id="b">
    <title><![CDATA[Second <b>]]></title>
  </entry>
</feed>
)";

TEST(Xml, ReadsEntriesWithChildElements) {
    std::string error;
    std::optional<XmlDocument> doc = ParseXml(kEntries, &error);
    ASSERT_TRUE(doc) << error;
    XmlNode feed = doc->root();
    EXPECT_EQ(feed.name(), "feed");
    EXPECT_EQ(feed.attribute("version"), "2");
    EXPECT_EQ(feed.attribute("missing"), std::nullopt);
    // Two entries and the note; the line breaks and indentation between them do not count as
    // children.
    EXPECT_EQ(feed.children().size(), 3u);

    std::vector<XmlNode> entries = feed.children("entry");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].attribute("id"), "a");
    EXPECT_EQ(entries[0].child("title").text(), "First & best");
    EXPECT_EQ(entries[0].child("link").text(), "https://example.com/a");
    EXPECT_EQ(entries[1].child("title").text(), "Second <b>");

    // A child that is not there gives a node that tests false yet can still be asked for text,
    // attributes and children.
    XmlNode none = entries[1].child("link");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.text(), "");
    EXPECT_EQ(none.attribute("x"), std::nullopt);
    EXPECT_TRUE(none.children().empty());
}

TEST(Xml, NodesOutliveTheirDocument) {
    XmlNode title;
    {
        std::optional<XmlDocument> doc = ParseXml(kEntries, nullptr);
        ASSERT_TRUE(doc);
        // The document dies at the end of this block, so the node itself has to keep the parsed
        // data alive.
        title = doc->root().child("entry").child("title");
    }
    EXPECT_EQ(title.text(), "First & best");
}

TEST(Xml, MalformedTextIsAnError) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"<a><b></a>", "line 1"}, {"<a>\n<b>\n</c></a>", "line 3"}, {"<a>unclosed", "line 1"},
        {"", "element"},          {"just text", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseXml(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " → " << error;
    }
}

}  // namespace
}  // namespace mm
