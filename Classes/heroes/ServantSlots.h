#pragma once
// What a servant-pack index from the server stands for: slot numbers in battle arrays, training
// slots and the like are data, and may name a slot outside the pack or one that holds no hero.

// Whether servant-pack slot `packIndex` holds a hero.
bool servantSlotHoldsHero(int packIndex);
// Whether any slot of the player's servant pack holds a hero.
bool ownsAnyHero();
