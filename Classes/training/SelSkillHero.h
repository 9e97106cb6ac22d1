#pragma once
// The hero picker of a training slot: every hero not already training, best grade and level
// first, eight a page in rows of two. Selecting one shows its figure, level, experience and
// skills; starting sends the training and returns to a new skill training screen.
#include "Classes/common/RowPaging.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

#include <vector>

class TrainHeroElement;

namespace ve {
class VeParticleSystemQuad;
}
namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class ImageView;
class Label;
class ListView;
class LoadingBar;
class TouchGroup;
} // namespace ve::ui

class SelSkillHero : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/xunlianjineng_2.json";
    static constexpr float TRAIN_CHECK_INTERVAL = 0.2f;

    struct servantInfo {
        int packIndex = -1;
        int grade = 0;
        int level = 0;
    };

    static SelSkillHero* create();
    bool init() override;

    // Must be called once before the picker is shown: the slot 0..4 to fill.
    void setTrainSlot(int slot);
    // Selects the hero at list index `index`; the cells call it.
    void upDateUI(int index);

    // Higher grade first, then higher level; equal heroes keep pack order.
    static bool compareServant(const servantInfo& a, const servantInfo& b);
    bool isTraining(int packIndex) const;

    void loadFirstPage(float dt);
    void loadNextPage();
    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void checkTrainServant(float dt);

    void menuEventTrain(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventUpLevel(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventForget(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<servantInfo>& getListedServants() const { return m_vServantInfo; }
    int getCellCount() const { return static_cast<int>(m_vCells.size()); }
    // Pack index of the selected hero; -1 before one is selected.
    int getSelectedPackIndex() const;

private:
    void initHeroList();
    void addHeroCell(int packIndex, int listIndex);
    void layoutPage(const PageRange& page);
    void showLoading();
    void hideLoading();

    ve::ui::TouchGroup* m_pTouchGroup = nullptr;
    ve::ui::Widget* m_pRootWidget = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::ui::LoadingBar* m_pExpBar = nullptr;
    ve::ui::Label* m_pLevelLabel = nullptr;
    ve::ui::Label* m_pNextLevelLabel = nullptr;
    ve::ui::ListView* m_pListView = nullptr;
    ve::ui::ImageView* m_pTrainBtn = nullptr;
    int m_nPrevSelected = -1;
    int m_nSelected = -1;
    std::vector<servantInfo> m_vServantInfo;
    std::vector<TrainHeroElement*> m_vCells;
    std::vector<ve::ui::ImageView*> m_vSkillImages;
    ve::extension::VeArmature* m_pHeroArmature = nullptr;
    ve::extension::VeArmature* m_pLoading = nullptr;
    ve::VeParticleSystemQuad* m_pParticle = nullptr;
    int m_nTrainSlot = 0;
    unsigned short m_nTrainSeq = 0;
    RowPaging m_paging;
};
