#include "tools/scriptrun/MonkeyStage.h"

#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Stage.h"

#include "Classes/common/MenuItemBtn.h"
#include "Classes/common/TipDialog.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/gesture/GestureLayer.h"
#include "Classes/home/MainMapLayer.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>
#include <cmath>

namespace scriptrun {

namespace {

// The screen or dialog a touch group or menu belongs to: the group or menu itself where it is
// more than a plain one (a dialog built as a touch group, as UITipLayer), else the first node
// above it that is more than a plain layer.
ve::VeNode* holderOf(ve::VeNode* node)
{
    for (ve::VeNode* n = node; n; n = n->getParent()) {
        const std::string name = className(n);
        if (name != "TouchGroup" && name != "VeMenu" && name != "VeLayer" && name != "VeNode" && name != "VeLayerColor")
            return n;
    }
    return node;
}

ve::VeRect worldBox(ve::VeNode* space, float x0, float y0, float x1, float y1)
{
    const ve::VePoint corners[] = {space->convertToWorldSpace(ve::VePoint(x0, y0)),
                                   space->convertToWorldSpace(ve::VePoint(x1, y0)),
                                   space->convertToWorldSpace(ve::VePoint(x0, y1)),
                                   space->convertToWorldSpace(ve::VePoint(x1, y1))};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const ve::VePoint& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return ve::VeRect(minX, minY, maxX - minX, maxY - minY);
}

// The part of the box on screen; empty when none is.
bool onScreen(const ve::VeRect& box, const ve::VeSize& screen, ve::VeRect& visible)
{
    const float x0 = std::max(0.0f, box.getMinX()), x1 = std::min(screen.width, box.getMaxX());
    const float y0 = std::max(0.0f, box.getMinY()), y1 = std::min(screen.height, box.getMaxY());
    if (x1 - x0 < 1.0f || y1 - y0 < 1.0f)
        return false;
    visible = ve::VeRect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// The handlers a touch asks before the control's own (menus and touch groups, in the
// dispatcher's order), each with whether it belongs to a tip: one that would give a press there
// to a control of its own and swallows it takes the touch (a tip's menu over the screen beneath,
// a dialog's panel).
struct AskedFirst {
    const ve::VeTargetedTouchHandler* handler;
    bool tip;
};
using Above = std::vector<AskedFirst>;

bool takesAt(const AskedFirst& asked, const ve::VePoint& p)
{
    return asked.handler->isSwallowsTouches() &&
           asked.handler->getDelegate()->pressTargetAt(p).kind == ve::VePressTarget::Kind::Control;
}

bool coveredAt(const Above& above, const ve::VePoint& p)
{
    return std::any_of(above.begin(), above.end(), [&p](const AskedFirst& asked) { return takesAt(asked, p); });
}

// Whether tips, and nothing else, take a touch at the point before the control's own handler:
// what covers the control there came over it as a tip.
bool onlyTipsCoverAt(const Above& above, const ve::VePoint& p)
{
    bool covered = false;
    for (const AskedFirst& asked : above) {
        if (!takesAt(asked, p))
            continue;
        if (!asked.tip)
            return false;
        covered = true;
    }
    return covered;
}

// The points a press aims at: the centre of what shows on screen, then a 5 x 5 grid over it.
ve::VePoint gridPoint(const ve::VeRect& visible, int k)
{
    const float fx = k == 0 ? 0.5f : 0.1f + 0.2f * static_cast<float>((k - 1) % 5);
    const float fy = k == 0 ? 0.5f : 0.1f + 0.2f * static_cast<float>((k - 1) / 5);
    return asScripted(
        ve::VePoint(visible.getMinX() + fx * visible.size.width, visible.getMinY() + fy * visible.size.height));
}
constexpr int kGridPoints = 26;

// The point a press aims at: the first of those that reaches the control where no other widget
// covers it.
bool pressPoint(Control& c, const ve::VeRect& visible, const Above& above)
{
    for (int k = 0; k < kGridPoints; ++k) {
        const ve::VePoint p = gridPoint(visible, k);
        if (pointTakesControl(c, p) && !coveredAt(above, p)) {
            c.centre = p;
            return true;
        }
    }
    return false;
}

// Whether the control would take a press at one of those points but for tips over it.
bool beneathTips(const Control& c, const ve::VeRect& visible, const Above& above)
{
    if (std::none_of(above.begin(), above.end(), [](const AskedFirst& asked) { return asked.tip; }))
        return false;
    for (int k = 0; k < kGridPoints; ++k) {
        const ve::VePoint p = gridPoint(visible, k);
        if (pointTakesControl(c, p) && onlyTipsCoverAt(above, p))
            return true;
    }
    return false;
}

// The control offered where a press reaches it, or kept apart where only tips cover it.
void place(Control c, const ve::VeSize& screen, const Above& above, ControlGroup& out, ControlGroup& beneath)
{
    ve::VeRect visible;
    if (!onScreen(c.box, screen, visible))
        return;
    if (pressPoint(c, visible, above))
        out.controls.push_back(std::move(c));
    else if (beneathTips(c, visible, above))
        beneath.controls.push_back(std::move(c));
}

void collectWidgets(ve::ui::TouchGroup* group, ve::ui::Widget* widget, const ve::VeSize& screen, const Above& above,
                    ControlGroup& out, ControlGroup& beneath)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return;
    const ve::VeSize& size = widget->getSize();
    if (widget->isTouchEnabled() && size.width >= 1.0f && size.height >= 1.0f) {
        const ve::VePoint& anchor = widget->getAnchorPoint();
        Control c;
        c.name = widget->getName();
        if (auto* parent = dynamic_cast<ve::ui::Widget*>(widget->getParent()))
            c.parent = parent->getName();
        c.kind = className(widget);
        c.holder = out.holder;
        c.inTip = out.tip;
        c.id = widget->m_uID;
        c.box = worldBox(widget, -anchor.x * size.width, -anchor.y * size.height, (1 - anchor.x) * size.width,
                         (1 - anchor.y) * size.height);
        c.scrolls = dynamic_cast<ve::ui::ScrollView*>(widget) || dynamic_cast<ve::ui::PageView*>(widget);
        c.fading = widget->getOpacity() < 255;
        c.group = group;
        c.widget = widget;
        place(c, screen, above, out, beneath);
    }
    ve::VeArray* children = widget->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<ve::ui::Widget*>(children->objectAtIndex(i)))
            collectWidgets(group, child, screen, above, out, beneath);
    }
}

