#pragma once
// What the sweep takes from a child run's --json summary.

#include <string>

#include "run/run_summary.h"

// The figures the table needs: result, stars, lives left and simulated seconds (the rest stays at its
// default). False with the reason when the text is not such a summary.
bool readChildSummary(const std::string& json, RunSummary& summary, std::string& error);
