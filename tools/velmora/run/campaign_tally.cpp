#include "run/campaign_tally.h"

#include "app/loading_scene.h"
#include "battle/game.h"
#include "progression/reward.h"
#include "run/scene_layer.h"
#include "services/engine/scene/scene.h"
#include "testing/headless_app.h"

namespace {

// Where a stage leads back to: the map (any scene but the battle, the rewards screen and the hub).
bool outsideTheStage(engine::Scene* scene) {
    return scene && !showsLayerOf<Game, Reward, LoadingScene>(scene);
}

// The quoted name after `label` in the hub's line about what it cannot show ("manga 'name'").
std::string quoted(const std::string& line, const std::string& label) {
    const size_t start = line.find(label + " '");
    if (start == std::string::npos) return "";
    const size_t from = start + label.size() + 2;
    const size_t end = line.find('\'', from);
    return end == std::string::npos ? "" : line.substr(from, end - from);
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
    try_.reset();
    try_ = std::make_unique<RunTally>(app_);
    try_->begin();
}

void CampaignTally::observe() {
    if (stop_ || !try_) return;
    readHubLines();
    try_->observe();
    if (!stop_ && try_->battleSeen() && outsideTheStage(app_.runningScene())) endTry();
}

void CampaignTally::readHubLines() {
    constexpr const char* kNothingToShow = "LoadingScene: nothing to show next for ";
    for (const std::string& line : app_.logLines()) {
        if (line.compare(0, std::char_traits<char>::length(kNothingToShow), kNothingToShow) != 0) continue;
        const std::string chapter = quoted(line, "manga");
        const std::string conversation = quoted(line, "dialogue");
        if (!chapter.empty()) {
            stop_ = CampaignStop::UnreadChapter;
            stoppedAt_ = chapter;
        } else if (!conversation.empty()) {
            stop_ = CampaignStop::UnreadConversation;
            stoppedAt_ = conversation;
        }
    }
}

void CampaignTally::addTry(const RunSummary& figures) {
    experience_ += figures.experienceGranted;
    gold_ += figures.goldGranted;
    for (const auto& [item, count] : figures.loot) loot_[item] += count;
}

void CampaignTally::endTry() {
    try_->finish();
    RunSummary figures;
    try_->fill(figures);
    addTry(figures);
    const std::string course = try_->course();
    if (course != triedCourse_) {
        triedCourse_ = course;
        tries_ = 0;
    }
    ++tries_;
    const auto room = roomNumbers_.find(course);
    const int roomNumber = room == roomNumbers_.end() ? 0 : room->second;
    if (try_->rewardsShown()) {
        stages_.push_back({course, roomNumber, figures.stars, tries_});
        triedCourse_.clear();
        tries_ = 0;
        if (roomNumber == goal_) stop_ = CampaignStop::Reached;
    } else if (tries_ >= kTriesInARow) {
        stop_ = CampaignStop::Lost;
        stoppedAt_ = course;
    }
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
    try_->finish();
    RunSummary figures;
    try_->fill(figures);
    addTry(figures);
    try_.reset();
}

void CampaignTally::fill(CampaignSummary& summary) const {
    summary.stopped = stop_.value_or(CampaignStop::TimedOut);
    summary.stoppedAt = stoppedAt_;
    summary.stages = stages_;
    summary.staminaWaits = waits_;
    summary.staminaWaitSeconds = waitSeconds_;
    summary.experienceGranted = experience_;
    summary.goldGranted = gold_;
    summary.loot = loot_;
}
