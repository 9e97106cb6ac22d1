// Purchases: every item type the buy dialogs send (tower resets, arena and ladder challenges,
// stamina, friend places, coins, campaign fights), and the store receipts that credit diamonds
// or a month card.
#include "tools/standin/WorldReplies.h"
#include "tools/standin/ReceiptDigest.h"
#include "tools/standin/Saturating.h"

#include "engine/support/base64.h"

#include <cstdlib>
#include <memory>

namespace standin {

namespace {

enum ItemType {
    BUY_TOWER_RESET = 1, BUY_ARENA = 2, BUY_STAMINA = 3, BUY_LADDER = 4, BUY_FRIEND_PLACES = 5,
    BUY_COINS = 8, BUY_NORMAL_FIGHTS = 9, BUY_ELITE_FIGHTS = 10,
};
// money.csv rows (NUMBER: diamonds; COUNT: what they buy) and optional.csv rows of the growing prices.
constexpr int kStaminaRow = 5, kCoinRow = 6, kFriendPlacesRow = 7;
constexpr int kFriendPlacesPerPack = 5;
constexpr int kArenaBase = 10, kArenaStep = 11, kArenaCap = 12;
constexpr int kTowerBase = 13, kTowerStep = 14, kTowerCap = 15;
constexpr int kFightsPrice = 26;
// vip.csv columns of the day's purchase limits.
const char* const kVipStamina = "BUYPOWER";
const char* const kVipCoins = "BUYGOLD";
const char* const kVipTower = "TOWER";
const char* const kVipLadder = "RANDOM";
const char* const kVipArena = "ARENA";
// The store's products and the charge.csv row each one sells, as the shop sells them; the last
// is the month card, told by this row alone whatever its other columns hold.
const struct {
    const char* product;
    int chargeId;
} kProducts[] = {
    {"com.korvane.velm60DMs", 928380116},   {"com.korvane.velm300DMs", 928376653},
    {"com.korvane.velm980DMs", 928380300},  {"com.korvane.velm1980DMs", 928376494},
    {"com.korvane.velm3280DMs", 928380091}, {"com.korvane.velm6480DMs", 928380201},
    {"com.korvane.velmmonthcards", 939962842},
};
constexpr int kMonthCardChargeId = 939962842;
constexpr int kMonthCardDays = 30;
constexpr int kSecondsPerDay = 86400;

int growingPrice(const StandinWorld& w, int base, int step, int cap, int bought)
{
    return std::min(w.optional(base) + w.optional(step) * bought, w.optional(cap));
}

int vipLimit(const StandinWorld& w, const char* column)
{
    const TableRow* row = w.tables()["vip"].find(w.db().viplevel());
    return row ? row->num(column) : 0;
}

bool pay(StandinWorld& w, Reply& reply, int diamonds)
{
    if (w.payDiamonds(diamonds))
        return true;
    reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    return false;
}

void buyItem(StandinWorld& world, const Request&, Reply& reply)
{
    CSBuyItem msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    auto limitReached = [&](int bought, const char* column) {
        if (bought < vipLimit(world, column))
            return false;
        reply.refuse("today's purchases of type " + std::to_string(msg.itemtype()) + " are used up");
        return true;
    };
    switch (msg.itemtype()) {
    case BUY_TOWER_RESET: {
        // A bought reset sends the tower back to its first floor at once.
        const int index = msg.para1();
        if (index < 0 || index >= db.trialtower_size())
            return reply.refuse("there is no tower " + std::to_string(index));
        PBTrialTowerItem& tower = *db.mutable_trialtower(index);
        if (limitReached(tower.buytimes(), kVipTower) ||
            !pay(world, reply, growingPrice(world, kTowerBase, kTowerStep, kTowerCap, tower.buytimes())))
            return;
        tower.set_buytimes(saturatingAdd(tower.buytimes(), 1));
        tower.set_level(0);
        tower.set_monster(0);
        tower.set_lastmonster(-1);
        return;
    }
    case BUY_ARENA: {
        const int bought = db.daylimitarenabuychallengetimes();
        if (limitReached(bought, kVipArena) ||
            !pay(world, reply, growingPrice(world, kArenaBase, kArenaStep, kArenaCap, bought)))
            return;
        db.set_daylimitarenabuychallengetimes(bought + 1);
        db.set_daylimitarenaleftchallengetimes(saturatingAdd(db.daylimitarenaleftchallengetimes(), 1));
        return;
    }
    case BUY_STAMINA: {
        const TableRow* price = world.tables()["money"].find(kStaminaRow);
        if (!price || limitReached(db.daylimitbasebuyphytimes(), kVipStamina) ||
            !pay(world, reply, price->num("NUMBER")))
            return;
        db.set_daylimitbasebuyphytimes(saturatingAdd(db.daylimitbasebuyphytimes(), 1));
        db.set_basephysical(saturatingAdd(db.basephysical(), price->num("COUNT")));
        return;
    }
    case BUY_LADDER: {
        const TableRow* dan = world.tables()["dan"].find(std::max(1, db.danlevel()));
        const int bought = db.daylimitdanbuychallengetimes();
        if (!dan || limitReached(bought, kVipLadder))
            return;
        const int price = std::min(dan->num("PRICE1") + dan->num("PRICE2") * bought, dan->num("PRICE3"));
        if (!pay(world, reply, price))
            return;
        db.set_daylimitdanbuychallengetimes(bought + 1);
        db.set_daylimitdanleftchallengetimes(saturatingAdd(db.daylimitdanleftchallengetimes(), 1));
        return;
    }
    case BUY_FRIEND_PLACES: {
        const TableRow* price = world.tables()["money"].find(kFriendPlacesRow);
        if (!price || !pay(world, reply, price->num("NUMBER")))
            return;
        world.persistence().set_friendbuynum(saturatingAdd(world.persistence().friendbuynum(), kFriendPlacesPerPack));
        return;
    }
    case BUY_COINS: {
        const TableRow* price = world.tables()["money"].find(kCoinRow);
        if (!price || limitReached(db.daylimitbasebuymoneygold(), kVipCoins) ||
            !pay(world, reply, price->num("NUMBER")))
            return;
        db.set_daylimitbasebuymoneygold(saturatingAdd(db.daylimitbasebuymoneygold(), 1));
        db.set_moneycoin(saturatingAdd(db.moneycoin(), price->num("COUNT")));
        return;
    }
    case BUY_NORMAL_FIGHTS:
    case BUY_ELITE_FIGHTS: {
        // The day's fights of that checkpoint start again.
        const bool elite = msg.itemtype() == BUY_ELITE_FIGHTS;
        const int chapter = msg.para1() / 100, section = msg.para1() % 100;
        if (chapter < 1 || section < 1 || section > 15)
            return reply.refuse("there is no checkpoint " + std::to_string(msg.para1()));
        const int bought = elite ? db.daylimitbuyelitecopytimes() : db.daylimitbuynormalcopytimes();
        if (limitReached(bought, elite ? "DUNGEON2" : "DUNGEON1") || !pay(world, reply, world.optional(kFightsPrice)))
            return;
        std::string counts = elite ? db.arrelitecopyfighttimes() : db.arrnormalcopyfighttimes();
        const size_t at = static_cast<size_t>((chapter - 1) * 16 + section - 1);
        if (at < counts.size())
            counts[at] = '\0';
        if (elite) {
            db.set_arrelitecopyfighttimes(counts);
            db.set_daylimitbuyelitecopytimes(bought + 1);
        } else {
            db.set_arrnormalcopyfighttimes(counts);
            db.set_daylimitbuynormalcopytimes(bought + 1);
        }
        return;
    }
    default:
        return reply.refuse("item type " + std::to_string(msg.itemtype()) + " is not sold");
    }
}

// The receipt a charge request carries (base64); empty when it does not decode.
std::string decodedReceipt(const std::string& base64)
{
    unsigned char* raw = nullptr;
    const int n = ve::base64Decode(reinterpret_cast<const unsigned char*>(base64.data()),
                                   static_cast<unsigned>(base64.size()), &raw);
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(raw, std::free);
    if (n <= 0 || !raw)
        return std::string();
    return std::string(reinterpret_cast<const char*>(raw), static_cast<size_t>(n));
}

// The product a local-store receipt names: "local-store:<transaction>:<product id>".
std::string receiptProduct(const std::string& receipt)
{
    static const std::string kPrefix = "local-store:";
    const size_t product = receipt.find(':', kPrefix.size());
    if (receipt.compare(0, kPrefix.size(), kPrefix) != 0 || product == std::string::npos)
        return std::string();
    return receipt.substr(product + 1);
}

// The charge.csv row a store product sells; null for another product or a row the table lacks.
const TableRow* chargeRow(const StandinWorld& world, const std::string& product)
{
    for (const auto& p : kProducts)
        if (product == p.product)
            return world.tables()["charge"].find(p.chargeId);
    return nullptr;
}

void vipByCharge(StandinWorld& world)
{
    int level = 0;
    for (const TableRow& row : world.tables()["vip"].rows())
        if (row.num("PRICE") <= world.db().chargermb())
            level = std::max(level, row.key());
    world.db().set_viplevel(level);
}

// A pack's first purchase brings its bonus (REALDIAMOND); a one-time pack brings it only once,
// and is remembered in the bought list. The month card runs thirty days more. A receipt is
// credited once: sent again (its answer was lost), it gets the answer it got then and nothing
// more. The receipt itself is never logged.
void chargeReceipt(StandinWorld& world, const Request&, Reply& reply)
{
    CSChargeReceiptData msg;
    if (!reply.parse(msg))
        return;
    SCAppleChargeResult result;
    result.set_result(0);
    const std::string receipt = decodedReceipt(msg.receiptdata());
    const TableRow* row = chargeRow(world, receiptProduct(receipt));
    if (!row) {
        reply.refuse("the receipt names no product of the shop");
        return reply.send(SCMsg::kAppleChargeResultFieldNumber, result);
    }
    std::string digest, error;
    if (!receiptDigest(receipt, digest, error)) {
        // Unrecognisable later, it could be credited twice: refused until it can be told.
        reply.refuse(error);
        return reply.send(SCMsg::kAppleChargeResultFieldNumber, result);
    }
    if (world.receiptCredited(digest)) {
        world.log("a receipt credited before came again: answered as then, nothing credited");
        result.set_result(1);
        return reply.send(SCMsg::kAppleChargeResultFieldNumber, result);
    }
    PBPlayerDB& db = world.db();
    const int id = row->key();
    const bool oneTime = row->text("LISTDES1") != "nil";
    bool bought = false;
    for (int b : db.limitedpurchaseid())
        bought = bought || b == id;
    int diamonds = row->num(oneTime && bought ? "DIAMOND" : "REALDIAMOND");
    if (id == kMonthCardChargeId) {
        diamonds = row->num("DIAMOND");
        db.set_monthchargeendtime(
            saturatingAdd(std::max(db.monthchargeendtime(), world.now()), kMonthCardDays * kSecondsPerDay));
        db.set_monthchargesenddiamond(row->num("DIAMOND1"));
        db.set_monthchargelastsendtime(world.now());
    }
    if (oneTime && !bought) {
        while (db.limitedpurchaseid_size() < 8)
            db.add_limitedpurchaseid(0);
        for (int i = 0; i < db.limitedpurchaseid_size(); ++i) {
            if (db.limitedpurchaseid(i) <= 0) {
                db.set_limitedpurchaseid(i, id);
                break;
            }
        }
    }
    db.set_moneydiamond(saturatingAdd(db.moneydiamond(), diamonds));
    db.set_chargetotal(saturatingAdd(db.chargetotal(), diamonds));
    db.set_chargermb(saturatingAdd(db.chargermb(), row->num("RMB")));
    vipByCharge(world);
    world.rememberReceipt(digest);
    result.set_result(1);
    reply.send(SCMsg::kAppleChargeResultFieldNumber, result);
}

} // namespace

void addShopHandlers(HandlerTable& table)
{
    table[CSMsg::kBuyItemFieldNumber] = buyItem;
    table[CSMsg::kChargeReceiptDataFieldNumber] = chargeReceipt;
}

} // namespace standin
