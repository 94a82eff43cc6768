/*
 * Turns a kind of sound picture into the look it appears with, and builds the path of the sheet
 * for the current language. A constant table gives each kind a picture and a style, and the style
 * then changes some of the default scale and times.
 */
#include "battle_ui/onomatopoeia.h"

#include "services/language_manager.h"

namespace {

enum class Style { Default, Scattered, Quick, QuickShort, Big };

// A row's place in the table is its kind, so rows must keep the order of the enumeration, and a
// new kind needs its row at the matching place.
struct Entry {
    const char* picture;
    Style style;
};

// By value, from 1.
constexpr Entry kEntries[] = {
    {"student_shujinkou_attack.png", Style::Default},  {"student_shujinkou_attack.png.png", Style::Default},
    {"student_umehara_attack.png", Style::Default},    {"student_umehara_attack.png", Style::Scattered},
    {"student_tennis_attack.png", Style::Default},     {"student_tennis_attack.png", Style::Default},
    {"student_cute_attack.png", Style::Default},       {"student_cute_attack.png", Style::Scattered},
    {"student_hara_attack.png", Style::Default},       {"student_hara_attack.png", Style::Default},
    {"student_yanki_attack.png", Style::Default},      {"student_yanki_attack.png", Style::Quick},
    {"student_tsundere_attack.png", Style::Default},   {"student_tsundere_attack.png", Style::Scattered},
    {"student_suibu_attack.png", Style::Default},      {"student_suibu_attack.png", Style::Big},
    {"student_miriota_attack.png", Style::QuickShort}, {"student_miriota_attack.png", Style::Default},
    {"zombie_appeared.png", Style::Default},           {"zombie_killed.png", Style::Default},
    {"zombie_ouendan_attack.png", Style::Default},
};

constexpr int kEntryCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

}  // namespace

bool onomatopoeiaLook(Onomatopoeia kind, OnomatopoeiaLook& look) {
    const int value = static_cast<int>(kind);
    // Kinds start at 1 and rows at 0: 21 reads the last row, while 0 or 22 is refused and leaves
    // `look` untouched.
    if (value < 1 || value > kEntryCount) return false;
    const Entry& entry = kEntries[value - 1];
    // Starts from the defaults, since a style sets only the fields it changes and `look` may hold
    // an earlier kind's values.
    look = OnomatopoeiaLook();
    look.picture = entry.picture;
    switch (entry.style) {
        case Style::Default:
            break;
        case Style::Scattered:
            look.scale = 0.7f;
            look.scattered = true;
            break;
        case Style::Quick:
            look.fadeIn = 0.05f;
            break;
        case Style::QuickShort:
            look.fadeIn = 0.05f;
            look.fadeOut = 0.05f;
            break;
        // The times add up to 1.0, against 0.4 for the default.
        case Style::Big:
            look.scale = 1.5f;
            look.fadeIn = 0.1f;
            look.hold = 0.6f;
            look.fadeOut = 0.3f;
            break;
    }
    return true;
}

std::string onomatopoeiaSheetPath() {
    return "spritemaps/" + LanguageManager::getInstance()->getLanguageCode() +
           "-OnomatopoeiaSpriteMap-0001.plist";
}
