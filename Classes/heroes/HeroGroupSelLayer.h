#pragma once
// What the starter and alternate pickers share: one battle array's group of hero slots with
// portraits, the limit the player's level allows, a paged list of hero cells (eight a page, two
// a row, one more page each time the list is pulled past its end), clear, and confirm or close,
// which send the edited array and go back to the formation screen on the same array.
#include "Classes/common/RowPaging.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/heroes/CenterNotice.h"
#include "Classes/heroes/TeamGroupEdit.h"
#include "engine/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

class HeroBagElement;
class HeroImageView;
class MasterElement;

namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class Button;
class ImageView;
class ListView;
} // namespace ve::ui

class HeroGroupSelLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* CELL_LAYOUT = "gameui/herobagelement_1.json";
    static constexpr const char* CAPTAIN_IMAGE = "teamsrc/captain.png";
    static constexpr const char* LOADING_FILE = "gameui/loading.ExportJson";
    static constexpr float ROW_WIDTH = 567;
    static constexpr float ROW_HEIGHT = 115;

    struct Shape {
        const char* layoutFile;
        const char* rootName;
        const char* slotPrefix;   // slot widgets are the prefix followed by 1, 2, ...
        int first;                // first entry of the group in the array
        int slots;
        bool captain;
        float portraitScale;
        int cellMode;
    };

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The array to edit (0..4); called once, right after create().
    void setArrayIndex(int index);

    // The cells' questions and changes.
    bool canAddHero() const;
    // True when a slot took the hero.
    bool addHero(int packIndex);
    void removeHero(int packIndex);
    void showCannotAddTip();
    void hideCannotAddTip();

    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuClearEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSureEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSlotEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void loadFirstPage(float dt);
    void loadNextPage();
    void onEmptyArrayTip(ve::VeObject* sender);

    int getArrayIndex() const { return m_nArrayIndex; }
    const TeamGroupEdit& getGroup() const { return *m_pGroup; }
    const RowPaging& getPaging() const { return m_paging; }
    const std::vector<HeroBagElement*>& getCells() const { return m_vCells; }
    const std::vector<HeroOffer>& getHeroList() const { return m_vHeroList; }
    HeroImageView* getPortrait(int slot) const;
    ve::ui::ImageView* getCaptainMark() const { return m_pCaptainMark; }
    const CenterNotice& getNotice() const { return m_notice; }

protected:
    explicit HeroGroupSelLayer(const Shape& shape);
    ~HeroGroupSelLayer() override;
    // The group's limit in the player's master row.
    virtual int maximumOf(const MasterElement& master) const = 0;
    // The message key for a full group of this maximum; empty for none.
    virtual std::string fullKey(int maximum) const = 0;
    // What confirming (or closing) does: send the array, stay with a refusal shown, or go back
    // without sending when a refusal would leave the player no way out.
    enum class Confirm { SEND, REFUSE, LEAVE_UNSAVED };
    virtual Confirm checkConfirm() { return Confirm::SEND; }
    // Hands the cell to the picker as its owner.
    virtual void adoptCell(HeroBagElement* cell) = 0;

    void showRefusal(const std::string& text);

private:
    void showSlots();
    void initHeroList();
    void loadPage(const PageRange& page);
    void addHeroCell(int packIndex);
    void layoutPage(const PageRange& page);
    void showLoading();
    void hideLoading();
    void showPortrait(int slot, int packIndex);
    void removePortrait(int slot);
    void showCaptain();
    void send();
    void backToTeam();

    Shape m_shape;
    int m_nArrayIndex = 0;
    int m_nMaximum = 0;
    std::unique_ptr<TeamGroupEdit> m_pGroup;
    std::vector<int> m_vRunes;
    std::vector<HeroImageView*> m_vPortraits;
    std::vector<ve::ui::Widget*> m_vSlots;
    std::vector<HeroBagElement*> m_vCells;   // retained: a cell whose layout failed is in no row
    std::vector<HeroOffer> m_vHeroList;
    RowPaging m_paging;
    ve::ui::ImageView* m_pCaptainMark = nullptr;
    ve::ui::ListView* m_pListView = nullptr;
    ve::ui::Button* m_pClearBtn = nullptr;
    ve::extension::VeArmature* m_pLoading = nullptr;
    CenterNotice m_notice;
};
