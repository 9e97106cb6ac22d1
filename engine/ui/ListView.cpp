/*
 * Keeps an ordered item array whose members are also children of the list. Every add or remove
 * updates the array, adds or removes the child, applies a linear layout parameter and marks the
 * list dirty for a redraw. sortAllChildren then runs refreshView once. refreshView gives each item
 * its index as z-order, reapplies margins and gravity, and resizes the inner container to the
 * items' total length. Touches that reach an item record its index as the selection.
 */
#include "engine/ui/ListView.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/ui/ObjectFactory.h"

#include <algorithm>

namespace ve::ui {

VE_UI_REGISTER_CLASS(ListView, "ListView")

ListView::~ListView()
{
    if (m_pItems) m_pItems->removeAllObjects();
    VE_SAFE_RELEASE(m_pItems);
    VE_SAFE_RELEASE(m_pModel);
}

ListView* ListView::create() { return createWidgetOf<ListView>(); }

bool ListView::init()
{
    // m_pItems exists only after init, so the other methods assume it succeeded. The list starts
    // as a vertical linear layout.
    if (!ScrollView::init()) return false;
    m_pItems = new VeArray();
    setLayoutType(LAYOUT_LINEAR_VERTICAL);
    return true;
}

void ListView::setDirection(int direction)
{
    switch (direction) {
    case SCROLLVIEW_DIR_VERTICAL:
        setLayoutType(LAYOUT_LINEAR_VERTICAL);
        ScrollView::setDirection(direction);
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        setLayoutType(LAYOUT_LINEAR_HORIZONTAL);
        ScrollView::setDirection(direction);
        break;
    // Any other value changes neither the layout type nor the scroll direction.
    default: break;
    }
}

void ListView::setItemModel(Widget* model)
{
    // A null model is ignored, so once a model is set it cannot be cleared here.
    if (!model) return;
    // The new model is retained before the old one is released, so setting the same model again
    // does not drop its count to zero.
    model->retain();
    VE_SAFE_RELEASE(m_pModel);
    m_pModel = model;
}

void ListView::appendItemFromModel()
{
    if (!m_pModel) return;
    if (Widget* item = m_pModel->clone()) appendItem(item);
}

void ListView::insertItemFromModel(int index)
{
    if (!m_pModel) return;
    // index may equal count, which appends: with 3 items, index 3 goes last and index 4 is
    // rejected.
    if (index < 0 || static_cast<unsigned int>(index) > m_pItems->count()) return;
    Widget* item = m_pModel->clone();
    if (!item) return;
    // The item enters the array before applyItemLayoutParameter, which asks getIndex whether it is
    // first. Items after it keep their old margins until refreshView.
    m_pItems->insertObject(item, static_cast<unsigned int>(index));
    applyItemLayoutParameter(item);
    addChild(item);
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

void ListView::appendItem(Widget* item)
{
    if (!item) return;
    m_pItems->addObject(item);
    applyItemLayoutParameter(item);
    addChild(item);
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

Widget* ListView::getItem(int index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_pItems->count()) return nullptr;
    return static_cast<Widget*>(m_pItems->objectAtIndex(static_cast<unsigned int>(index)));
}

void ListView::removeItem(int index)
{
    Widget* item = getItem(index);
    if (!item) return;
    // The extra retain keeps the item alive between removal from the array and removal from the
    // children.
    item->retain();
    m_pItems->removeObject(item);
    removeChild(item);
    item->release();
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

// On an empty list this asks for index -1, which getItem rejects, so nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<int>(m_pItems->count()) - 1); }

void ListView::removeAllItems()
{
    m_pItems->removeAllObjects();
    removeAllChildren();
}

int ListView::getIndex(Widget* item) const
{
    // -1 for null or for a widget that is not an item.
    if (!item || !m_pItems->containsObject(item)) return -1;
    return static_cast<int>(m_pItems->indexOfObject(item));
}

void ListView::setGravity(int gravity)
{
    // An unchanged value returns early without dirtying the view.
    if (gravity == m_eGravity) return;
    m_eGravity = gravity;
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

void ListView::setItemMargin(float margin)
{
    if (margin == m_fItemsMargin) return;
    m_fItemsMargin = margin;
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

namespace {
// The item gravity for the list gravity in this direction; -1 when it does not belong to it.
int itemGravity(int direction, int gravity)
{
    if (direction == SCROLLVIEW_DIR_VERTICAL) {
        switch (gravity) {
        case LISTVIEW_GRAVITY_LEFT: return LINEAR_GRAVITY_LEFT;
        case LISTVIEW_GRAVITY_RIGHT: return LINEAR_GRAVITY_RIGHT;
        case LISTVIEW_GRAVITY_CENTER_HORIZONTAL: return LINEAR_GRAVITY_CENTER_HORIZONTAL;
        default: return -1;
        }
    }
    switch (gravity) {
    case LISTVIEW_GRAVITY_TOP: return LINEAR_GRAVITY_TOP;
    case LISTVIEW_GRAVITY_BOTTOM: return LINEAR_GRAVITY_BOTTOM;
    case LISTVIEW_GRAVITY_CENTER_VERTICAL: return LINEAR_GRAVITY_CENTER_VERTICAL;
    default: return -1;
    }
}
} // namespace

void ListView::applyItemLayoutParameter(Widget* item)
{
    if (!item) return;
    // For any other direction the item's parameter is left untouched.
    if (m_eDirection != SCROLLVIEW_DIR_VERTICAL && m_eDirection != SCROLLVIEW_DIR_HORIZONTAL) return;
    const int gravity = itemGravity(m_eDirection, m_eGravity);
    auto* parameter = static_cast<LinearLayoutParameter*>(item->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    const bool made = parameter == nullptr;
    if (made) {
        parameter = LinearLayoutParameter::create();
        if (gravity >= 0) parameter->setGravity(gravity);
    }
    // The first item gets no margin. Each later item gets the list margin as a leading gap, on top
    // when vertical and on the left when horizontal. With a margin of 10, items 1 and later sit 10
    // apart.
    if (getIndex(item) == 0) {
        parameter->setMargin(MarginZero);
    } else if (m_eDirection == SCROLLVIEW_DIR_VERTICAL) {
        parameter->setMargin(Margin(0.0f, m_fItemsMargin, 0.0f, 0.0f));
    } else {
        parameter->setMargin(Margin(m_fItemsMargin, 0.0f, 0.0f, 0.0f));
    }
    if (made) {
        // A new parameter is attached only after its gravity and margin are filled in; an existing
        // parameter gets the gravity here instead.
        item->setLayoutParameter(parameter);
    } else if (gravity >= 0) {
        parameter->setGravity(gravity);
    }
}

void ListView::refreshView()
{
    const unsigned int n = m_pItems->count();
    for (unsigned int i = 0; i < n; ++i) {
        auto* item = static_cast<Widget*>(m_pItems->objectAtIndex(i));
        // z-order equals the index, so the sorted children follow the list order.
        item->setZOrder(static_cast<int>(i));
        applyItemLayoutParameter(item);
    }
    updateInnerContainerSize();
}

void ListView::updateInnerContainerSize()
{
    const unsigned int n = m_pItems->count();
    // There are n - 1 gaps. With heights 40, 50, 60 and margin 10, the length is 20 + 150 = 170.
    const float margins = (static_cast<float>(n) - 1.0f) * m_fItemsMargin;
    float length = margins;
    VeObject* obj = nullptr;
    switch (m_eDirection) {
    case SCROLLVIEW_DIR_VERTICAL:
        VEARRAY_FOREACH(m_pItems, obj) { length += static_cast<Widget*>(obj)->getSize().height; }
        // The cross-axis size is the list's own width or height.
        setInnerContainerSize(VeSize(m_size.width, length));
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        VEARRAY_FOREACH(m_pItems, obj) { length += static_cast<Widget*>(obj)->getSize().width; }
        setInnerContainerSize(VeSize(length, m_size.height));
        break;
    default: break;
    }
}

void ListView::sortAllChildren()
{
    // The base sort runs first. The flag is cleared after the refresh, so later sorts skip it
    // until the next change.
    ScrollView::sortAllChildren();
    if (m_bRefreshViewDirty) {
        refreshView();
        m_bRefreshViewDirty = false;
    }
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // Resizing dirties the view because the inner container's cross-axis size comes from m_size.
    m_bRefreshViewDirty = true;
    markPictureChanged();
}

float ListView::wheelStep(bool vertical)
{
    Widget* first = getItem(0);
    const float view = vertical ? m_size.height : m_size.width;
    // For example, a first item 40 high with margin 10 gives a step of 50, or of 30 when the view
    // is only 30 high.
    const float row = first ? (vertical ? first->getSize().height : first->getSize().width) + m_fItemsMargin : 0.0f;
    if (row <= 0.0f) return ScrollView::wheelStep(vertical);
    return std::min(row, view);
}

void ListView::interceptChildTouch(int phase, Widget* sender, const VePoint& point)
{
    ScrollView::interceptChildTouch(phase, sender, point);
    // Moves never change the selection; every other phase does.
    if (phase == TOUCH_EVENT_MOVED) return;
    // Walks up from the touched widget to the ancestor directly inside the inner container, which
    // is the item. The walk stops at the first such ancestor.
    for (Widget* w = sender; w; w = w->getParentWidget()) {
        if (w->getParent() == m_pInnerContainer) {
            m_nCurSelectedIndex = getIndex(w);
            return;
        }
    }
}

void ListView::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<ListView*>(widget);
    // A model that is not a ListView is skipped, including the base properties.
    if (!model) return;
    ScrollView::copyClassProperties(widget);
    // The model is shared and retained, not cloned.
    setItemModel(model->m_pModel);
    setItemMargin(model->m_fItemsMargin);
    setGravity(model->m_eGravity);
}

void ListView::cloneChildrenFrom(Widget* widget)
{
    auto* model = dynamic_cast<ListView*>(widget);
    if (!model) return;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(model->m_pItems, obj)
    {
        // Each item is cloned and appended, so it takes this list's margin and gravity.
        if (Widget* item = static_cast<Widget*>(obj)->clone()) appendItem(item);
    }
}

} // namespace ve::ui
