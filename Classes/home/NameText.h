#pragma once
// Texts of the text table that carry a player's name. Table texts are data, so they are never
// a printf format: one "%s" takes the name and "%%" shows a percent sign; a text with any other
// conversion, or with a second "%s", is shown as it stands.
#include <cstddef>
#include <string>

// The text with the name in, at most maxBytes bytes and never cut inside a character.
std::string formatNameText(const std::string& script, const std::string& name, size_t maxBytes);
