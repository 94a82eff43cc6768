/*
 * Picks a font file in two steps: overrideFor gives the kind's own font for each language, and
 * fontNameFor takes the entry for the language asked for or falls back to that language's default.
 * The names returned are string constants, so callers need not free or copy them.
 */
#include "services/font_type.h"

namespace {

constexpr const char* kLatinDefault = "Arial_Unicode.ttf";
constexpr const char* kChineseDefault = "NotoSansCJKsc-Light.otf";
constexpr const char* kKilojiPlain = "kiloji_p.ttf";
constexpr const char* kKilojiBold = "kiloji_b.ttf";
constexpr const char* kPatrickHand = "PatrickHand-Regular.ttf";
constexpr const char* kKaiju = "gomarice_kaiju_monster.ttf";
constexpr const char* kRanbe = "ranbePOP.otf";
constexpr const char* kMincho = "ipamjm.ttf";

// The override of one kind per language, or nullptr for the language default.
struct FontOverride {
    const char* english;
    const char* japanese;
    const char* spanish;
    const char* chinese;
};

FontOverride overrideFor(FontType type) {
    switch (type) {
        case FontType::BoxBold:
            return {kKilojiBold, kKilojiBold, kPatrickHand, nullptr};
        // These four kinds share one row; changing it changes the font of them all.
        case FontType::Interface:
        case FontType::BoxMessage:
        case FontType::Counter:
        case FontType::Manga:
            return {kKilojiPlain, kKilojiPlain, kPatrickHand, nullptr};
        case FontType::PauseTitle:
            return {kKaiju, kKilojiPlain, kKaiju, nullptr};
        case FontType::Credits:
            return {nullptr, kMincho, nullptr, nullptr};
        case FontType::SkillName:
            return {kRanbe, kRanbe, kPatrickHand, nullptr};
        case FontType::Profile:
            // The only row with a Chinese entry, so here Chinese labels do not get their default
            // font.
            return {kKilojiPlain, kKilojiPlain, kKilojiPlain, kKilojiPlain};
        // Kinds without overrides are listed instead of using a default label, which lets
        // compilers warn when a new kind is not handled. A value outside the enumeration also
        // reaches the empty row below.
        case FontType::General:
        case FontType::BoxPlain:
        case FontType::Speech:
            break;
    }
    return {nullptr, nullptr, nullptr, nullptr};
}

}  // namespace

const char* fontNameFor(FontType type, GameLanguage language) {
    const FontOverride fonts = overrideFor(type);
    const char* chosen = nullptr;
    // Stays in force for every language but the two Chinese ones, Japanese included, and for a
    // language value that matches no case.
    const char* fallback = kLatinDefault;
    switch (language) {
        case GameLanguage::Japanese:
            chosen = fonts.japanese;
            break;
        case GameLanguage::Spanish:
            chosen = fonts.spanish;
            break;
        case GameLanguage::ChineseSimplified:
        case GameLanguage::ChineseTraditional:
            chosen = fonts.chinese;
            fallback = kChineseDefault;
            break;
        case GameLanguage::None:
        case GameLanguage::English:
            chosen = fonts.english;
            break;
    }
    // For example, Credits in Spanish has no override and gives "Arial_Unicode.ttf", SkillName in
    // Chinese gives "NotoSansCJKsc-Light.otf", and Profile in Chinese gives "kiloji_p.ttf".
    return chosen ? chosen : fallback;
}
