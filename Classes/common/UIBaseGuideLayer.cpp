/*
 * Drives the tutorial for one screen. showCurrentGuideStep walks the new-guide table for the first
 * unfinished row that is triggered by the screen's root-widget name and whose condition holds, and
 * showStep then puts up either a dialog or a finger armature on a widget or a building. A task
 * condition is asked of the task module and polled by checkTaskCondition until the answer matches.
 * The shown row lives in curGuide, where GUIDEID -1 means none, and the finger's carrier is
 * retained in guideWidget or fingerNode until takeDownFinger. Every way of finishing a step (a
 * dialog tap, a gated touch, a button handler or a building press) ends in finishGuideStep, which
 * records the step and at once looks for the next.
 */
#include "Classes/common/UIBaseGuideLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TaskModule.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeTouch.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

namespace {

// Adds the finger file to the armature data manager on each call, then makes its "shouzhi"
// armature at (x, y) in the carrier's space. It is tagged TAG_FINGER so that hideFinger can find
// it later; the result is null, and logged, when the armature is absent.
ve::extension::VeArmature* makeFinger(int x, int y)
{
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(UIBaseGuideLayer::FINGER_FILE);
    ve::extension::VeArmature* finger = ve::extension::VeArmature::create("shouzhi");
    if (!finger) {
        GAME_LOG("tutorial finger \"shouzhi\" of %s is missing", UIBaseGuideLayer::FINGER_FILE);
        return nullptr;
    }
    finger->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
    finger->setPosition(ve::VePoint(static_cast<float>(x), static_cast<float>(y)));
    finger->setTag(UIBaseGuideLayer::TAG_FINGER);
    return finger;
}

} // namespace

// GUIDEID -1 marks that no step is shown, and every check for a shown step tests it.
UIBaseGuideLayer::UIBaseGuideLayer() { curGuide.GUIDEID = -1; }

UIBaseGuideLayer::~UIBaseGuideLayer()
{
    VE_SAFE_RELEASE_NULL(guideWidget);
    VE_SAFE_RELEASE_NULL(fingerNode);
}

void UIBaseGuideLayer::setGuideWidget(ve::VeNode* widget) { ve::veAssignRetained(guideWidget, widget); }

void UIBaseGuideLayer::setFingerNode(ve::VeNode* node) { ve::veAssignRetained(fingerNode, node); }

// Hides first, while both carriers are still held, so their child lists are walked on live nodes,
// and only then lets them go.
void UIBaseGuideLayer::takeDownFinger()
{
    hideFinger(guideWidget);
    hideFinger(fingerNode);
    setGuideWidget(nullptr);
    setFingerNode(nullptr);
}

// Empty when the screen has no TouchGroup or its group has no root widget.
std::string UIBaseGuideLayer::screenName() const
{
    ve::ui::Widget* root = uiLayer ? uiLayer->getRootWidget() : nullptr;
    return root ? root->getName() : std::string();
}

// Module must be 1..GUIDE_MODULE_MAX_COUNT and step 1..255. For example, module 0 or step 256 is
// logged and refused.
bool UIBaseGuideLayer::validStep(int module, int step)
{
    if (module > 0 && module <= GUIDE_MODULE_MAX_COUNT && step > 0 && step < 256)
        return true;
    GAME_LOG("newguide: module %d step %d is out of range; the row is skipped", module, step);
    return false;
}

bool UIBaseGuideLayer::isStepFinished(int module, int step) const
{
    return PlayerModule::instance().requestIsGuideStepFinish(module, step);
}

void UIBaseGuideLayer::showCurrentGuideStep()
{
    const std::string screen = screenName();
    // A copy: finishing a step may walk the table again.
    const std::vector<NewGuideElement> rows = NewGuideTable::instance()->getAllNewGuideElement();
    // Rows are taken in table order, and the first that qualifies ends the walk.
    for (const NewGuideElement& row : rows) {
        if (row.TRIGGERPARA != screen)
            continue;
        // A row is passed over when its own step (RESULTPARA5, RESULTPARA6) is out of range or
        // already finished.
        if (!validStep(row.RESULTPARA5, row.RESULTPARA6) || isStepFinished(row.RESULTPARA5, row.RESULTPARA6))
            continue;
        // CONDITIONPARA1 is the wanted state (1 done, 0 not done) of step CONDITIONPARA3 of module
        // CONDITIONPARA2. For example, PARA1 0 shows the row only while that step is still open.
        if (row.CONDITIONTYPE == CONDITION_STEP) {
            if (!validStep(row.CONDITIONPARA2, row.CONDITIONPARA3))
                continue;
            const int state = isStepFinished(row.CONDITIONPARA2, row.CONDITIONPARA3) ? 1 : 0;
            if (state == row.CONDITIONPARA1) {
                showStep(row);
                return;
            }
        } else if (row.CONDITIONTYPE == CONDITION_TASK) {
            // No finger until the answer comes: no press can finish the step before it shows.
            takeDownFinger();
            // The row is held now so checkTaskCondition knows what to compare and what to show.
            // The walk stops here whatever the answer turns out to be, so later rows are not
            // tried.
            curGuide = row;
            TaskModule::instance().requestIsTaskFinished(row.CONDITIONPARA2);
            // Polled every TASK_CHECK_INTERVAL (0.2 s) until the answer equals CONDITIONPARA1.
            schedule(schedule_selector(UIBaseGuideLayer::checkTaskCondition), TASK_CHECK_INTERVAL);
            return;
        }
    }
}

