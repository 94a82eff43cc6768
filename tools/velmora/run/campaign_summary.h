#pragma once
// What a campaign run did (`--campaign N`): where it stopped and why, the stages it cleared in order,
// the waits for stamina, and the single run's totals over the whole run. Text and JSON, as the single
// run's summary, from one list of keys.

#include <string>
#include <vector>

#include "run/run_totals.h"

enum class CampaignStop { Reached, UnreadChapter, UnreadConversation, Lost, TimedOut };

// "reached", "unread chapter", "unread conversation", "lost", "timed out".
const char* campaignStopName(CampaignStop stop);

struct CampaignStage {
    std::string course;
    int roomNumber = 0;
    int stars = 0;
    // Entries from the map it took, the clearing one included.
    int tries = 0;
};

struct CampaignSummary : RunTotals {
    // The room number the run was to clear.
    int campaign = 0;
    std::string policy;
    long seed = 0;
    float speed = 1.f;
    CampaignStop stopped = CampaignStop::TimedOut;
    // The chapter or conversation the hub could not show, or the course being played; "" when none.
    std::string stoppedAt;
    std::vector<CampaignStage> stages;
    int staminaWaits = 0;
    // The clock time the waits took (the device away, no frames run).
    double staminaWaitSeconds = 0.0;
};

std::string campaignSummaryText(const CampaignSummary& summary);
std::string campaignSummaryJson(const CampaignSummary& summary);
