/*
 * Margin is a plain four-sided value. LayoutParameter holds one margin and a type tag that each
 * subclass constructor overwrites, so getLayoutType names the kind without a cast. ListView looks
 * a parameter up by that tag and then casts it. Subclasses add gravity or relative alignment, and
 * each overrides createEmptyClone and copyProperties so that clone keeps its kind and fields.
 */
#pragma once
// How a layout places one child: a margin for every layout type, a gravity for the linear
// layouts, an alignment against the parent or a named sibling for the relative layout.

#include "engine/core/VeObject.h"

#include <string>

namespace ve::ui {

struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Margin() = default;
    // The arguments run left, top, right, bottom; ListView uses Margin(0, m, 0, 0) for a gap of m
    // above an item.
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
};

// Defined in LayoutParameter.cpp; ListView gives it to the first item so that no gap comes before
// it.
extern const Margin MarginZero;

// The tag values match the three classes below; NONE belongs to the plain base.
enum LayoutParameterType { LAYOUT_PARAMETER_NONE = 0, LAYOUT_PARAMETER_LINEAR = 1, LAYOUT_PARAMETER_RELATIVE = 2 };

// Values count up from 0. ListView uses LEFT, RIGHT and CENTER_HORIZONTAL for vertical lists, and
// TOP, BOTTOM and CENTER_VERTICAL for horizontal ones.
enum LinearGravity {
    LINEAR_GRAVITY_NONE = 0,
    LINEAR_GRAVITY_LEFT,
    LINEAR_GRAVITY_TOP,
    LINEAR_GRAVITY_RIGHT,
    LINEAR_GRAVITY_BOTTOM,
    LINEAR_GRAVITY_CENTER_VERTICAL,
    LINEAR_GRAVITY_CENTER_HORIZONTAL,
};

class LayoutParameter : public VeObject {
public:
    LayoutParameter() = default;
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    int getLayoutType() const { return m_eLayoutParameterType; }
    LayoutParameter* clone();

    virtual LayoutParameter* createEmptyClone();
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin m_margin;
    // Overwritten by the LinearLayoutParameter and RelativeLayoutParameter constructors.
    int m_eLayoutParameterType = LAYOUT_PARAMETER_NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    LinearLayoutParameter() { m_eLayoutParameterType = LAYOUT_PARAMETER_LINEAR; }
    static LinearLayoutParameter* create();

    void setGravity(int gravity) { m_eLinearGravity = gravity; }
    int getGravity() const { return m_eLinearGravity; }

    LayoutParameter* createEmptyClone() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    int m_eLinearGravity = LINEAR_GRAVITY_NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    RelativeLayoutParameter() { m_eLayoutParameterType = LAYOUT_PARAMETER_RELATIVE; }
    static RelativeLayoutParameter* create();

    void setAlign(int align) { m_eRelativeAlign = align; }
    int getAlign() const { return m_eRelativeAlign; }
    // A null name is stored as an empty string, so the getter never returns null.
    void setRelativeToWidgetName(const char* name) { m_strRelativeWidgetName = name ? name : ""; }
    const char* getRelativeToWidgetName() const { return m_strRelativeWidgetName.c_str(); }
    void setRelativeName(const char* name) { m_strRelativeLayoutName = name ? name : ""; }
    const char* getRelativeName() const { return m_strRelativeLayoutName.c_str(); }

    LayoutParameter* createEmptyClone() override;
    void copyProperties(LayoutParameter* model) override;

    // Placed in the current relative pass; only the layout reads and writes it.
    bool m_bPut = false;

protected:
    int m_eRelativeAlign = 0;
    // The widget and layout names are copied only by RelativeLayoutParameter::copyProperties.
    std::string m_strRelativeWidgetName;
    std::string m_strRelativeLayoutName;
};

} // namespace ve::ui