bool isQuitQuestion(const std::vector<std::string>& chain)
{
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i] == "TipLayer" && chain[i + 1] == "QuitLayer")
            return true;
    return false;
}

ControlGroup groupOf(ve::VeNode* node)
{
    ControlGroup group;
    ve::VeNode* holder = holderOf(node);
    group.holder = className(holder);
    group.tip = dynamic_cast<const TipDialog*>(holder) != nullptr;
    group.chain = classChain(node);
    group.quitQuestion = isQuitQuestion(group.chain);
    return group;
}

void collectMenu(ve::VeMenu* menu, const ve::VeSize& screen, const Above& above, ControlGroup& out,
                 ControlGroup& beneath)
{
    ve::VeArray* children = menu->ve::VeNode::getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* item = dynamic_cast<ve::VeMenuItem*>(children->objectAtIndex(i));
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const ve::VeRect r = item->rect();
        Control c;
        c.kind = className(item);
        c.holder = out.holder;
        c.inTip = out.tip;
        c.id = item->m_uID;
        if (auto* button = dynamic_cast<MenuItemBtn*>(item); button && button->getNormalCaption())
            c.caption = button->getNormalCaption()->getString();
        c.box = worldBox(menu, r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY());
        c.item = item;
        c.menu = menu;
        place(c, screen, above, out, beneath);
    }
}

