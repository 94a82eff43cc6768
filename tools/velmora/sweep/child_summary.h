#pragma once
// What the sweep takes from a child run's --json summary.

#include <string>

#include "run/campaign_summary.h"
#include "run/run_summary.h"

// The figures the table needs: result, stars, lives left and simulated seconds (the rest stays at its
// default). False with the reason when the text is not such a summary.
bool readChildSummary(const std::string& json, RunSummary& summary, std::string& error);

// What the sweep takes from a campaign run's summary.
struct CampaignEnd {
    CampaignStop stopped = CampaignStop::TimedOut;
    // The tries of the last stage cleared; 0 when none was.
    int lastTries = 0;
};
bool readCampaignSummary(const std::string& json, CampaignEnd& end, std::string& error);
