/*
 * Feeds XML to a VeSAXDelegator by parsing the whole document with tinyxml2 first and then walking
 * the tree with a visitor, so no event is sent unless the entire document parsed. The delegator is
 * fetched from the parser at every event, and a null delegator lets the walk run with no events.
 */
#include "engine/support/VeSAXParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "engine/support/VeFileData.h"

namespace ve {

// Turns tinyxml2's document walk into delegator events.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(VeSAXParser* parser) : m_pParser(parser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
        // The pointers refer to strings held by the tinyxml2 document and stay valid only for the
        // startElement call.
        std::vector<const char*> atts;
        for (; attribute != nullptr; attribute = attribute->Next()) {
            atts.push_back(attribute->Name());
            atts.push_back(attribute->Value());
        }
        atts.push_back(nullptr);
        if (VeSAXDelegator* d = m_pParser->getDelegator()) d->startElement(m_pParser, element.Value(), atts.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        if (VeSAXDelegator* d = m_pParser->getDelegator()) d->endElement(m_pParser, element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        if (VeSAXDelegator* d = m_pParser->getDelegator()) {
            // Entities are already decoded, so the length counts the decoded text.
            d->textHandler(m_pParser, value, static_cast<int>(std::strlen(value)));
        }
        return true;
    }

private:
    VeSAXParser* m_pParser;
};

bool VeSAXParser::init(const char* /*encoding*/) { return true; }

bool VeSAXParser::parse(const char* file) {
    if (file == nullptr) return false;
    std::vector<unsigned char> data;
    if (!readWholeFile(file, data) || data.empty()) return false;
    return parse(reinterpret_cast<const char*>(data.data()), static_cast<unsigned int>(data.size()));
}

bool VeSAXParser::parse(const char* data, unsigned int length) {
    if (data == nullptr || length == 0) return false;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // tinyxml2 refuses documents nested deeper than its fixed limit (100), which also bounds
    // the recursion of the walk below.
    if (document.Parse(data, length) != tinyxml2::XML_SUCCESS) return false;

    XmlSaxHander handler(this);
    // Every visit returns true, so the walk never stops early.
    return document.Accept(&handler);
}

}  // namespace ve
