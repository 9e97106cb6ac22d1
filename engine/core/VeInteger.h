/*
 * Wraps an int, a bool and a double in reference-counted objects so they can sit in engine
 * containers. Each create() builds one and autoreleases it, so the caller receives it without
 * owning it. acceptVisitor sends a visitor to the overload for the concrete type, so a visitor can
 * tell the three apart without casts.
 */
#pragma once
// Boxed values: an integer, a truth value and a double as reference-counted objects.

#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeObject.h"

namespace ve {

class VeInteger : public VeObject {
public:
    explicit VeInteger(int v) : m_nValue(v) {}
    static VeInteger* create(int v)
    {
        auto* p = new VeInteger(v);
        p->autorelease();
        return p;
    }
    int getValue() const { return m_nValue; }
    void acceptVisitor(VeDataVisitor& visitor) override { visitor.visit(this); }

private:
    int m_nValue;
};

class VeBool : public VeObject {
public:
    explicit VeBool(bool v) : m_bValue(v) {}
    static VeBool* create(bool v)
    {
        auto* p = new VeBool(v);
        p->autorelease();
        return p;
    }
    bool getValue() const { return m_bValue; }
    void acceptVisitor(VeDataVisitor& visitor) override { visitor.visit(this); }

private:
    bool m_bValue;
};

class VeDouble : public VeObject {
public:
    explicit VeDouble(double v) : m_dValue(v) {}
    static VeDouble* create(double v)
    {
        auto* p = new VeDouble(v);
        p->autorelease();
        return p;
    }
    double getValue() const { return m_dValue; }
    void acceptVisitor(VeDataVisitor& visitor) override { visitor.visit(this); }

private:
    double m_dValue;
};

} // namespace ve