// The main map's buildings take taps of their own (they are pictures, not widgets): the box its
// tap test uses, around where the building stands.
void collectBuildings(MainMapLayer* map, const ve::VeSize& screen, const Above& above, ControlGroup& out)
{
    for (const MainMapLayer::CityStruct& city : map->getCityStruct()) {
        ve::VeNode* node = city.node;
        if (!node || !isShown(node))
            continue;
        ve::VeNode* parent = node->getParent();
        const ve::VePoint origin = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const float w = node->getContentSize().width * node->getScale();
        const float h = node->getContentSize().height * node->getScale();
        Control c;
        c.name = city.name;
        c.kind = "building";
        c.holder = out.holder;
        c.box = ve::VeRect(origin.x - w / 2, origin.y - h / 2, w, h);
        ve::VeRect visible;
        if (onScreen(c.box, screen, visible) && pressPoint(c, visible, above))
            out.controls.push_back(c);
    }
}

// A group's controls as found: those a press reaches, and apart those beneath tips.
void keep(PlayerChoices& choices, ControlGroup group, ControlGroup beneath)
{
    if (!group.controls.empty())
        choices.groups.push_back(std::move(group));
    if (!beneath.controls.empty())
        choices.beneathTips.push_back(std::move(beneath));
}

} // namespace

std::string Control::key() const
{
    char where[96];
    std::snprintf(where, sizeof where, "@%.0f,%.0f,%.0f,%.0f", std::floor(box.getMinX()), std::floor(box.getMinY()),
                  std::floor(box.size.width), std::floor(box.size.height));
    return holder + "/" + kind + "/" + name + where;
}

std::string Control::describe() const
{
    std::string shown = caption;
    // One line of a replay's comment.
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20)
            ch = ' ';
    const std::string what = !name.empty() ? name : !shown.empty() ? "\"" + shown + "\"" : "(unnamed)";
    return what + " (" + kind + " in " + holder + ")";
}

const ControlGroup* PlayerChoices::quitQuestion() const
{
    for (const ControlGroup& group : groups)
        if (group.quitQuestion && !group.controls.empty())
            return &group;
    return nullptr;
}

size_t PlayerChoices::controlCount() const
{
    size_t n = 0;
    for (const ControlGroup& g : groups)
        n += g.controls.size();
    return n;
}

PlayerChoices choicesNow(Runner& runner)
{
    PlayerChoices choices;
    if (!ve::VeDirector::hasSharedDirector() || !ve::VeDirector::sharedDirector()->getRunningScene())
        return choices;
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    choices.screen = director->getWinSize();
    for (ve::VeNode* node : shownNodes())
        if (dynamic_cast<GestureLayer*>(node))
            choices.gestures = true;
    // The menus, touch groups and the main map in the order a touch asks them, each control
    // only where no handler asked before takes the touch.
    director->getTouchDispatcher()->orderHandlersByDrawing();
    Above above;
    ve::VeArray* handlers = director->getTouchDispatcher()->getTargetedHandlers();
    for (unsigned i = 0; handlers && i < handlers->count(); ++i) {
        const auto* handler = static_cast<ve::VeTargetedTouchHandler*>(handlers->objectAtIndex(i));
        ve::VeTouchDelegate* delegate = handler->getDelegate();
        if (auto* map = dynamic_cast<MainMapLayer*>(delegate); map && map->isTouchOn() && isShown(map)) {
            ControlGroup group;
            group.holder = "MainMapLayer";
            group.chain = classChain(map);
            collectBuildings(map, choices.screen, above, group);
            if (!group.controls.empty())
                choices.groups.push_back(std::move(group));
        }
        if (auto* menu = dynamic_cast<ve::VeMenu*>(delegate); menu && menu->isEnabled() && isShown(menu)) {
            ControlGroup group = groupOf(menu), beneath = group;
            collectMenu(menu, choices.screen, above, group, beneath);
            const bool tip = group.tip;
            keep(choices, std::move(group), std::move(beneath));
            above.push_back({handler, tip});
            continue;
        }
        auto* touchGroup = dynamic_cast<ve::ui::TouchGroup*>(delegate);
        // The wait overlay's panel only catches the touches nothing else takes: nothing a player
        // aims at.
        if (!touchGroup || !touchGroup->getRootWidget() || !isShown(touchGroup) ||
            dynamic_cast<WaitRequestLayer*>(touchGroup->getParent()))
            continue;
        ControlGroup group = groupOf(touchGroup), beneath = group;
        collectWidgets(touchGroup, touchGroup->getRootWidget(), choices.screen, above, group, beneath);
        const bool tip = group.tip;
        keep(choices, std::move(group), std::move(beneath));
        above.push_back({handler, tip});
    }
    choices.backKey = director->getKeypadDispatcher()->handlerCount() > 0;
    choices.textField = ve::VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate() != nullptr;
    choices.gameConnected = runner.session().server().openConnections(standin::Port::Game) > 0;
    choices.loginConnected = runner.session().server().openConnections(standin::Port::Login) > 0;
    choices.level = LogicPlayer::instance().getBaseLevel();
    return choices;
}

