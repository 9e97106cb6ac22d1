#pragma once
// Event-style XML parsing: element starts with their attributes, element ends and text, in
// document order, handed to a delegator.

namespace ve {

class VeSAXDelegator {
public:
    virtual ~VeSAXDelegator() = default;
    // `atts` alternates attribute names and values in document order and ends with null.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class VeSAXParser {
public:
    // The encoding name is ignored: documents are UTF-8.
    bool init(const char* encoding);
    void setDelegator(VeSAXDelegator* delegator) { m_pDelegator = delegator; }
    VeSAXDelegator* getDelegator() const { return m_pDelegator; }

    // False when the file cannot be read or is empty, or as for parse(data, length).
    bool parse(const char* file);
    // False, with no events sent, when the data is not a well-formed document or nests too
    // deeply; entities are processed and white space inside text is kept.
    bool parse(const char* data, unsigned int length);

private:
    VeSAXDelegator* m_pDelegator = nullptr;
};

}  // namespace ve
