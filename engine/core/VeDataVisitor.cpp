/*
 * Base visits for each boxed and container type fall back to visitObject, so a visitor only
 * overrides the types it handles. The pretty printer appends text to m_strResult: scalars as their
 * value, other objects as their address, and containers as a tagged block. Each container member
 * renders through a fresh printer one tab level deeper, and its text is spliced in after a key or
 * index prefix. The indent string is rebuilt from the level each time the level changes.
 */
#include "engine/core/VeDataVisitor.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeSet.h"
#include "engine/core/VeString.h"

#include <cstdio>

namespace ve {

void VeDataVisitor::visit(const VeBool* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeInteger* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeDouble* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeString* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeArray* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeDictionary* p)
{
    visitObject(p);
}
void VeDataVisitor::visit(const VeSet* p)
{
    visitObject(p);
}

namespace {

template <typename... Args>
std::string formatText(const char* format, Args... args)
{
    // The first snprintf only measures the text, and the second writes it. size()+1 counts the
    // terminator that std::string keeps past its end.
    int n = std::snprintf(nullptr, 0, format, args...);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// Renders one member at the given level with a fresh printer.
std::string renderMember(VeObject* pObj, int level)
{
    // A separate printer per member makes nested containers start from the member's own indent
    // level, not from the text already built here.
    VePrettyPrinter printer(level);
    pObj->acceptVisitor(printer);
    return printer.getResult();
}

} // namespace

VePrettyPrinter::VePrettyPrinter(int indentLevel)
{
    setIndentLevel(indentLevel);
}

void VePrettyPrinter::clear()
{
    m_strResult.clear();
}

std::string VePrettyPrinter::getResult()
{
    return m_strResult;
}

void VePrettyPrinter::visitObject(const VeObject* p)
{
    // Objects with no visit of their own print as their address.
    m_strResult += formatText("%p", static_cast<const void*>(p));
}

void VePrettyPrinter::visit(const VeBool* p)
{
    m_strResult += p->getValue() ? "true" : "false";
}

void VePrettyPrinter::visit(const VeInteger* p)
{
    m_strResult += formatText("%d", p->getValue());
}

void VePrettyPrinter::visit(const VeDouble* p)
{
    m_strResult += formatText("%lf", p->getValue());
}

void VePrettyPrinter::visit(const VeString* p)
{
    m_strResult += p->getString();
}

void VePrettyPrinter::visit(const VeArray* p)
{
    // The tags use the indent from before the level was raised, so they sit one tab left of the
    // members.
    const std::string outer = m_strIndentStr;
    m_strResult += "\n" + outer + "<array>\n";
    setIndentLevel(m_nIndentLevel + 1);
    for (unsigned int i = 0; i < p->count(); ++i) {
        VeObject* pObj = p->objectAtIndex(i);
        // The listing stops at the first null member.
        if (!pObj) break;
        if (i > 0) m_strResult += "\n";
        // Two integers 1 and 2 at level 0 give "\n<array>\n\t00: 1\n\t01: 2\n</array>".
        m_strResult += m_strIndentStr + formatText("%02d: ", static_cast<int>(i));
        m_strResult += renderMember(pObj, m_nIndentLevel);
    }
    setIndentLevel(m_nIndentLevel - 1);
    m_strResult += "\n" + outer + "</array>";
}

void VePrettyPrinter::visit(const VeDictionary* p)
{
    const std::string outer = m_strIndentStr;
    m_strResult += "\n" + outer + "<dict>\n";
    setIndentLevel(m_nIndentLevel + 1);
    bool first = true;
    VEDICT_FOREACH(p, pElement)
    {
        if (!first) m_strResult += "\n";
        first = false;
        // Members follow the dictionary's insertion order, and the key is printed as a string
        // whatever kind of key the dictionary uses.
        m_strResult += m_strIndentStr + pElement->getStrKey() + ": ";
        m_strResult += renderMember(pElement->getObject(), m_nIndentLevel);
    }
    setIndentLevel(m_nIndentLevel - 1);
    m_strResult += "\n" + outer + "</dict>";
}

void VePrettyPrinter::visit(const VeSet* p)
{
    const std::string outer = m_strIndentStr;
    m_strResult += "\n" + outer + "<set>\n";
    setIndentLevel(m_nIndentLevel + 1);
    bool first = true;
    // Iterating the set needs a non-const set, so constness is cast away for reading only.
    auto* pSet = const_cast<VeSet*>(p);
    for (VeObject* pObj : *pSet) {
        if (!first) m_strResult += "\n";
        first = false;
        m_strResult += m_strIndentStr;
        m_strResult += renderMember(pObj, m_nIndentLevel);
    }
    setIndentLevel(m_nIndentLevel - 1);
    // This closing tag ends with a newline.
    m_strResult += "\n" + outer + "</set>\n";
}

void VePrettyPrinter::setIndentLevel(int indentLevel)
{
    m_nIndentLevel = indentLevel;
    // Negative levels are treated as 0, giving an empty indent.
    m_strIndentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

} // namespace ve
