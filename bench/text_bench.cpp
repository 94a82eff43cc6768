// Layout of a 200-character paragraph mixing Latin words and Japanese, as dialogue and message boxes
// show it: laid out afresh, through the layout cache, and with cold font caches.

#include <benchmark/benchmark.h>

#include <string>

#include "services/engine/text/font_face.h"
#include "services/engine/text/text_layout.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/engine/text/utf8.h"

namespace {

std::string mixedParagraph() {
    const std::string pieces[] = {
        "The zombies reach the door. ", "\u751F\u5F92\u305F\u3061\u306F\u6559\u5BA4\u3092\u5B88\u308B\u3002",
        "Call a classmate to seat 3! ", "HP\uFF1A120 ",
        "\u30C1\u30E3\u30A4\u30E0\u304C\u9CF4\u308B\u307E\u3067\u304C\u3093\u3070\u308C\uFF01"};
    std::string text;
    for (size_t i = 0; engine::utf8Length(text) < 200; ++i) text += pieces[i % 5];
    return text.substr(0, engine::byteOffsetFromCharIndex(text, 200));
}

engine::TextStyle dialogueStyle() {
    engine::TextStyle style;
    style.fontName = "Arial_Unicode.ttf";
    style.fontSize = 30.f;
    style.maxLineWidth = 420.f;
    style.outlineWidth = 1.f;
    return style;
}

void BM_LayoutUncached(benchmark::State& state) {
    const std::string text = mixedParagraph();
    const engine::TextStyle style = dialogueStyle();
    for (auto _ : state) benchmark::DoNotOptimize(engine::layoutText(style, text));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutUncached);

void BM_LayoutCached(benchmark::State& state) {
    const std::string text = mixedParagraph();
    const engine::TextStyle style = dialogueStyle();
    engine::layoutTextCached(style, text);
    for (auto _ : state) benchmark::DoNotOptimize(engine::layoutTextCached(style, text));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutCached);

// First layout after start-up: both faces opened and every glyph's advance loaded.
void BM_LayoutColdFonts(benchmark::State& state) {
    const std::string text = mixedParagraph();
    const engine::TextStyle style = dialogueStyle();
    for (auto _ : state) {
        engine::FontFace::clearCache();
        benchmark::DoNotOptimize(engine::layoutText(style, text));
    }
}
BENCHMARK(BM_LayoutColdFonts)->Unit(benchmark::kMillisecond);

}  // namespace
