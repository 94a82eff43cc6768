/*
 * Writes a campaign's figures as text or JSON from one walk over the struct. Both public functions
 * wrap visitCampaign in a lambda and pass it to the shared formatters, which call it with their
 * own visitor, so a field added to the walk appears in both outputs under the same key. The order
 * of the calls is the order in which the visitor receives the fields.
 */
#include "run/campaign_summary.h"

#include "run/summary_format.h"
#include "services/engine/core/number_text.h"

namespace {

void visitCampaign(const CampaignSummary& s, const SummaryVisitor& v) {
    v.whole("campaign", s.campaign);
    v.text("policy", s.policy);
    v.whole("seed", s.seed);
    v.number("speed", engine::formatFloat(s.speed));
    v.text("stopped", campaignStopName(s.stopped));
    v.text("stopped_at", s.stoppedAt);
    std::vector<SummaryRecord> stages;
    for (const CampaignStage& stage : s.stages) {
        stages.push_back({{"course", stage.course},
                          {"room_number", static_cast<long long>(stage.roomNumber)},
                          {"stars", static_cast<long long>(stage.stars)},
                          {"tries", static_cast<long long>(stage.tries)}});
    }
    v.records("stages", stages);
    v.texts("chapters", s.chapters);
    v.texts("conversations", s.conversations);
    v.whole("stamina_waits", s.staminaWaits);
    v.number("stamina_wait_seconds", engine::formatDouble(s.staminaWaitSeconds));
    visitTotals(s, v);
}

}  // namespace

const char* campaignStopName(CampaignStop stop) {
    switch (stop) {
        case CampaignStop::Reached:
            return "reached";
        case CampaignStop::Lost:
            return "lost";
        case CampaignStop::TimedOut:
            return "timed out";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can still warn
    // when a new enumerator is left out of the switch.
    return "?";
}

std::string campaignSummaryText(const CampaignSummary& summary) {
    return summaryTextOf([&summary](const SummaryVisitor& visitor) { visitCampaign(summary, visitor); });
}

std::string campaignSummaryJson(const CampaignSummary& summary) {
    return summaryJsonOf([&summary](const SummaryVisitor& visitor) { visitCampaign(summary, visitor); });
}
