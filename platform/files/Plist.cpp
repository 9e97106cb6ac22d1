/*
 * Reads an XML property list into a neutral PlistValue tree and writes such a tree back as XML
 * text. parsePlist lets tinyxml2 parse the text, checks for a <plist> root and hands its first
 * child element to convert, which recurses through dicts and arrays with a depth counter and maps
 * scalar tags through a fixed table. formatValue walks the same tree the other way, one tab per
 * level, escaping text as it goes. The file functions only add reading with a size limit and
 * writing through writeFileAtomically.
 */
#include "platform/files/Plist.h"

#include "platform/files/FileSystem.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstring>

namespace ve::platform {

namespace {

using tinyxml2::XMLElement;

// Declared ahead because convert and convertDict call each other.
bool convert(const XMLElement* element, int depth, PlistValue& out, std::string& error);

// Children come in pairs, a <key> and then the element after it as the value; the loop skips past
// that value, so a following <key> as value is refused by convert as an unknown element. Duplicate
// keys are all kept, in file order.
bool convertDict(const XMLElement* element, int depth, PlistValue& out, std::string& error)
{
    out.type = PlistValue::Type::Dict;
    for (const XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) {
            error = std::string("dict entry without key, found <") + child->Name() + ">";
            return false;
        }
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) {
            error = "dict key without value";
            return false;
        }
        const char* key = child->GetText();
        PlistValue value;
        if (!convert(valueElement, depth + 1, value, error)) return false;
        // An empty <key/> has no text and becomes the empty key.
        out.dict.emplace_back(key ? key : "", std::move(value));
        child = valueElement;
    }
    return true;
}

bool convert(const XMLElement* element, int depth, PlistValue& out, std::string& error)
{
    // parsePlist starts the top value at depth 1, so 256 nested levels pass and the 257th is
    // refused.
    if (depth > kPlistMaxDepth) {
        error = "plist nested too deeply";
        return false;
    }
    const char* name = element->Name();
    const char* text = element->GetText();
    // Every element keeps its text, whatever its type; formatting uses it only for the
    // text-bearing scalars.
    out.text = text ? text : "";
    if (std::strcmp(name, "dict") == 0) return convertDict(element, depth, out, error);
    if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::Type::Array;
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            PlistValue value;
            if (!convert(child, depth + 1, value, error)) return false;
            out.array.push_back(std::move(value));
        }
        return true;
    }
    static const struct {
        const char* name;
        PlistValue::Type type;
    } kScalars[] = {
        {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
        {"real", PlistValue::Type::Real},     {"true", PlistValue::Type::True},
        {"false", PlistValue::Type::False},   {"date", PlistValue::Type::Date},
        {"data", PlistValue::Type::Data},
    };
    // A scalar needs only its tag here: the text is already in `out`, so <integer>abc</integer> is
    // accepted as written.
    for (const auto& scalar : kScalars) {
        if (std::strcmp(name, scalar.name) == 0) {
            out.type = scalar.type;
            return true;
        }
    }
    error = std::string("unknown plist element <") + name + ">";
    return false;
}

// Only <, > and & are escaped, enough for element content since nothing is written into
// attributes.
void escapeInto(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out.push_back(c);
        }
    }
}

// A dict's keys and values sit one tab deeper than the dict: at indent 0 this gives "<dict>",
// "\t<key>a</key>", "\t<string>b</string>", "</dict>".
void formatValue(std::string& out, const PlistValue& value, int indent)
{
    const std::string pad(static_cast<std::size_t>(indent), '\t');
    auto scalar = [&](const char* tag) {
        out += pad + "<" + tag + ">";
        escapeInto(out, value.text);
        out += std::string("</") + tag + ">\n";
    };
    switch (value.type) {
    case PlistValue::Type::Dict:
        out += pad + "<dict>\n";
        for (const auto& [key, child] : value.dict) {
            out += pad + "\t<key>";
            escapeInto(out, key);
            out += "</key>\n";
            formatValue(out, child, indent + 1);
        }
        out += pad + "</dict>\n";
        break;
    case PlistValue::Type::Array:
        out += pad + "<array>\n";
        for (const auto& child : value.array) formatValue(out, child, indent + 1);
        out += pad + "</array>\n";
        break;
    case PlistValue::Type::String: scalar("string"); break;
    case PlistValue::Type::Integer: scalar("integer"); break;
    case PlistValue::Type::Real: scalar("real"); break;
    case PlistValue::Type::True: out += pad + "<true/>\n"; break;
    case PlistValue::Type::False: out += pad + "<false/>\n"; break;
    case PlistValue::Type::Date: scalar("date"); break;
    case PlistValue::Type::Data: scalar("data"); break;
    }
}

}  // namespace

bool parsePlist(const char* data, std::size_t size, PlistValue& out, std::string& error)
{
    // Reset first, so a failure leaves in `out` only what was converted before the error.
    out = PlistValue();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = std::string("malformed XML: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        error = "root element is not <plist>";
        return false;
    }
    // Only the first child of <plist> is converted; any further children are not looked at.
    const XMLElement* value = root->FirstChildElement();
    if (!value) {
        error = "empty plist";
        return false;
    }
    return convert(value, 1, out, error);
}

bool readPlistFile(const std::string& path, PlistValue& out, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    // kPlistMaxBytes is passed as readFile's limit, so oversized files fail there before any
    // parsing.
    if (!readFile(path, bytes, error, kPlistMaxBytes)) return false;
    return parsePlist(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, error);
}

std::string formatPlist(const PlistValue& value)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The value goes straight under <plist> at indent 0, then the closing tag follows.
    formatValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

bool writePlistFile(const std::string& path, const PlistValue& value, std::string& error)
{
    return writeFileAtomically(path, formatPlist(value), error);
}

}  // namespace ve::platform
