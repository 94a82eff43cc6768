#pragma once
// The bot: it plays as a player does, reading only what the screen shows and acting only by taps and
// drags. Its policies decide; the screen reader sees.

#include <memory>
#include <string>
#include <vector>

#include "run/run_player.h"

// The policy names the bot knows ("active", "passive"), in the order --help lists them.
const std::vector<std::string>& botPolicyNames();

// The bot playing `policy`; nothing, with the reason in `error`, for an unknown name.
std::unique_ptr<RunPlayer> makeBotPlayer(const std::string& policy, std::string& error);
