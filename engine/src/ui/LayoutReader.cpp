/*
 * Turns a JSON layout into a tree of nodes in two passes. Reader first checks the whole document
 * and copies it into plain Element values, stopping at the first fault; build then makes the nodes
 * from those values, so a faulty document creates none. createNodeWithFile finds and loads the
 * text and hands it to createNodeWithString, which runs both passes and turns a fault or an
 * exception into a log message and a null result.
 */
#include "ve/ui/LayoutReader.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Sprite.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/LayoutParameter.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ve::ui {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "ve-layout";
constexpr int kVersion = 1;
// Far beyond any screen's needs; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

enum class Kind { Node, Sprite, Button, CheckBox };

// The defaults leave a node where it is and as large as it is; percent matters only to an axis
// whose rule is Percent.
struct Rule {
    LayoutParameter::Horizontal h = LayoutParameter::Horizontal::None;
    LayoutParameter::Vertical v = LayoutParameter::Vertical::None;
    Margin margin;
    Vec2 percent{0.5f, 0.5f};
    bool stretchWidth = false;
    bool stretchHeight = false;
};

// One element as the file describes it, checked before any node is made.
struct Element {
    Kind kind = Kind::Node;
    std::string name;
    int tag = Node::kInvalidTag;
    Vec2 position;
    // Empty when the file does not give the key, so that build leaves the node's own value alone.
    // The same holds for size, which lets a check box keep the size of its background.
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    int z = 0;
    bool visible = true;
    // sprite: image; button: normal, pressed, disabled; check box: background, cross.
    std::string pictures[3];
    bool selected = false;
    std::optional<Rule> layout;
    // A vector of the type still being defined is allowed since C++17.
    std::vector<Element> children;
};

// The order of pictureKeys decides the slot in Element::pictures, so it must match the order in
// which build passes the pictures on, and a kind can have three at most.
struct KindInfo {
    const char* name;
    Kind kind;
    std::initializer_list<const char*> pictureKeys;
    std::initializer_list<const char*> requiredPictures;
};

// A new kind needs an enumerator, a row here and a case in build; without the case build returns
// null for it.
const KindInfo kKinds[] = {
    {"node", Kind::Node, {}, {}},
    {"sprite", Kind::Sprite, {"image"}, {"image"}},
    {"button", Kind::Button, {"normal", "pressed", "disabled"}, {"normal"}},
    {"checkbox", Kind::CheckBox, {"background", "cross"}, {"background", "cross"}},
};

// A name from the file, fit for a one-line message: quoted, control bytes replaced, long ones cut.
std::string quote(std::string_view text)
{
    // Limits the bytes taken from the name, not the result: a name of 45 bytes comes out as 40
    // bytes and three dots between the quotes.
    constexpr std::size_t kLongest = 40;
    std::string out = "\"";
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from passing as
    // control bytes.
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i)
        out += static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7f ? '?' : text[i];
    out += text.size() > kLongest ? "...\"" : "\"";
    return out;
}

