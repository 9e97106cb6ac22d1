/*
 * Creates and clones the three layout parameter kinds. Each create returns a new object on which
 * autorelease has already been called. clone builds an empty object of the receiver's own kind
 * through the virtual createEmptyClone, then fills it with copyProperties. Each copyProperties
 * copies the base margin first, and copies its own fields only when the model is of the same kind.
 */
#include "engine/ui/LayoutParameter.h"

namespace ve::ui {

// All four sides are 0 through the Margin field defaults.
const Margin MarginZero;

namespace {
template <class T>
T* makeAutoreleased()
{
    auto* p = new T();
    p->autorelease();
    return p;
}
} // namespace

LayoutParameter* LayoutParameter::create() { return makeAutoreleased<LayoutParameter>(); }
LinearLayoutParameter* LinearLayoutParameter::create() { return makeAutoreleased<LinearLayoutParameter>(); }
RelativeLayoutParameter* RelativeLayoutParameter::create() { return makeAutoreleased<RelativeLayoutParameter>(); }

// The empty object comes from the dynamic type, so cloning a LinearLayoutParameter through a
// LayoutParameter pointer yields a LinearLayoutParameter. m_bPut is not copied and is false in the
// clone.
LayoutParameter* LayoutParameter::clone()
{
    LayoutParameter* p = createEmptyClone();
    p->copyProperties(this);
    return p;
}

LayoutParameter* LayoutParameter::createEmptyClone() { return create(); }
LayoutParameter* LinearLayoutParameter::createEmptyClone() { return create(); }
LayoutParameter* RelativeLayoutParameter::createEmptyClone() { return create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) { m_margin = model->m_margin; }

void LinearLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    // When the model is a plain LayoutParameter, only the margin is taken, and gravity keeps its
    // current value.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) setGravity(linear->m_eLinearGravity);
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    // The alignment and both names are copied only from another relative parameter.
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        setAlign(relative->m_eRelativeAlign);
        m_strRelativeLayoutName = relative->m_strRelativeLayoutName;
        m_strRelativeWidgetName = relative->m_strRelativeWidgetName;
    }
}

} // namespace ve::ui
