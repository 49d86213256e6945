/*
 * Reads a property list into a tree of values and answers typed questions about it. The XML parser
 * drives a builder with tags and text: containers enter the tree at their start tag, so that
 * children have a parent to join, and scalars at their end tag, once their text is known. A fault
 * does not stop the parser; the builder ignores later events, and readFile() asks for the fault
 * afterwards.
 */
#include "ve/platform/PlistValue.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/SAXParser.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace ve {

namespace {
// Far beyond what any atlas or definition file needs; a hostile file nested deeper would build a tree whose
// destruction recurses through the stack until it overflows.
constexpr std::size_t kMaxDepth = 256;
} // namespace

// Builds the value tree from the parser's events; the first structural fault is kept and ends the build.
class PlistBuilder : public SAXDelegator {
public:
    explicit PlistBuilder(PlistValue& root) : m_root(root) {}

    void startElement(void*, const char* name, const char**) override
    {
        // Drops white space between tags: a line break between a key and its value arrives as text
        // just before the value starts, and an empty string element, which gets no text, would
        // otherwise keep it.
        m_strText.clear();
        if (!m_strError.empty() || std::strcmp(name, "plist") == 0)
            return;
        if (std::strcmp(name, "key") == 0) {
            if (m_vOpen.empty() || !m_vOpen.back()->isDictionary())
                fail("a key outside a dictionary");
            return;
        }
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // With 256 containers open, the next one is refused.
            if (m_vOpen.size() >= kMaxDepth) {
                fail("dictionaries and arrays nested deeper than " + std::to_string(kMaxDepth));
                return;
            }
            PlistValue* value = attach();
            if (!value)
                return;
            value->m_eType = name[0] == 'd' ? PlistValue::Type::Dictionary : PlistValue::Type::Array;
            m_vOpen.push_back(value);
        }
    }

    void endElement(void*, const char* name) override
    {
        std::string text = std::move(m_strText);
        m_strText.clear();
        if (!m_strError.empty() || std::strcmp(name, "plist") == 0)
            return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (!m_vOpen.empty())
                m_vOpen.pop_back();
            return;
        }
        if (std::strcmp(name, "key") == 0) {
            m_strKey = std::move(text);
            m_bHaveKey = true;
            return;
        }
        PlistValue::Type type = scalarType(name);
        if (type == PlistValue::Type::None) {
            fail(std::string("an unknown element <") + name + ">");
            return;
        }
        if (PlistValue* value = attach()) {
            value->m_eType = type;
            // A boolean has no text, so its element name is kept for asNumber() to compare.
            value->m_strText = type == PlistValue::Type::Boolean ? std::string(name) : std::move(text);
        }
    }

    void textHandler(void*, const char* text, int len) override
    {
        m_strText.assign(text, static_cast<std::size_t>(len));
    }

    const std::string& error() const { return m_strError; }

private:
    // Dates and data are kept as the text in the file, undecoded.
    static PlistValue::Type scalarType(const char* name)
    {
        static const struct {
            const char* element;
            PlistValue::Type type;
        } table[] = {{"string", PlistValue::Type::String}, {"date", PlistValue::Type::String},
                     {"data", PlistValue::Type::String},   {"integer", PlistValue::Type::Integer},
                     {"real", PlistValue::Type::Real},     {"true", PlistValue::Type::Boolean},
                     {"false", PlistValue::Type::Boolean}};
        for (const auto& entry : table)
            if (std::strcmp(name, entry.element) == 0)
                return entry.type;
        return PlistValue::Type::None;
    }

    // A new value in the open container (or as the root); null after a fault.
    PlistValue* attach()
    {
        if (m_vOpen.empty()) {
            if (m_bHaveRoot) {
                fail("more than one top-level value");
                return nullptr;
            }
            m_bHaveRoot = true;
            return &m_root;
        }
        PlistValue* parent = m_vOpen.back();
        if (parent->isDictionary()) {
            if (!m_bHaveKey) {
                fail("a dictionary value without a key");
                return nullptr;
            }
            // The key is used up: the next value needs its own, and a nested dictionary starts
            // with none pending.
            m_bHaveKey = false;
            parent->m_vEntries.emplace_back(std::move(m_strKey), PlistValue());
            return &parent->m_vEntries.back().second;
        }
        parent->m_vItems.emplace_back();
        return &parent->m_vItems.back();
    }

    void fail(const std::string& why)
    {
        if (m_strError.empty())
            m_strError = why;
    }

    PlistValue& m_root;
    // The containers now open, outermost first. The pointers lead into the parents' own storage
    // and stay good because a parent gains a child only after the previous one is closed and
    // popped, so growth can move only closed values.
    std::vector<PlistValue*> m_vOpen;
    std::string m_strText;
    std::string m_strKey;
    bool m_bHaveKey = false;
    bool m_bHaveRoot = false;
    std::string m_strError;
};

// On failure out is left an empty value, even where part of the tree was already built.
bool PlistValue::readFile(const std::string& path, PlistValue& out)
{
    out = PlistValue();
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath)) {
        VE_LOGE("plist", "cannot find the property list \"%s\"", path.c_str());
        return false;
    }
    PlistBuilder builder(out);
    SAXParser parser;
    parser.setDelegator(&builder);
    if (!parser.parse(fullPath)) {
        out = PlistValue(); // the parser has said why
        return false;
    }
    // The parser accepts any well-formed XML, so faults of structure show up only here.
    if (!builder.error().empty() || out.m_eType == Type::None) {
        VE_LOGE("plist", "\"%s\" is not a property list: %s", path.c_str(),
                builder.error().empty() ? "no value" : builder.error().c_str());
        out = PlistValue();
        return false;
    }
    return true;
}

double PlistValue::asNumber() const
{
    // An integer goes through double too, so it is surely exact only up to 2^53. Text without a
    // leading number gives 0.
    switch (m_eType) {
    case Type::Integer:
    case Type::Real: return std::strtod(m_strText.c_str(), nullptr);
    case Type::Boolean: return m_strText == "true" ? 1 : 0;
    default: return 0;
    }
}

bool PlistValue::asBool() const
{
    return asNumber() != 0;
}

// Searches in file order, so the first of duplicate keys wins. The pointer leads into this tree
// and lasts no longer than it.
const PlistValue* PlistValue::find(const std::string& key) const
{
    for (const auto& entry : m_vEntries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

} // namespace ve
