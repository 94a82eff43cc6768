/*
 * Taps the first opaque closing word, at the earliest on the second look in a row.
 */
#include "bot/closing_word_tap.h"

#include <algorithm>

namespace bot {

Gesture ClosingWordTap::decide(const FinalStageView& stage, double seconds) {
    const auto word = std::find_if(stage.closingWords.begin(), stage.closingWords.end(),
                                   [](const ClosingWordView& shown) { return shown.opaque; });
    if (word == stage.closingWords.end()) {
        // tappedAt_ is kept, so a word that returns still waits out kRetrySeconds.
        seenAtFullStrength_ = false;
        return Gesture::none();
    }
    if (!seenAtFullStrength_) {
        seenAtFullStrength_ = true;
        return Gesture::none();
    }
    // Negative until the first tap; after one at 10.0 the next comes from 12.0 on.
    if (tappedAt_ >= 0.0 && seconds - tappedAt_ < kRetrySeconds) return Gesture::none();
    tappedAt_ = seconds;
    return Gesture::tap(word->point);
}

}  // namespace bot
