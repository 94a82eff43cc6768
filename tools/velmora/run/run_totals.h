#pragma once
// The figures every summary ends with, a single stage's or a whole campaign's: what the game paid, what
// the player did, how long it took, and the save file it left.

#include <map>
#include <string>

struct SummaryVisitor;

struct RunTotals {
    int experienceGranted = 0;
    int goldGranted = 0;
    // Item name to count, gold apart.
    std::map<std::string, int> loot;
    int touches = 0;
    unsigned long long frames = 0;
    double simulatedSeconds = 0.0;
    std::string saveDigest;
    double wallSeconds = 0.0;
    double simulatedPerWall = 0.0;
};

// The totals' keys, in the order both summaries give them last.
void visitTotals(const RunTotals& totals, const SummaryVisitor& visitor);