bool contains(std::initializer_list<const char*> keys, std::string_view key)
{
    // The string_view operand makes this a comparison of text, not of pointers.
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

// Reads a parsed document into Elements, stopping at the first fault, which it describes with the JSON
// path of the offending value ("root.children[2].tag: not an integer").
class Reader {
public:
    // Has a meaning only after readDocument has returned false.
    const std::string& fault() const { return m_strFault; }

    // When this returns false, root may be partly filled and has to be dropped.
    bool readDocument(const Json& doc, Element& root)
    {
        if (!doc.is_object())
            return fail("document", "not an object");
        // A misspelt key is refused rather than passed over, so that a typing error does not
        // quietly lose a setting.
        for (const auto& [key, value] : doc.items())
            if (key != "format" && key != "version" && key != "size" && key != "root")
                return fail("document", "unknown key " + quote(key));
        // The order of the tests matters: the iterator must not be read at the end, and get_ref
        // throws if the value is not a string.
        auto format = doc.find("format");
        if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat)
            return fail("format", std::string("not \"") + kFormat + "\"");
        // The version is settled before the tree is read, so a document with another number is
        // refused for its version and not for some element this reader does not know.
        auto version = doc.find("version");
        if (version == doc.end())
            return fail("version", "missing");
        int number = 0;
        if (!readInt(*version, "version", number))
            return false;
        if (number != kVersion)
            return fail("version",
                        std::to_string(number) + " is not supported (only " + std::to_string(kVersion) + ")");
        // The key may be absent, but a size that is present must be a valid one for the document
        // to pass.
        if (auto size = doc.find("size"); size != doc.end()) {
            Size designSize;
            if (!readSize(*size, "size", designSize))
                return false;
        }
        auto element = doc.find("root");
        if (element == doc.end())
            return fail("root", "missing");
        // The root counts as depth 1, so an element at depth 64 still passes and one at 65 is
        // refused.
        return readElement(*element, "root", 1, root);
    }

private:
    // Returns false so that a caller can record the fault and leave in one statement.
    bool fail(const std::string& where, const std::string& what)
    {
        m_strFault = where + ": " + what;
        return false;
    }

    bool readNumber(const Json& value, const std::string& where, float& out)
    {
        if (!value.is_number())
            return fail(where, "not a number");
        // The range is tested as a double because converting a value beyond float's range is
        // undefined: 1e38 passes, 1e39 is refused.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
            return fail(where, "number out of range");
        out = static_cast<float>(number);
        return true;
    }

    bool readInt(const Json& value, const std::string& where, int& out)
    {
        // The parser stores integers from zero up as unsigned and negative ones as signed.
        // is_number_integer is true for both, so the unsigned test has to come first; otherwise a
        // value above the signed 64-bit range would be converted before its check. A number
        // written as 3.0 is a float and is refused.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(INT_MAX))
                return fail(where, "integer out of range");
            out = static_cast<int>(number);
            return true;
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < INT_MIN || number > INT_MAX)
                return fail(where, "integer out of range");
            out = static_cast<int>(number);
            return true;
        }
        return fail(where, "not an integer");
    }

    bool readBool(const Json& value, const std::string& where, bool& out)
    {
        if (!value.is_boolean())
            return fail(where, "not true or false");
        out = value.get<bool>();
        return true;
    }

    bool readString(const Json& value, const std::string& where, std::string& out)
    {
        if (!value.is_string())
            return fail(where, "not a string");
        out = value.get<std::string>();
        return true;
    }

    // The first number may already be stored when the second one fails, so the outputs count only
    // on true.
    bool readPair(const Json& value, const std::string& where, float& first, float& second)
    {
        if (!value.is_array() || value.size() != 2)
            return fail(where, "not a pair of numbers");
        return readNumber(value[0], where + "[0]", first) && readNumber(value[1], where + "[1]", second);
    }

    bool readVec2(const Json& value, const std::string& where, Vec2& out)
    {
        return readPair(value, where, out.x, out.y);
    }

    bool readSize(const Json& value, const std::string& where, Size& out)
    {
        if (!readPair(value, where, out.width, out.height))
            return false;
        // Zero is a valid length; only negative ones are refused.
        if (out.width < 0 || out.height < 0)
            return fail(where, "negative size");
        return true;
    }

    // Each key overwrites just its own field and the rest keep their defaults, so an empty object
    // is a valid rule that changes nothing.
    bool readRule(const Json& value, const std::string& where, Rule& rule)
    {
        if (!value.is_object())
            return fail(where, "not an object");
        for (const auto& [key, item] : value.items()) {
            const std::string at = where + "." + key;
            bool ok = true;
            if (key == "h") {
                std::string name;
                // The name is looked up only once it has proved to be a string; a second failure
                // would replace the first message.
                ok = readString(item, at, name) && readHorizontal(name, at, rule.h);
            } else if (key == "v") {
                std::string name;
                ok = readString(item, at, name) && readVertical(name, at, rule.v);
            } else if (key == "left") {
                ok = readNumber(item, at, rule.margin.left);
            } else if (key == "right") {
                ok = readNumber(item, at, rule.margin.right);
            } else if (key == "top") {
                ok = readNumber(item, at, rule.margin.top);
            } else if (key == "bottom") {
                ok = readNumber(item, at, rule.margin.bottom);
            } else if (key == "percentX") {
                ok = readNumber(item, at, rule.percent.x);
            } else if (key == "percentY") {
                ok = readNumber(item, at, rule.percent.y);
            } else if (key == "stretchWidth") {
                ok = readBool(item, at, rule.stretchWidth);
            } else if (key == "stretchHeight") {
                ok = readBool(item, at, rule.stretchHeight);
            } else {
                return fail(where, "unknown key " + quote(key));
            }
            if (!ok)
                return false;
        }
        return true;
    }

    bool readHorizontal(const std::string& name, const std::string& where, LayoutParameter::Horizontal& out)
    {
        using H = LayoutParameter::Horizontal;
        static constexpr std::pair<const char*, H> kNames[] = {
            {"none", H::None}, {"left", H::Left}, {"right", H::Right}, {"center", H::Center}, {"percent", H::Percent}};
        return readRuleName(name, where, kNames, out);
    }

    bool readVertical(const std::string& name, const std::string& where, LayoutParameter::Vertical& out)
    {
        using V = LayoutParameter::Vertical;
        static constexpr std::pair<const char*, V> kNames[] = {
            {"none", V::None}, {"bottom", V::Bottom}, {"top", V::Top}, {"center", V::Center}, {"percent", V::Percent}};
        return readRuleName(name, where, kNames, out);
    }

    // The template parameter Rule stands for the enum of one axis and hides the struct of that
    // name. N is deduced from the table, so a table can grow without a change here. An unknown
    // name leaves out as it was.
    template <class Rule, std::size_t N>
    bool readRuleName(const std::string& name, const std::string& where, const std::pair<const char*, Rule> (&names)[N],
                      Rule& out)
    {
        for (const auto& [text, rule] : names)
            if (name == text) {
                out = rule;
                return true;
            }
        return fail(where, "unknown rule " + quote(name));
    }

    bool readElement(const Json& value, const std::string& where, int depth, Element& out)
    {
        // Tested before anything else, since readChildren calls back into this method for each
        // level. build recurses over the same tree, so the limit bounds its stack use too.
        if (depth > kMaxDepth)
            return fail(where, "nested deeper than " + std::to_string(kMaxDepth) + " elements");
        if (!value.is_object())
            return fail(where, "not an object");
        auto kind = value.find("kind");
        if (kind == value.end())
            return fail(where, "no \"kind\"");
        if (!kind->is_string())
            return fail(where + ".kind", "not a string");
        // The kind is settled before the other keys because it decides which of them are allowed.
        // The loop below cannot be relied on to meet it first: the library's default object keeps
        // its keys sorted, so "anchor" comes before "kind" whatever the order in the file.
        const KindInfo* info = nullptr;
        for (const KindInfo& k : kKinds)
            if (kind->get_ref<const std::string&>() == k.name)
                info = &k;
        if (!info)
            return fail(where + ".kind", "unknown kind " + quote(kind->get_ref<const std::string&>()));
        out.kind = info->kind;

        for (const auto& [key, item] : value.items()) {
            const std::string at = where + "." + key;
            bool ok = true;
            if (key == "kind") {
                continue;
            } else if (key == "name") {
                ok = readString(item, at, out.name);
            } else if (key == "tag") {
                ok = readInt(item, at, out.tag);
            } else if (key == "position") {
                ok = readVec2(item, at, out.position);
            } else if (key == "anchor") {
                // emplace fills the optional with a default value and returns a reference to it,
                // which the reader then writes through.
                ok = readVec2(item, at, out.anchor.emplace());
            } else if (key == "size") {
                ok = readSize(item, at, out.size.emplace());
            } else if (key == "scale") {
                // One number scales both axes, so 2 means (2, 2), while a pair such as [2, 3] sets
                // them apart.
                if (item.is_number()) {
                    ok = readNumber(item, at, out.scale.x);
                    out.scale.y = out.scale.x;
                } else {
                    ok = readVec2(item, at, out.scale);
                }
            } else if (key == "rotation") {
                ok = readNumber(item, at, out.rotation);
            } else if (key == "z") {
                ok = readInt(item, at, out.z);
            } else if (key == "visible") {
                // "selected" on any other kind falls through to the unknown key fault.
                ok = readBool(item, at, out.visible);
            } else if (key == "selected" && info->kind == Kind::CheckBox) {
                ok = readBool(item, at, out.selected);
            } else if (key == "layout") {
                ok = readRule(item, at, out.layout.emplace());
            } else if (key == "children") {
                // Passes this element's own depth; readChildren adds the one for the next level.
                ok = readChildren(item, at, depth, out.children);
            } else if (contains(info->pictureKeys, key)) {
                // The key's place in pictureKeys is its slot: a button's "pressed" is second and
                // goes to pictures[1]. The key is known to be in the list, so the loop stops
                // before its end.
                std::size_t slot = 0;
                for (const char* k : info->pictureKeys) {
                    if (key == k)
                        break;
                    ++slot;
                }
                ok = readString(item, at, out.pictures[slot]);
            } else {
                return fail(where, "unknown key " + quote(key) + " for a " + info->name);
            }
            if (!ok)
                return false;
        }
        // Only the presence of the key is required. An empty string passes, and build then makes a
        // sprite without a picture.
        for (const char* required : info->requiredPictures)
            if (!value.contains(required))
                return fail(where, std::string("a ") + info->name + " needs \"" + required + "\"");
        return true;
    }

    bool readChildren(const Json& value, const std::string& where, int depth, std::vector<Element>& out)
    {
        if (!value.is_array())
            return fail(where, "not an array");
        // Sized before the loop, so the vector does not move its elements while references to them
        // are being filled further down.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!readElement(value[i], where + "[" + std::to_string(i) + "]", depth + 1, out[i]))
                return false;
        return true;
    }

    std::string m_strFault;
};