void UIBaseGuideLayer::reshowGuideStep()
{
    // Only a finger step that has a carrier is shown again. A dialog, or a task step still waiting
    // for its answer, has no carrier and stays as it is.
    if (curGuide.GUIDEID == -1 || curGuide.RESULTTYPE != RESULT_FINGER || (!guideWidget && !fingerNode))
        return;
    takeDownFinger();
    // Cleared so that the walk starts fresh; the same row is found again if it still qualifies,
    // and its finger now goes on the new tree.
    curGuide.GUIDEID = -1;
    showCurrentGuideStep();
}

void UIBaseGuideLayer::showStep(const NewGuideElement& row)
{
    // The previous finger goes first, so this layer shows at most one finger at a time.
    takeDownFinger();
    curGuide = row;
    if (row.RESULTTYPE == RESULT_DIALOG) {
        // The dialog goes on the screen group's parent, with RESULTPARA1 as its text.
        showGuideDialog(uiLayer ? uiLayer->getParent() : nullptr, row.RESULTPARA1);
        return;
    }
    // Any other result type is still held in curGuide but shows nothing.
    if (row.RESULTTYPE != RESULT_FINGER)
        return;
    if (row.TRIGGERPARA == MAIN_MAP) {
        // TRIGGERTYPE 1 points at the main-map building named by RESULTPARA1, at offset
        // (RESULTPARA3, RESULTPARA4). When no such building exists, the code falls through to the
        // widget lookup.
        if (row.TRIGGERTYPE == 1) {
            if (ve::VeNode* building = getGuideBuilding(row.RESULTPARA1)) {
                showFingerOnNode(building, row.RESULTPARA3, row.RESULTPARA4);
                return;
            }
        } else {
            // The finger sits on a button of the main menu; both layers hold the step.
            auto* menu = dynamic_cast<UIBaseGuideLayer*>(getChildByTag(TAG_MAIN_MENU));
            // The menu child also holds the row and the widget, so the menu's own
            // onGuideWidgetTouched can finish it. This layer keeps the widget too, through
            // showFingerOnWidget, so its gate can finish the step as well.
            if (menu && menu->uiLayer) {
                ve::ui::Widget* widget = menu->uiLayer->getWidgetByName(row.RESULTPARA1.c_str());
                menu->takeDownFinger();
                menu->curGuide = row;
                menu->setGuideWidget(widget);
                showFingerOnWidget(widget, row.RESULTPARA3, row.RESULTPARA4);
                return;
            }
        }
    }
    // Every other finger row ends here, as does a main-map row whose building or menu is not
    // found.
    showFingerOnTarget(row);
}

void UIBaseGuideLayer::showFingerOnTarget(const NewGuideElement& row)
{
    // A non-zero RESULTPARA2 puts the finger on the named widget's parent instead. A parent that
    // is not a Widget gives null, and then no finger is shown.
    ve::ui::Widget* target = uiLayer ? uiLayer->getWidgetByName(row.RESULTPARA1.c_str()) : nullptr;
    if (target && row.RESULTPARA2 != 0)
        target = dynamic_cast<ve::ui::Widget*>(target->getParent());
    showFingerOnWidget(target, row.RESULTPARA3, row.RESULTPARA4);
}

void UIBaseGuideLayer::checkTaskCondition(float)
{
    // Until the module's answer equals CONDITIONPARA1, polling goes on.
    if (TaskModule::instance().getIsTaskFinished() != curGuide.CONDITIONPARA1)
        return;
    unschedule(schedule_selector(UIBaseGuideLayer::checkTaskCondition));
    // When the screen's root name has changed meanwhile, polling stops and nothing is shown, but
    // curGuide keeps the row.
    if (screenName() != curGuide.TRIGGERPARA)
        return;
    if (curGuide.RESULTTYPE == RESULT_DIALOG) {
        showGuideDialog(uiLayer ? uiLayer->getParent() : nullptr, curGuide.RESULTPARA1);
    } else if (curGuide.RESULTTYPE == RESULT_FINGER) {
        if (curGuide.TRIGGERPARA == MAIN_MAP) {
            // Buildings take the finger at their origin here.
            showFingerOnNode(getGuideBuilding(curGuide.RESULTPARA1), 0, 0);
            return;
        }
        const NewGuideElement row = curGuide;
        showFingerOnTarget(row);
    }
}

