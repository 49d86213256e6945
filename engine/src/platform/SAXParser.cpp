/*
 * Feeds a whole XML document to expat and passes its events on to a delegate. Both parse() forms
 * end in parseNamed(), which sets up one expat parser and a state on its own stack for the
 * callbacks. Text is held back until the next tag, so the delegate sees text and tags in document
 * order. When parsing fails, events from before the fault have already reached the delegate.
 */
#include "ve/platform/SAXParser.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"

#include <expat.h>
#include <strings.h>

#include <climits>

namespace ve {

namespace {

constexpr const char* kTag = "xml";

// Gathers expat's pieces of character data so that the delegate gets them in one call.
struct ParseState {
    SAXParser* parser;
    SAXDelegator* delegator;
    std::string text;

    void flushText()
    {
        // An element without text causes no call, so a delegate must not wait for one.
        if (text.empty())
            return;
        if (delegator)
            delegator->textHandler(parser, text.data(), static_cast<int>(text.size()));
        text.clear();
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts)
{
    auto* state = static_cast<ParseState*>(user);
    state->flushText();
    if (state->delegator)
        state->delegator->startElement(state->parser, name, atts);
}

void XMLCALL onEnd(void* user, const XML_Char* name)
{
    auto* state = static_cast<ParseState*>(user);
    state->flushText();
    if (state->delegator)
        state->delegator->endElement(state->parser, name);
}

void XMLCALL onText(void* user, const XML_Char* text, int len)
{
    // The pieces have no terminating zero, so the length decides where each ends.
    static_cast<ParseState*>(user)->text.append(text, static_cast<std::size_t>(len));
}

} // namespace

// The match ignores case, so "utf-8" selects "UTF-8"; an unsupported or null name leaves the
// earlier choice in place.
bool SAXParser::init(const char* encoding)
{
    static const char* const supported[] = {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
    for (const char* name : supported) {
        if (encoding && strcasecmp(encoding, name) == 0) {
            m_strEncoding = name;
            return true;
        }
    }
    VE_LOGE(kTag, "cannot read XML in the encoding \"%s\"", encoding ? encoding : "(null)");
    return false;
}

bool SAXParser::parse(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> bytes = files->getDataFromFile(path);
    // An existing but empty file goes on to expat, which reports that it has no element.
    if (bytes.empty() && !files->isFileExist(path))
        return false; // the file reader has said why
    return parseNamed(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

bool SAXParser::parse(const char* data, std::size_t size)
{
    return parseNamed(data, size, "XML text");
}

bool SAXParser::parseNamed(const char* data, std::size_t size, const std::string& name)
{
    // XML_Parse takes its length as an int.
    if (size > static_cast<std::size_t>(INT_MAX)) {
        VE_LOGE(kTag, "%s: too large to read", name.c_str());
        return false;
    }
    XML_Parser parser = XML_ParserCreate(m_strEncoding.c_str());
    if (!parser) {
        VE_LOGE(kTag, "%s: out of memory", name.c_str());
        return false;
    }
    ParseState state{this, m_pDelegator, {}};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    // XML_TRUE marks this as the last piece, so a document cut short is an error.
    bool ok = XML_Parse(parser, data ? data : "", static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    if (ok)
        state.flushText();
    else
        VE_LOGE(kTag, "%s:%lu: %s", name.c_str(), static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                XML_ErrorString(XML_GetErrorCode(parser)));
    XML_ParserFree(parser);
    return ok;
}

} // namespace ve