ve::VePoint asScripted(const ve::VePoint& p)
{
    return ve::VePoint(std::round(p.x * 10.0f) / 10.0f, std::round(p.y * 10.0f) / 10.0f);
}

bool pointTakesControl(const Control& control, const ve::VePoint& point)
{
    if (control.widget)
        return control.group && control.group->widgetAt(control.group->getRootWidget(), point) == control.widget;
    if (control.item)
        return control.menu && control.menu->itemAt(point) == control.item;
    // A building: its box.
    return control.box.containsPoint(point);
}

std::vector<std::string> controlsAt(const PlayerChoices& choices, const ve::VePoint& point,
                                    const std::vector<std::vector<std::string>>& takers, bool moved)
{
    std::vector<std::string> keys;
    for (const ControlGroup& group : choices.groups) {
        if (std::find(takers.begin(), takers.end(), group.chain) == takers.end())
            continue;
        for (const Control& c : group.controls) {
            if (c.box.containsPoint(point) && pointTakesControl(c, point)) {
                if (!moved || c.scrolls)
                    keys.push_back(c.key());
                break;
            }
        }
    }
    return keys;
}

size_t standingTips() { return standingTipIds().size(); }

std::vector<unsigned> standingTipIds()
{
    std::vector<unsigned> ids;
    for (ve::VeNode* tip : shownTips())
        if (!isQuitQuestion(classChain(tip)))
            ids.push_back(tip->m_uID);
    return ids;
}

StageMakeup stageMakeup(const PlayerChoices& choices)
{
    StageMakeup makeup;
    makeup.frame = className(GameMainScene::getActiveLayer());
    for (const ControlGroup& group : choices.groups) {
        if (group.quitQuestion)
            continue;
        makeup.frame += "|" + group.holder + ":";
        for (const Control& c : group.controls)
            makeup.frame += c.kind + "/" + c.name + ",";
    }
    makeup.frame += "|tips " + std::to_string(standingTips());
    for (const ShownText& text : shownTexts())
        if (!isQuitQuestion(classChain(text.node)))
            makeup.texts[text.node] += text.text + "|";
    return makeup;
}

std::set<const ve::VeNode*> changedLabels(const StageMakeup& before, const StageMakeup& after)
{
    std::set<const ve::VeNode*> changed;
    for (const auto& [label, text] : after.texts) {
        const auto was = before.texts.find(label);
        if (was == before.texts.end() || was->second != text)
            changed.insert(label);
    }
    for (const auto& [label, text] : before.texts)
        if (!after.texts.count(label))
            changed.insert(label);
    return changed;
}

} // namespace scriptrun
