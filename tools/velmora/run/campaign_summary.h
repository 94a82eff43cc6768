#pragma once
// What a campaign run did (`--campaign N`): where it stopped and why, the stages it cleared in order,
// the chapters read and the conversations played, the waits for stamina, and the single run's totals over the
// whole run. Text and JSON, as the single run's summary, from one list of keys.

#include <string>
#include <vector>

#include "run/run_totals.h"

enum class CampaignStop { Reached, Lost, TimedOut };

// "reached", "lost", "timed out".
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
    // The course lost or being played when the time ran out; "" when reached.
    std::string stoppedAt;
    std::vector<CampaignStage> stages;
    // The chapters' names in the order they were opened.
    std::vector<std::string> chapters;
    // The conversations' names in the order they were played, "" for one the game made of its own lines.
    std::vector<std::string> conversations;
    int staminaWaits = 0;
    // The clock time the waits took (the device away, no frames run).
    double staminaWaitSeconds = 0.0;
};

std::string campaignSummaryText(const CampaignSummary& summary);
std::string campaignSummaryJson(const CampaignSummary& summary);
