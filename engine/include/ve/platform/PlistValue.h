#pragma once
// A value of an XML property list, the format sprite-atlas tools write: a string, number, boolean, array or
// dictionary (keys in document order). Dates and data are kept as their text.
#include <string>
#include <utility>
#include <vector>

namespace ve {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Array, Dictionary };

    // Reads a file found through the search paths. False, with one log line, when it is missing, not XML or
    // not a property list.
    static bool readFile(const std::string& path, PlistValue& out);

    Type getType() const { return m_eType; }
    bool isDictionary() const { return m_eType == Type::Dictionary; }
    // The text of a string, number or boolean as written; "" otherwise.
    const std::string& asString() const { return m_strText; }
    // Numbers as numbers, booleans as 1 or 0, anything else as 0.
    double asNumber() const;
    // Booleans, and numbers other than 0; anything else is false.
    bool asBool() const;
    // The value under a key of a dictionary; null when absent or when this is no dictionary.
    const PlistValue* find(const std::string& key) const;
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return m_vEntries; }
    const std::vector<PlistValue>& items() const { return m_vItems; }

private:
    friend class PlistBuilder;

    Type m_eType = Type::None;
    std::string m_strText;
    std::vector<std::pair<std::string, PlistValue>> m_vEntries;
    std::vector<PlistValue> m_vItems;
};

} // namespace ve
