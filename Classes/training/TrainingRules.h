#pragma once
// The training hall's rules that need no widget: countdown texts, panel places, the skills a
// training taught, the level-up prediction and the choice of material heroes. The screens show
// what these compute; the tests check them directly.
#include <functional>
#include <string>
#include <vector>

namespace training {

constexpr int kSlotCount = 5;
constexpr int kSkillCount = 6;
constexpr int kMaxMaterials = 8;
constexpr int kPageSize = 8;
// The prediction never goes past this level, whatever the materials are worth.
constexpr int kLevelCap = 101;

// "HH:MM:SS" of a remaining time; hours are not limited to two digits, a time at or below zero
// is "00:00:00".
std::string formatCountdown(int remainingSeconds);

struct PanelPlace {
    float x = 0;
    float y = 0;
};
// Where the screen's first build puts a slot's panel (a training panel in slot 0 sits lower).
PanelPlace builtPanelPlace(int slot, bool training);
// Where an idle panel goes when a purchase or a result makes the slot idle.
PanelPlace idlePanelPlace(int slot);

// The train table keeps the chance of learning a skill in tenths of a percent.
int graspPercent(int grasp);

// The skill ids `now` holds that `base` did not, in position order. A base that is not a whole
// six-entry list (the placeholder of a slot whose start the client did not see) teaches
// nothing: the start is unknown, so no skill can be called new.
std::vector<int> newSkills(const std::vector<int>& base, const std::vector<int>& now);

// The first forgettable position (2..5) whose id changed; -1 when none did.
int firstChangedSkill(const std::vector<int>& before, const std::vector<int>& after);

// What one material hero is worth: its experience and its coin price.
struct MaterialWorth {
    int exp = 0;
    int coins = 0;
};

struct LevelUpInput {
    int level = 1;          // the hero's level
    int exp = 0;            // experience within that level
    int atk = 0;
    int life = 0;
    int atkPerLevel = 0;    // LVATK2 of the hero row
    int lifePerLevel = 0;   // LVHP2
    int playerLevel = 1;
    std::vector<MaterialWorth> materials;
    // Experience the hero needs to pass a level.
    std::function<int(int)> need;
};

struct LevelUpPrediction {
    int gainedExp = 0;
    int coinCost = 0;
    int reached = 1;        // level reached; the next level, as a preview, when there are no materials
    int atkAfter = 0;
    int lifeAfter = 0;
    bool beyond = false;    // the level these materials reach is above the player's own
    bool levelGained = false;   // the figures after are of a higher level (the preview's too)
    int barPercent = 0;     // experience bar at the level shown
};

// Recomputed whole from its input every time, so nothing from an earlier material set stays.
LevelUpPrediction predictLevelUp(const LevelUpInput& in);

struct BandRow {
    int job = 0;
    int level = 0;
    int itemId = 0;
    int count = 0;
    int number = 0;   // the row's key, the order items are listed in
};
struct BandItem {
    int itemId = 0;
    int count = 0;
};
// The items the levels from..to-1 of a job need, summed per item in row order.
std::vector<BandItem> bandItems(const std::vector<BandRow>& rows, int job, int from, int to);
// A band row whose item is -1 asks for no item.
bool isBandItem(int itemId);

// What the level-up says of a material set: it sends, or the first reason it refuses.
struct LevelUpCheck {
    enum Refusal { None, Coins, Beyond, Item };
    Refusal refusal = None;
    BandItem item;    // Item: the first item short, with the count needed
    int held = 0;     // Item: how many of it are held
};
// Coins first, then a level above the player's, then every item in order (holding exactly the
// count needed is enough). `held` gives the count held of an item id.
LevelUpCheck checkLevelUp(const LevelUpPrediction& prediction, int coins, const std::vector<BandItem>& items,
                          const std::function<int(int)>& held);
// The check of a level-up of these materials for a hero of `job`: the items of the bands it
// passes (none when it gains no level or takes no material) as `checkLevelUp` weighs them.
LevelUpCheck checkMaterialSet(const LevelUpInput& in, const std::vector<BandRow>& rows, int job, int coins,
                              const std::function<int(int)>& held);

struct Candidate {
    int packIndex = -1;
    int idType = -1;
    int grade = 0;
    bool busy = false;
};
// The heroes an automatic fill takes: grade D or C, idle, not the chosen hero, in pack order,
// at most eight.
std::vector<int> autoMaterials(const std::vector<Candidate>& pack, int chosen);
// The same walk keeping only the heroes that `fits` accepts added to those taken so far (a
// level-up that would take the hero past the player's level is refused, so such a hero is
// skipped and a later, smaller one may still fit).
std::vector<int> autoMaterials(const std::vector<Candidate>& pack, int chosen,
                               const std::function<bool(const std::vector<int>&)>& fits);
// The automatic fill: the heroes the walk takes whose set the level-up accepts. When none is
// taken although an idle grade D or C hero is there, `limit` says why the level-up refuses the
// first of them alone.
struct AutoFill {
    std::vector<int> taken;
    bool candidates = false;   // an idle grade D or C hero other than the chosen one is there
    LevelUpCheck limit;
};
AutoFill autoFill(const std::vector<Candidate>& pack, int chosen,
                  const std::function<LevelUpCheck(const std::vector<int>&)>& check);
// A material list as the level-up may send it: the chosen hero, repeats and negative indexes
// dropped, at most eight kept.
std::vector<int> cleanMaterials(const std::vector<int>& materials, int chosen);

// Whole percent of part/whole, truncated; 100 when the whole is not positive.
int percentOf(int part, int whole);

// A hero's level as the training screens show it. No hero has a negative level: one from the
// server shows as "?", never as the raw number.
std::string levelText(int level);
// A slot's lock until a player level: the table text with the level put in its "%d", or, for a
// text that takes no value, the level followed by the text.
std::string unlockLevelText(const std::string& text, int level);

} // namespace training
