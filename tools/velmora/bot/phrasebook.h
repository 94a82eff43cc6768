#pragma once
// The texts the game shows, as a player knows what a button or a question says in their language.

#include <functional>
#include <string>

namespace bot {

// The text the game shows for a text key, in the player's language.
using Phrasebook = std::function<std::string(const std::string& key)>;

}  // namespace bot