void UIBaseGuideLayer::showFingerOnWidget(ve::ui::Widget* widget, int x, int y)
{
    // Set before the null check, so a missing widget also leaves no earlier carrier held.
    setGuideWidget(widget);
    if (!widget)
        return;
    if (ve::extension::VeArmature* finger = makeFinger(x, y))
        widget->addNode(finger, Z_GUIDE);
}

void UIBaseGuideLayer::showFingerOnNode(ve::VeNode* node, int x, int y)
{
    // Unlike the widget case, a null node leaves fingerNode as it was.
    if (!node)
        return;
    setFingerNode(node);
    if (ve::extension::VeArmature* finger = makeFinger(x, y))
        node->addChild(finger, Z_GUIDE);
}

void UIBaseGuideLayer::showGuideDialog(ve::VeNode* parent, std::string text)
{
    // The dialog's parent is this layer: it is not kept (a layer retaining itself would never be
    // freed), and nothing but a finger step asks for the guide widget.
    if (!parent)
        return;
    ve::ui::TouchGroup* dialog = ve::ui::TouchGroup::create();
    if (!dialog)
        return;
    ScreenLayout layout;
    // A missing layout, label or image stops here with no dialog shown, while the step stays held
    // in curGuide.
    if (!layout.loadInto(dialog, DIALOG_FILE))
        return;
    ve::ui::Label* label = layout.find<ve::ui::Label>("textlabel");
    ve::ui::ImageView* back = layout.find<ve::ui::ImageView>("backimage");
    if (!layout.ok())
        return;
    dialog->setVisible(true);
    label->setText(text);
    back->setTouchEnabled(true);
    // A tap anywhere on the back image finishes the step through onGuideDialogTouched.
    back->addTouchEventListener(this, toucheventselector(UIBaseGuideLayer::onGuideDialogTouched));
    // Asked before every screen's widgets, after menus.
    dialog->setTouchPriority(DIALOG_TOUCH_PRIORITY);
    if (ve::VeSprite* arrow = ve::VeSprite::create("gameui/down.png")) {
        back->addNode(arrow);
        arrow->setPosition(ve::VePoint(345, -236));
        // The arrow bobs 10 points down and back up, 0.5 s each way, without end.
        ve::VeActionInterval* down = ve::VeMoveBy::create(0.5f, ve::VePoint(0, -10));
        arrow->runAction(ve::VeRepeatForever::create(
            static_cast<ve::VeActionInterval*>(ve::VeSequence::create(down, down->reverse(), nullptr))));
    }
    // Tagged TAG_DIALOG so that the touch handler can find it again on the same parent.
    parent->addChild(dialog, Z_GUIDE, TAG_DIALOG);
}

void UIBaseGuideLayer::onGuideDialogTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch counts, and only while the screen group exists, since the dialog was
    // placed on that group's parent.
    if (type != ve::ui::TOUCH_EVENT_ENDED || !uiLayer)
        return;
    ve::VeNode* parent = uiLayer->getParent();
    if (!parent)
        return;
    finishGuideStep(curGuide.RESULTPARA5, curGuide.RESULTPARA6);
    // A next dialog shown by the finish comes after the old one, so this takes the old one.
    if (ve::VeNode* dialog = parent->getChildByTag(TAG_DIALOG))
        dialog->removeFromParent();
}

void UIBaseGuideLayer::finishGuideStep(int module, int step)
{
    // With no shown step nothing is recorded and no walk happens, so finishing the same step twice
    // does nothing the second time.
    if (curGuide.GUIDEID == -1)
        return;
    // Out-of-range numbers are logged and not sent, yet the step is still cleared and the next one
    // looked for.
    if (validStep(module, step))
        PlayerModule::instance().requestSetGuideStepFinish(module, step);
    curGuide.GUIDEID = -1;
    takeDownFinger();
    // curGuide is cleared before this walk, so the walk is free to show a new step.
    showCurrentGuideStep();
}

