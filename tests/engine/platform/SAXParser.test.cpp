/*
 * Checks the event parser and the property list reader against small documents, some in memory and
 * some in a temporary directory. For the parser, a recording delegate turns callbacks into
 * strings, so one vector comparison covers content, order and the merging of text. The property
 * list tests look at the finished value tree instead. Failure cases also count log records, since
 * a refusal must produce exactly one line under the right tag.
 */
#include "LogCapture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"
#include "ve/platform/PlistValue.h"
#include "ve/platform/SAXParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;

namespace {

// Writes down every event as text: "<name a=1>", "</name>", "[text]".
class Recorder : public SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        std::string event = std::string("<") + name;
        // Attributes come as alternating name and value pointers ended by a null, hence the step
        // of two; a null array is taken as no attributes.
        for (const char** a = atts; a && *a; a += 2)
            event += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(event + ">");
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("</") + name + ">"); }
    void textHandler(void*, const char* text, int len) override
    {
        // The length decides where the text ends; the code does not count on a terminating zero.
        events.push_back("[" + std::string(text, static_cast<std::size_t>(len)) + "]");
    }
    std::vector<std::string> events;
};

bool parseText(const std::string& xml, Recorder& recorder)
{
    // The parser lives for this one call, while the recorder belongs to the caller and keeps its
    // events afterwards.
    SAXParser parser;
    parser.setDelegator(&recorder);
    return parser.parse(xml.data(), xml.size());
}

} // namespace

TEST(SAXParser, DeliversElementsAttributesAndEachTextOnceAndWhole)
{
    Recorder recorder;
    // Entities, character references and CDATA make expat hand text over in pieces.
    ASSERT_TRUE(parseText("<root kind=\"a\" n=\"2\"><name>fish &amp; chips &#233;</name>"
                          "<delay><![CDATA[0.]]>25</delay><empty/></root>",
                          recorder));
    // One bracketed entry per text run shows the pieces were joined: CDATA "0." and the plain "25"
    // arrive as "[0.25]". Character 233 becomes the two UTF-8 bytes c3 a9, and an empty element
    // still gives a start and an end event, with no text between them.
    std::vector<std::string> expected = {
        "<root kind=a n=2>", "<name>", "[fish & chips \xc3\xa9]", "</name>", "<delay>", "[0.25]", "</delay>", "<empty>",
        "</empty>",          "</root>"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(SAXParser, PassesTextBetweenElementsAsItStands)
{
    Recorder recorder;
    ASSERT_TRUE(parseText("<a>\n  <b> x </b>\n</a>", recorder));
    // Whitespace is not trimmed or dropped, so a delegate that wants only real content has to
    // filter the indentation itself.
    std::vector<std::string> expected = {"<a>", "[\n  ]", "<b>", "[ x ]", "</b>", "[\n]", "</a>"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(SAXParser, RejectsMalformedXmlWithOneLineNamingFileAndLine)
{
    TempDir dir;
    dir.write("bad.xml", "<a>\n<b>\n</a>\n");
    LogCapture log;
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_FALSE(parser.parse(dir.file("bad.xml")));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].tag, "xml");
    EXPECT_NE(log.records()[0].message.find("bad.xml:3"), std::string::npos) << log.records()[0].message;

    log.clear();
    EXPECT_FALSE(parser.parse("", 0)) << "no document at all";
    EXPECT_EQ(log.countTag("xml"), 1u);
}

TEST(SAXParser, FindsFilesThroughTheSearchPathsAndKnowsItsEncodings)
{
    TempDir dir;
    dir.write("defs/anim.xml", "<a>1</a>");
    // The name is resolved as resource root, then search path "defs", then "anim.xml". Both
    // settings sit in the shared FileUtils instance, which is destroyed at the end so that later
    // tests do not inherit them.
    FileUtils::getInstance()->setResourceRoot(dir.path());
    FileUtils::getInstance()->setSearchPaths({"defs"});
    SAXParser parser;
    EXPECT_TRUE(parser.init("utf-8"));
    Recorder recorder;
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse("anim.xml"));
    // Start tag, text and end tag.
    EXPECT_EQ(recorder.events.size(), 3u);

    LogCapture log;
    EXPECT_FALSE(parser.parse("missing.xml"));
    EXPECT_EQ(log.records().size(), 1u) << "only the file reader's line";
    log.clear();
    EXPECT_FALSE(parser.init("EBCDIC"));
    EXPECT_EQ(log.countTag("xml"), 1u);
    FileUtils::destroyInstance();
}

TEST(PlistValue, ReadsNestedDictionariesArraysAndScalars)
{
    TempDir dir;
    dir.write("p.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>a &lt; b</string>
    <key>count</key><integer>-3</integer>
    <key>ratio</key><real>0.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>blank</key><string/>
    <key>list</key><array><integer>1</integer><dict><key>x</key><string>y</string></dict></array>
</dict>
</plist>)");
    PlistValue root;
    ASSERT_TRUE(PlistValue::readFile(dir.file("p.plist"), root));
    ASSERT_TRUE(root.isDictionary());
    ASSERT_EQ(root.entries().size(), 7u);
    EXPECT_EQ(root.entries()[0].first, "name") << "keys keep document order";
    EXPECT_EQ(root.find("name")->asString(), "a < b");
    EXPECT_EQ(root.find("count")->asNumber(), -3);
    EXPECT_EQ(root.find("ratio")->asNumber(), 0.5);
    EXPECT_TRUE(root.find("on")->asBool());
    EXPECT_FALSE(root.find("off")->asBool());
    // An empty string element is a real String value, distinct from None, which marks a value that
    // was never read.
    EXPECT_EQ(root.find("blank")->getType(), PlistValue::Type::String);
    EXPECT_EQ(root.find("blank")->asString(), "");
    const PlistValue* list = root.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->items()[1].find("x")->asString(), "y");
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_EQ(list->find("x"), nullptr) << "an array has no keys";
}

TEST(PlistValue, RefusesWhatIsNoPropertyListWithOneLine)
{
    TempDir dir;
    // 100000 open arrays form well-formed XML, so the refusal has to come from a depth limit in
    // the plist reader, as the "plist" tag in the table confirms. The table keeps a pointer into
    // this string, so it must stay alive and unchanged during the loop.
    std::string deep = "<plist>";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</plist>";
    // A null text means that no file is written. Only the XML syntax error is logged under "xml";
    // the other cases are reported by the plist reader itself.
    const struct {
        const char* name;
        const char* text;
        const char* tag;
    } cases[] = {
        {"missing", nullptr, "plist"},
        {"broken XML", "<plist><dict></plist>", "xml"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>", "plist"},
        {"key outside a dictionary", "<plist><array><key>k</key></array></plist>", "plist"},
        {"unknown element", "<plist><dict><key>k</key><colour>red</colour></dict></plist>", "plist"},
        {"two top-level values", "<plist><dict/><dict/></plist>", "plist"},
        {"no value", "<plist></plist>", "plist"},
        {"nested far too deep", deep.c_str(), "plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string(c.name) + ".plist");
        if (c.text)
            dir.write(std::string(c.name) + ".plist", c.text);
        LogCapture log;
        PlistValue value;
        EXPECT_FALSE(PlistValue::readFile(path, value));
        EXPECT_EQ(value.getType(), PlistValue::Type::None);
        // ASSERT rather than EXPECT, because the next line indexes the first record.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].tag, c.tag);
    }
}