// Makes the node for one element, sets its properties, then builds and attaches its children. A
// null from one child makes each level above return null too, so the caller gets the full tree or
// nothing.
Node* build(const Element& e)
{
    Node* node = nullptr;
    switch (e.kind) {
    case Kind::Node: node = Node::create(); break;
    case Kind::Sprite: {
        // A picture that cannot be loaded costs only the picture: a plain sprite takes its place
        // and the rest of the layout is still built.
        Sprite* sprite = e.pictures[0].empty() ? nullptr : Sprite::create(e.pictures[0]);
        node = sprite ? sprite : Sprite::create();
        break;
    }
    case Kind::Button: node = Button::create(e.pictures[0], e.pictures[1], e.pictures[2]); break;
    case Kind::CheckBox: {
        CheckBox* box = CheckBox::create(e.pictures[0], e.pictures[1]);
        if (box)
            box->setSelected(e.selected);
        node = box;
        break;
    }
    }
    if (!node)
        return nullptr;
    node->setName(e.name);
    node->setTag(e.tag);
    if (e.anchor)
        node->setAnchorPoint(*e.anchor);
    // Applied after creation, so a size from the file replaces the one a check box took from its
    // background.
    if (e.size)
        node->setContentSize(*e.size);
    node->setScale(e.scale.x, e.scale.y);
    node->setRotation(e.rotation);
    node->setVisible(e.visible);
    node->setPosition(e.position);
    node->setLocalZOrder(e.z);
    // The rule is only attached here; it takes effect when LayoutParameter::apply runs for the
    // node, as it does in Helper::doLayout.
    if (e.layout) {
        LayoutParameter* parameter = LayoutParameter::create();
        parameter->setHorizontal(e.layout->h);
        parameter->setVertical(e.layout->v);
        parameter->setMargin(e.layout->margin);
        parameter->setPercent(e.layout->percent);
        parameter->setStretchWidth(e.layout->stretchWidth);
        parameter->setStretchHeight(e.layout->stretchHeight);
        node->setLayoutParameter(parameter);
    }
    for (const Element& child : e.children) {
        Node* built = build(child);
        if (!built)
            return nullptr;
        node->addChild(built, child.z);
    }
    return node;
}