void UIBaseGuideLayer::hideFinger(ve::VeNode* carrier)
{
    // Every finger it carries: one of an earlier step on the same widget stays there, hidden.
    ve::VeArray* nodes = nullptr;
    // A Widget keeps nodes added through addNode in its own list, so that list is searched; for
    // any other carrier its children are searched.
    if (auto* widget = dynamic_cast<ve::ui::Widget*>(carrier))
        nodes = widget->getNodes();
    else if (carrier)
        nodes = carrier->getChildren();
    ve::VeObject* object = nullptr;
    VEARRAY_FOREACH(nodes, object)
    {
        auto* node = static_cast<ve::VeNode*>(object);
        // Only nodes tagged TAG_FINGER are hidden; the carrier's other nodes are left as they are.
        if (node->getTag() == TAG_FINGER)
            node->setVisible(false);
    }
}

void UIBaseGuideLayer::onGuideWidgetTouched()
{
    // The gate has already finished a step with this touch, so this press is ignored once and the
    // flag is cleared.
    if (m_bTouchFinishedStep) {
        m_bTouchFinishedStep = false;
        return;
    }
    // Only a finger step on a widget is finished by a button press; a building step is finished
    // through finishGuideForCity instead.
    if (curGuide.GUIDEID == -1 || curGuide.RESULTTYPE != RESULT_FINGER || !guideWidget)
        return;
    finishGuideStep(curGuide.RESULTPARA5, curGuide.RESULTPARA6);
}

void UIBaseGuideLayer::finishGuideForCity(std::string name)
{
    // Only a building step, with fingerNode held, is finished, and only when RESULTPARA1 names the
    // pressed building.
    if (curGuide.GUIDEID == -1 || !fingerNode || curGuide.RESULTPARA1 != name)
        return;
    finishGuideStep(curGuide.RESULTPARA5, curGuide.RESULTPARA6);
}

void UIBaseGuideLayer::onEnter()
{
    // The children enter first, so the screen's own TouchGroup registers before the gate and
    // the gate is asked before it.
    VeLayer::onEnter();
    const std::string screen = screenName();
    const bool shown = curGuide.GUIDEID != -1;
    // A shown dialog swallows touches only on the main map, and a shown finger never swallows, so
    // the press still reaches its widget. With nothing shown, "mainscene_1.json" swallows, the
    // main map and "jiaowai_zhuzhen.json" get a gate that does not swallow, and every other screen
    // gets no gate at all.
    m_bGateRegistered = true;
    m_bGateSwallows = false;
    if (shown && curGuide.RESULTTYPE == RESULT_DIALOG) {
        m_bGateSwallows = screen == MAIN_MAP;
    } else if (shown && curGuide.RESULTTYPE == RESULT_FINGER) {
        m_bGateSwallows = false;
    } else if (screen == "mainscene_1.json") {
        m_bGateSwallows = true;
    } else if (screen != MAIN_MAP && screen != "jiaowai_zhuzhen.json") {
        m_bGateRegistered = false;
    }
    if (m_bGateRegistered)
        ve::VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, m_bGateSwallows);
}

void UIBaseGuideLayer::onExit()
{
    // The delegate is removed whether it was registered or not.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    m_bGateRegistered = false;
    VeLayer::onExit();
}

bool UIBaseGuideLayer::touchBegan(ve::VeTouch*, ve::VeEvent*)
{
    // Returning true claims every touch, so touchEnded follows; whether the widgets below still
    // see the touch depends on the swallow flag chosen in onEnter.
    m_bTouchFinishedStep = false;
    return true;
}

void UIBaseGuideLayer::touchMoved(ve::VeTouch*, ve::VeEvent*) {}

bool UIBaseGuideLayer::wheelScrolled(const ve::VePoint&, float, float) { return m_bGateSwallows; }

void UIBaseGuideLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent*)
{
    if (curGuide.GUIDEID == -1 || curGuide.RESULTTYPE != RESULT_FINGER || !guideWidget)
        return;
    // A widget taken off the stage (its tree rebuilt) is under no touch.
    auto* widget = dynamic_cast<ve::ui::Widget*>(guideWidget);
    // The step finishes only when the touch ends inside the carrier widget's hit area.
    if (!widget || !widget->isRunning() || !widget->hitTest(touch->getLocation()))
        return;
    // The flag is set before finishing, so the guided button's handler, which runs after this for
    // the same touch, does not finish the next step too. The zero-delay scheduleOnce clears the
    // flag on the next frame in case no handler runs.
    m_bTouchFinishedStep = true;
    scheduleOnce(schedule_selector(UIBaseGuideLayer::endTouchFinish), 0);
    finishGuideStep(curGuide.RESULTPARA5, curGuide.RESULTPARA6);
}

void UIBaseGuideLayer::endTouchFinish(float) { m_bTouchFinishedStep = false; }
