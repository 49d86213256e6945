#pragma once
// An event-driven XML reader over expat. The delegate hears each element's start (with its attributes as
// name, value, ..., null), its end, and the text between tags. Text comes once and whole: everything
// between two tags arrives in one textHandler call, just before the next start or end.
#include <cstddef>
#include <string>

namespace ve {

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // `ctx` is the parser.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // `text` is not terminated; `len` bytes of it belong to the element.
    virtual void textHandler(void* ctx, const char* text, int len) = 0;
};

class SAXParser {
public:
    // The document encoding to assume: "UTF-8", "UTF-16", "ISO-8859-1" or "US-ASCII" (any case); false, with
    // one log line, for any other.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { m_pDelegator = delegator; }

    // Reads a file found through the search paths. False when it is missing or unreadable (the file reader
    // logs why) or malformed (one log line with the file and line).
    bool parse(const std::string& path);
    bool parse(const char* data, std::size_t size);

private:
    bool parseNamed(const char* data, std::size_t size, const std::string& name);

    std::string m_strEncoding = "UTF-8";
    SAXDelegator* m_pDelegator = nullptr;
};

} // namespace ve
