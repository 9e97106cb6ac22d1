/*
 * Lays out a row of item chips copied from one chip in the layout. bind records the model chip and
 * the home position and scale of each separate part; show clones the model until enough chips
 * exist and shows only the first count of them; arrange puts the shown chips back home, measures
 * each chip's horizontal span in the space of the frame's parent, lines them up with kGap between
 * them, and shrinks the row when it passes the parent's width. A part nested in a frame moves with
 * the frame, so only separate parts are placed.
 */
#include "Classes/training/BandItemChips.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/WidgetSearch.h"

#include <algorithm>
#include <string>

namespace training {

namespace {

constexpr float kGap = 8.0f;

bool inside(ve::VeNode* node, ve::VeNode* ancestor)
{
    // This is a strict ancestor test that starts at the parent: a node is never inside itself, and
    // a null node is inside nothing.
    for (ve::VeNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

// A point of `node`'s own space in `space`'s.
ve::VePoint pointIn(ve::VeNode* space, ve::VeNode* node, const ve::VePoint& p)
{
    return space->convertToNodeSpace(node->convertToWorldSpace(p));
}

// The left and right of a widget's box in `space`.
std::pair<float, float> spanIn(ve::VeNode* space, ve::ui::Widget* w)
{
    // Both horizontal ends of the box are converted at y 0 and then sorted, so a mirrored widget
    // still gives left <= right. For example, width 100 with anchor 0.5 gives local ends -50 and
    // 50.
    const ve::VeSize& size = w->getSize();
    const float left = -w->getAnchorPoint().x * size.width;
    const float a = pointIn(space, w, ve::VePoint(left, 0)).x;
    const float b = pointIn(space, w, ve::VePoint(left + size.width, 0)).x;
    return {std::min(a, b), std::max(a, b)};
}

float widthOf(ve::VeNode* node)
{
    // A widget reports its layout size; any other node reports its content size.
    if (auto* widget = dynamic_cast<ve::ui::Widget*>(node))
        return widget->getSize().width;
    return node->getContentSize().width;
}

template <class T>
T* copyOf(T* model, int index)
{
    // The clone joins the model's parent and is named with index + 1, so model "frame" at index 1
    // becomes "frame_2".
    auto* copy = static_cast<T*>(model->clone());
    if (!copy)
        return nullptr;
    copy->setName((std::string(model->getName()) + "_" + std::to_string(index + 1)).c_str());
    model->getParent()->addChild(copy);
    return copy;
}

template <class T>
T* findIn(ve::ui::Widget* root, const std::string& name)
{
    if (!root)
        return nullptr;
    return dynamic_cast<T*>(ve::ui::findWidgetByName(root, name.c_str()));
}

} // namespace

void BandItemChips::bind(ve::ui::ImageView* frame, ve::ui::ImageView* icon, ve::ui::Label* count)
{
    m_chips.assign(1, ItemChip{frame, icon, count});
    m_home.clear();
    // m_home is kept in the same order as parts(), which arrange relies on when it pairs part k
    // with place k.
    for (ve::ui::Widget* part : parts(m_chips.front()))
        m_home.push_back({part->getPosition().x, part->getPosition().y, part->getScaleX(), part->getScaleY()});
    m_nShown = 0;
}

std::vector<ve::ui::Widget*> BandItemChips::parts(const ItemChip& chip) const
{
    // The frame comes first, then the icon and the count only when they are separate, so a chip
    // has one to three parts.
    std::vector<ve::ui::Widget*> out{chip.frame};
    for (ve::ui::Widget* part : {static_cast<ve::ui::Widget*>(chip.icon), static_cast<ve::ui::Widget*>(chip.count)})
        if (part && !inside(part, chip.frame))
            out.push_back(part);
    return out;
}

ItemChip BandItemChips::copyChip(int index)
{
    const ItemChip& model = m_chips.front();
    ItemChip chip;
    chip.frame = copyOf(model.frame, index);
    // A part inside the frame came with the frame's copy: found there by its name.
    chip.icon = inside(model.icon, model.frame) ? findIn<ve::ui::ImageView>(chip.frame, model.icon->getName())
                                                : copyOf(model.icon, index);
    chip.count = inside(model.count, model.frame) ? findIn<ve::ui::Label>(chip.frame, model.count->getName())
                                                  : copyOf(model.count, index);
    return chip;
}

void BandItemChips::show(int count)
{
    if (m_chips.empty())
        return;
    // Copying stops at the first failed copy, and m_nShown is capped at the chips that exist. For
    // example, with count 5 and a copy failing at index 2, two chips are shown.
    while (static_cast<int>(m_chips.size()) < count) {
        ItemChip chip = copyChip(static_cast<int>(m_chips.size()));
        if (!chip.frame || !chip.icon || !chip.count)
            break;
        m_chips.push_back(chip);
    }
    m_nShown = std::min(count, static_cast<int>(m_chips.size()));
    for (int i = 0; i < static_cast<int>(m_chips.size()); ++i)
        for (ve::ui::Widget* part : parts(m_chips[static_cast<size_t>(i)]))
            part->setVisible(i < m_nShown);
}

void BandItemChips::arrange()
{
    if (m_chips.empty() || m_nShown == 0)
        return;
    ve::VeNode* space = m_chips.front().frame->getParent();
    if (!space)
        return;
    // Every chip at the layout's place first, where its filled width is measured.
    std::vector<std::pair<float, float>> spans;
    // Each chip is reset to the layout's place before it is measured, so an earlier arrange's
    // shift and scale do not leak into its span.
    for (int i = 0; i < m_nShown; ++i) {
        const ItemChip& chip = m_chips[static_cast<size_t>(i)];
        const std::vector<ve::ui::Widget*> chipParts = parts(chip);
        for (size_t k = 0; k < chipParts.size() && k < m_home.size(); ++k) {
            chipParts[k]->setPosition(ve::VePoint(m_home[k].x, m_home[k].y));
            chipParts[k]->setScaleX(m_home[k].scaleX);
            chipParts[k]->setScaleY(m_home[k].scaleY);
        }
        std::pair<float, float> span = spanIn(space, chip.frame);
        // The span covers the icon and the count as well as the frame, since either may reach past
        // it.
        for (ve::ui::Widget* part : {static_cast<ve::ui::Widget*>(chip.icon), static_cast<ve::ui::Widget*>(chip.count)}) {
            const std::pair<float, float> s = spanIn(space, part);
            span = {std::min(span.first, s.first), std::max(span.second, s.second)};
        }
        spans.push_back(span);
    }
    // For example, spans 80 wide give offsets 0, 88 and 176 and a total of 256; with 200 of room,
    // scale is 200/256 ≈ 0.78.
    const float left = spans.front().first;
    std::vector<float> offsets{0};
    for (size_t i = 1; i < spans.size(); ++i)
        offsets.push_back(offsets.back() + (spans[i - 1].second - spans[i - 1].first) + kGap);
    const float total = offsets.back() + (spans.back().second - spans.back().first);
    const float room = widthOf(space) - left;
    // The scale only shrinks and never grows; a zero or negative total or room leaves it at 1.
    const float scale = total > room && total > 0 && room > 0 ? room / total : 1.0f;
    for (int i = 0; i < m_nShown; ++i) {
        const std::vector<ve::ui::Widget*> chipParts = parts(m_chips[static_cast<size_t>(i)]);
        for (size_t k = 0; k < chipParts.size() && k < m_home.size(); ++k) {
            ve::ui::Widget* part = chipParts[k];
            // Moved in the frame parent's space, the same shift applied in the part's own parent.
            const float homeX = pointIn(space, part->getParent(), ve::VePoint(m_home[k].x, m_home[k].y)).x;
            const float placed = left + (homeX - left) * scale + offsets[static_cast<size_t>(i)] * scale;
            part->setPosition(ve::VePoint(m_home[k].x + (placed - homeX), m_home[k].y));
            part->setScaleX(m_home[k].scaleX * scale);
            part->setScaleY(m_home[k].scaleY * scale);
        }
    }
}

} // namespace training
