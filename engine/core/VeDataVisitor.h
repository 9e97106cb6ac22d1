#pragma once
// Visitor over engine objects: boxed values and containers dispatch to their own visit, every
// other object to visitObject. The pretty printer renders an object tree as indented text.

#include <string>

namespace ve {

class VeObject;
class VeBool;
class VeInteger;
class VeDouble;
class VeString;
class VeArray;
class VeDictionary;
class VeSet;

class VeDataVisitor {
public:
    virtual ~VeDataVisitor() = default;

    virtual void visitObject(const VeObject* p) = 0;
    virtual void visit(const VeBool* p);
    virtual void visit(const VeInteger* p);
    virtual void visit(const VeDouble* p);
    virtual void visit(const VeString* p);
    virtual void visit(const VeArray* p);
    virtual void visit(const VeDictionary* p);
    virtual void visit(const VeSet* p);
};

class VePrettyPrinter : public VeDataVisitor {
public:
    explicit VePrettyPrinter(int indentLevel = 0);

    virtual void clear();
    virtual std::string getResult();

    void visitObject(const VeObject* p) override;
    void visit(const VeBool* p) override;
    void visit(const VeInteger* p) override;
    void visit(const VeDouble* p) override;
    void visit(const VeString* p) override;
    void visit(const VeArray* p) override;
    void visit(const VeDictionary* p) override;
    void visit(const VeSet* p) override;

private:
    void setIndentLevel(int indentLevel);

    int m_nIndentLevel = 0;
    std::string m_strIndentStr;
    std::string m_strResult;
};

} // namespace ve
