#pragma once
// Sizes of a battle and the stone (element) range the rules rely on.
constexpr int BATTLE_HERO_NUM = 6;     // fighting positions per side
constexpr int BAK_HERO_NUM = 4;        // reserves per side
constexpr int BATTLE_RUNE_NUM = 4;     // rune slots per side
constexpr int INBATTLE_HERO_NUM = 10;  // servants of a team: 6 fighters then 4 reserves
constexpr int BATTLE_POS_NUM = 12;     // positions 0..5 left side, 6..11 right side
constexpr int STONE_BEGIN = 1;
constexpr int STONE_END = 4;
constexpr int STONE_COUNTER_NUM = 5;   // counters indexed by stone type; 0 is never filled
constexpr int HERO_STATE_NUM = 8;      // state counters: 0 stun, 1 silence, 2..7 unused kinds
constexpr int MAX_BATTLE_ROUND = 30;   // rounds 0..30 are played
