#pragma once
// Small building blocks several screens share: the frame list of a sprite-sheet plist and a
// looping animation of such a sheet, a random shake of a node, and the remembered login
// account with its storage in save.xml.
#include "engine/core/VeGeometry.h"

#include <functional>
#include <string>
#include <vector>

namespace ve {
class VeNode;
class VeSprite;
} // namespace ve

// The frame names of a sprite-sheet plist in file order. Empty, logged, for a file that
// cannot be read or is too big, and empty for one that does not parse or is not a frame sheet.
std::vector<std::string> getPlistFrames(std::string plistPath);
// A sprite looping through every frame of the sheet, 0.1 s a frame (an empty sprite for a
// sheet without frames).
ve::VeSprite* createPlistAnimation(std::string plistPath, std::string texturePath);

// With a chance of about percent in 100 (100 always, below 0 never): stops the node's actions
// and, after delay seconds, shakes it up and down for 0.3 s, ending at position.
void runShakeAction(ve::VeNode* node, float delay, ve::VePoint position, int percent);
// Where the shake's chance is drawn from (values 0..RAND_MAX); an empty function restores the
// C library's rand().
void setShakeRandomSource(std::function<int()> source);

// The remembered account (see LoginModule): the login module's account kind, the account
// of this run, and its storage as "saveaccount" says.
int getLoginAccountKind();
void setLoginAccount(std::string name, std::string password);
std::string getLoginName();
void saveLoginAccount();
