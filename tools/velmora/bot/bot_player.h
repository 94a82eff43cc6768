#pragma once
// The bot: it plays as a player does, reading only what the screen shows and acting only by taps and
// drags. Its policies decide; the screen reader sees.

#include <memory>
#include <string>
#include <vector>

#include "bot/campaign_policy.h"
#include "run/run_player.h"

// The policy names the bot knows ("active", "passive"), in the order --help lists them.
const std::vector<std::string>& botPolicyNames();

// The bot playing `policy`, in a classroom battle and in the final stage each with that policy's own way;
// nothing, with the reason in `error`, for an unknown name.
std::unique_ptr<RunPlayer> makeBotPlayer(const std::string& policy, std::string& error);
// The bot playing the campaign from the stage map, each stage (the final one too) with `policy`; `phrases`
// gives the texts the game shows (it tells the out-of-stamina questions apart by them).
std::unique_ptr<RunPlayer> makeCampaignPlayer(const std::string& policy, bot::Phrasebook phrases,
                                              std::string& error);
