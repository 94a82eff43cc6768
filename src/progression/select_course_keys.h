#pragma once
// The settings-store keys of the map's one-time gifts and first visit.

namespace select_course_keys {

constexpr const char* kStarted = "started";
constexpr const char* kTutorialShown = "exp_tutorial_shown";
constexpr const char* kGivePromoGlove = "give_promo_glove";
constexpr const char* kGiveStartingGold = "give_starting_gold";

}  // namespace select_course_keys
