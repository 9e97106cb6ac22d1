#pragma once
// The rune picker: the four rune slots of one battle array and a paged list of the player's
// runes, one cell per rune id (the one in the lowest pack slot), highest level first. A touch on
// a cell puts its rune into the first free slot or takes it out; the player's level limits how
// many runes stand in the slots. Confirm or close send the four entries and go back to the
// formation screen on the same array.
#include "Classes/common/RowPaging.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/heroes/RuneRules.h"
#include "engine/ui/ScrollView.h"

#include <vector>

class StoneBagElement;
class StoneImageView;

namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class Button;
class ListView;
} // namespace ve::ui

class StoneSelLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/teamstone_1.json";
    static constexpr const char* ROOT_NAME = "teamstone_1.json";
    static constexpr const char* CELL_LAYOUT = "gameui/stonebagelement_1.json";
    static constexpr int SLOTS = 4;

    static StoneSelLayer* create();
    ~StoneSelLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The array to edit (0..4); called once, right after create().
    void setArrayIndex(int index);

    bool canAddRune() const;
    // True when a slot took the rune.
    bool addRune(int packIndex);
    void removeRune(int packIndex);

    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuClearEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSureEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void loadFirstPage(float dt);
    void loadNextPage();

    const std::vector<int>& getBattleRune() const { return m_vBattleRune; }
    int getSelectedNum() const { return m_nSelectedNum; }
    int getRuneLimit() const { return m_nRuneLimit; }
    const RowPaging& getPaging() const { return m_paging; }
    const std::vector<StoneBagElement*>& getCells() const { return m_vBagElements; }

private:
    void showSlots();
    void showSlotPicture(int slot, int packIndex);
    void removeSlotPicture(int slot);
    void initRuneList();
    void loadPage(const PageRange& page);
    void addRuneCell(int packIndex);
    void layoutPage(const PageRange& page);

    int m_nArrayIndex = 0;
    int m_nRuneLimit = 0;
    int m_nSelectedNum = 0;
    std::vector<int> m_vBattleRune;
    std::vector<StoneImageView*> m_vStoneImages;
    std::vector<ve::ui::Widget*> m_vSlots;
    std::vector<StoneBagElement*> m_vBagElements;   // retained: a cell whose layout failed is in no row
    std::vector<runerules::RuneSlot> m_vRuneInfo;
    RowPaging m_paging;
    ve::ui::ListView* m_pListView = nullptr;
    ve::ui::Button* m_pClearBtn = nullptr;
    ve::extension::VeArmature* m_pLoading = nullptr;
};