// Line and column (from 1) of the byte before `offset`, where the JSON parser gave up.
std::pair<int, int> lineAndColumn(const std::string& text, std::size_t offset)
{
    int line = 1, column = 1;
    const std::size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count bytes, so a character that takes two bytes in UTF-8 moves the column
            // by two.
            ++column;
        }
    }
    return {line, column};
}

} // namespace

Node* LayoutReader::createNodeWithFile(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        VE_LOGE("layout", "%s: no such file on the search paths", name.c_str());
        return nullptr;
    }
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        // The overload with an error_code does not throw if the size cannot be read; unlike
        // createNodeWithString, this function has no handler.
        std::error_code error;
        // A file that could not be read has been reported by FileUtils already.
        if (std::filesystem::file_size(path, error) == 0 && !error)
            VE_LOGE("layout", "%s: the file is empty", name.c_str());
        return nullptr;
    }
    // The name as the caller gave it goes along, not the full path, since it serves only to label
    // log messages.
    return createNodeWithString(text, name);
}

Node* LayoutReader::createNodeWithString(const std::string& text, const std::string& name)
{
    // The JSON library reports through exceptions; none leaves this function.
    try {
        // Hand-edited files may carry // and /* */ comments.
        const Json doc = Json::parse(text, nullptr, true, true);
        Element root;
        Reader reader;
        if (!reader.readDocument(doc, root)) {
            VE_LOGE("layout", "%s: %s", name.c_str(), reader.fault().c_str());
            return nullptr;
        }
        // Reached only with a document that passed all checks, so a null here means that creating
        // a node failed.
        Node* node = build(root);
        if (!node)
            VE_LOGE("layout", "%s: a node could not be made", name.c_str());
        return node;
    } catch (const Json::parse_error& error) {
        // This handler must stand before the one for std::exception, a base class of parse_error,
        // or the position would be lost.
        const auto [line, column] = lineAndColumn(text, error.byte);
        VE_LOGE("layout", "%s: bad JSON at line %d, column %d", name.c_str(), line, column);
    } catch (const std::exception& error) {
        // Takes whatever else is thrown, such as the library's out_of_range for a number like
        // 1e999, and goes on to the null return.
        VE_LOGE("layout", "%s: %s", name.c_str(), error.what());
    }
    return nullptr;
}

} // namespace ve::ui
