/*
 * Splits a campaign into tries and adds up what each one earned. Every observe() first reads the
 * story lines and the scene on screen, then feeds the current RunTally; once that tally has seen a
 * battle and the game is back outside the stage, endTry() books the result and starts the next
 * tally. The order is begin(), observe() repeatedly, finish(), then fill(), since finish() adds
 * the rewards of the try still open. The first stop reason set is kept.
 */
#include "run/campaign_tally.h"

#include "app/loading_scene.h"
#include "battle/game.h"
#include "final_stage/final_stage.h"
#include "progression/reward.h"
#include "run/log_line.h"
#include "run/scene_layer.h"
#include "services/engine/scene/scene.h"
#include "story/credits_scene.h"
#include "story/dialogue_scene.h"
#include "testing/headless_app.h"

namespace {

// Where a stage leads back to: the map (any scene but the battle, the final stage, what follows either,
// the rewards screen or the credits, and the hub).
bool outsideTheStage(engine::Scene* scene) {
    // A null scene does not count as outside, so a moment with no running scene cannot end a try.
    return scene && !showsLayerOf<Game, FinalStage, Reward, CreditsScene, LoadingScene>(scene);
}

}  // namespace

CampaignTally::CampaignTally(velmora_testing::HeadlessApp& app, std::map<std::string, int> roomNumbers,
                             int goal)
    : app_(app), roomNumbers_(std::move(roomNumbers)), goal_(goal) {}

CampaignTally::~CampaignTally() = default;

void CampaignTally::begin() {
    startTry();
}

void CampaignTally::startTry() {
    // Assigning the new tally directly would construct it while the old one still existed; the
    // reset destroys the old one first.
    try_.reset();
    try_ = std::make_unique<RunTally>(app_);
    try_->begin();
}

void CampaignTally::observe() {
    if (stop_ || !try_) return;
    // The log goes first because the lookup line supplies the name that watchConversation() files
    // when the scene appears.
    readStoryLines();
    watchConversation();
    try_->observe();
    // A try starts on the map, which is already outside the stage; without battleSeen() it would
    // end before the stage was entered.
    if (!stop_ && try_->battleSeen() && outsideTheStage(app_.runningScene())) endTry();
}

void CampaignTally::readStoryLines() {
    std::string name;
    for (const std::string& line : app_.logLines()) {
        if (textAfter(line, "MangaScene: Name -> ", name)) {
            chapters_.push_back(name);
        } else if (textAfter(line, "Dialogue with name: ", name, " found.")) {
            conversationName_ = name;
        }
    }
}

void CampaignTally::watchConversation() {
    const DialogueScene* shown = layerOf<DialogueScene>(app_.runningScene());
    if (shown && shown != conversation_) {
        // A conversation made of lines of the game's own (the map's gift) was looked up by no name.
        conversations_.push_back(conversationName_);
        // Clearing the used name keeps a later conversation without a lookup from being listed
        // under this one.
        conversationName_.clear();
    }
    // Null is stored too, so a conversation is listed once however many frames it stays up.
    conversation_ = shown;
}

RunSummary CampaignTally::closeTry() {
    try_->finish();
    RunSummary figures;
    try_->fill(figures);
    // Lost tries pass through here as well, so their rewards count in the run's totals.
    experience_ += figures.experienceGranted;
    gold_ += figures.goldGranted;
    for (const auto& [item, count] : figures.loot) loot_[item] += count;
    return figures;
}

void CampaignTally::endTry() {
    const RunSummary figures = closeTry();
    const std::string course = try_->course();
    if (course != triedCourse_) {
        triedCourse_ = course;
        tries_ = 0;
    }
    ++tries_;
    const auto room = roomNumbers_.find(course);
    // A course missing from the map gets room number 0.
    const int roomNumber = room == roomNumbers_.end() ? 0 : room->second;
    if (try_->cleared()) {
        stages_.push_back({course, roomNumber, figures.stars, tries_});
        // Forgetting the course makes a replay count from one again: two losses and a clear store
        // 3 tries, and the next entry is try 1.
        triedCourse_.clear();
        tries_ = 0;
        if (roomNumber == goal_) stop_ = CampaignStop::Reached;
    } else if (tries_ >= kTriesInARow) {
        stop_ = CampaignStop::Lost;
        stoppedAt_ = course;
    }
    // A new tally is opened even when the run has just stopped, so finish() closes an empty try
    // and does not add the ended one twice.
    startTry();
}

void CampaignTally::addWait(double seconds) {
    ++waits_;
    waitSeconds_ += seconds;
}

void CampaignTally::stopFor(CampaignStop stop) {
    if (stop_) return;
    stop_ = stop;
    if (try_) stoppedAt_ = try_->course();
}

void CampaignTally::finish() {
    if (!try_) return;
    // What the try under way when the run stopped earned counts too.
    closeTry();
    try_.reset();
}

void CampaignTally::fill(CampaignSummary& summary) const {
    summary.stopped = stop_.value_or(CampaignStop::TimedOut);
    summary.stoppedAt = stoppedAt_;
    summary.stages = stages_;
    summary.chapters = chapters_;
    summary.conversations = conversations_;
    summary.staminaWaits = waits_;
    summary.staminaWaitSeconds = waitSeconds_;
    summary.experienceGranted = experience_;
    summary.goldGranted = gold_;
    summary.loot = loot_;
}
