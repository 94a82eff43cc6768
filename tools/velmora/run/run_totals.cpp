/*
 * Sends the closing figures of a summary through the visitor, a callback for each key. The call
 * order is the printed order, and doubles go as ready text so that both forms show the same
 * digits.
 */
#include "run/run_totals.h"

#include "run/summary_format.h"
#include "services/engine/core/number_text.h"

void visitTotals(const RunTotals& s, const SummaryVisitor& v) {
    v.whole("experience_granted", s.experienceGranted);
    v.whole("gold_granted", s.goldGranted);
    v.counts("loot", s.loot);
    v.whole("touches", s.touches);
    v.whole("frames", static_cast<long long>(s.frames));
    v.number("simulated_seconds", engine::formatDouble(s.simulatedSeconds));
    v.text("save_digest", s.saveDigest);
    v.number("wall_seconds", engine::formatDouble(s.wallSeconds));
    v.number("simulated_per_wall", engine::formatDouble(s.simulatedPerWall));
}
