#pragma once
// What a campaign run did (`--campaign N`): where it stopped and why, the stages it cleared in order,
// the waits for stamina, and the single run's totals over the whole run. Text and JSON, as the single
// run's summary, from one list of keys.

#include <map>
#include <string>
#include <vector>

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

struct CampaignSummary {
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
    int experienceGranted = 0;
    int goldGranted = 0;
    std::map<std::string, int> loot;
    int touches = 0;
    unsigned long long frames = 0;
    double simulatedSeconds = 0.0;
    std::string saveDigest;
    double wallSeconds = 0.0;
    double simulatedPerWall = 0.0;
};

std::string campaignSummaryText(const CampaignSummary& summary);
std::string campaignSummaryJson(const CampaignSummary& summary);
