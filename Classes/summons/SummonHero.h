#pragma once
// A summoned hero as every summon screen reads it, and the parts those screens share: the egg
// tabs with the pool counts, the hero's details, the hero's figure, and the notices that a
// summon screen is shown or left.
#include "Classes/core/LogicServant.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"

#include <string>
#include <vector>

class ScreenLayout;

namespace ve {
class VeObject;
namespace ui {
class ImageView;
class Label;
class Widget;
} // namespace ui
namespace extension {
class VeArmature;
}
} // namespace ve

struct SummonedHero {
    int packIndex = -1;
    int heroId = -1;
    LogicServant servant;
    HeroElement hero;     // invalid for a hero only singlemonster.csv knows
    ModelElement model;   // invalid when neither table names a known model
};

// The uitext key of the notice that a summon brought no hero.
constexpr const char* NO_HERO_KEY = "mei_you_de_dao_ying_ling";
// The platform alert that says so where the text table has no such notice ("no hero obtained").
constexpr const char* NO_HERO_ALERT = "没有得到英灵";
constexpr const char* NO_HERO_ALERT_TITLE = "message";

// The hero in a servant-pack slot the server named. False, logged, for an index outside the
// pack or a slot that holds no hero (it came from the server).
bool loadSummonedHero(unsigned int packIndex, SummonedHero& out);
// The slots of a summon result that hold a hero, in order; the others are dropped, logged.
std::vector<unsigned int> summonedHeroSlots(const std::vector<unsigned int>& picked);
// A summon that brought no hero: the notice, and back to the summon entry on the egg.
void backWithNoHero(int eggType);
// The hero's armature from "char/<MODEL>.ExportJson"; null, logged, when the model or its
// export is unknown.
ve::extension::VeArmature* createHeroFigure(const SummonedHero& hero);

// Tells the server a summon screen is shown (or left) for the three eggs: 3, 1, 2.
void sendSummonNotices(bool shown);

// The three egg tabs, "bottom_fresh_des" and the five pool counts.
class SummonEggTabs {
public:
    void find(ScreenLayout& layout);
    // The chosen tab lit, the others not; the description strip hidden on the coin egg.
    void showEggType(int eggType);
    // The pool counts the egg module last heard for the egg.
    void showCounts(int eggType);
    // The egg type of a tab, 0 when the sender is none of them.
    int eggTypeOfTab(ve::VeObject* sender) const;
    ve::ui::ImageView* tab(int eggType) const;

private:
    ve::ui::ImageView* m_pTabCoin = nullptr;
    ve::ui::ImageView* m_pTabDiamond = nullptr;
    ve::ui::ImageView* m_pTabFriend = nullptr;
    ve::ui::Widget* m_pFreshDes = nullptr;
    ve::ui::Label* m_pLabServant[5] = {};
};

// The hero details: grade icon and name colour, stone jewel, name, job, attack, life, basic
// skill (icon and text) and captain skill.
class SummonHeroDetails {
public:
    void find(ScreenLayout& layout);
    // modelName: the name from servantmodel.csv rather than hero.csv.
    void show(const SummonedHero& hero, bool modelName);

private:
    ve::ui::ImageView* m_pImgTone = nullptr;
    ve::ui::ImageView* m_pImgJewer = nullptr;
    ve::ui::ImageView* m_pImgSkill = nullptr;
    ve::ui::Label* m_pLabName = nullptr;
    ve::ui::Label* m_pLabJob = nullptr;
    ve::ui::Label* m_pLabAtk = nullptr;
    ve::ui::Label* m_pLabHp = nullptr;
    ve::ui::Label* m_pLabSkill = nullptr;
    ve::ui::Label* m_pLabCaptainSkill = nullptr;
};
