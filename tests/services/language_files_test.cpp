// The shipped language files: all five parse, hold the same keys with texts, agree on the placeholders
// the callers fill in, cover the keys built at run time, and only use characters the fonts can draw.

#include <tinyxml2.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language_fixture.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/utf8.h"
#include "services/language_file.h"

namespace {

// Reads the shipped language files and checks them against each other, against the keys the
// program asks for and against the fonts. loadAll parses every code listed here into a map of key
// to text, reporting bad entries as it goes. English serves as the reference: the first tests tie
// the other languages to its keys and placeholders, so the later key lists need only look at
// English. The last two tests use the LanguageTest fixture to read the same texts through
// LanguageManager and to look up a glyph for each character.
const std::vector<std::string> kCodes = {"en", "ja", "zh-Hans", "zh-Hant", "es"};

using Texts = std::map<std::string, std::string>;

// Opened in binary mode so the bytes arrive unchanged for the UTF-8 checks. A file that cannot be
// opened gives an empty string and not an error, which shippedXmlTexts relies on.
std::string readShipped(const std::string& relative) {
    std::ifstream in(velmora_test::assetsDir() + "/" + relative, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Valid UTF-8 decodes without a replacement character.
bool isValidUtf8(const std::string& text) {
    // The decoder puts this character in place of bytes it cannot read. A text that really
    // contains it is refused as well.
    return engine::decodeUtf8(text).find(engine::kReplacementCharacter) == std::u32string::npos;
}

// Reads one language file strictly (valid UTF-8, one object of texts, no name twice).
Texts loadLanguageFile(const std::string& code) {
    const std::string path = "parameters/Interface-" + code + ".json";
    Texts texts;
    std::string problem;
    // The reader calls back for each entry, and every check in the callback lets the reading go
    // on, so one run lists all the bad entries of a file. If parsing fails, the test is marked
    // failed but the entries gathered so far are still returned.
    const bool parsed = readLanguageFile(
        readShipped(path),
        [&](const std::string& key, const std::string* text) {
            EXPECT_TRUE(isValidUtf8(key)) << path << ": a key is not UTF-8";
            // A null pointer marks a value that is not a string; it is reported and left out of
            // the map.
            if (!text) {
                ADD_FAILURE() << path << ": " << key << " is not a text";
                return;
            }
            EXPECT_TRUE(isValidUtf8(*text)) << path << ": " << key << " is not UTF-8";
            // A text made up of spaces, tabs and line breaks alone counts as empty too.
            EXPECT_NE(text->find_first_not_of(" \t\n"), std::string::npos)
                << path << ": " << key << " is empty";
            // emplace refuses a key that is already there, so a repeated name shows up here and
            // the first text is kept.
            EXPECT_TRUE(texts.emplace(key, *text).second) << path << ": " << key << " appears twice";
        },
        &problem);
    EXPECT_TRUE(parsed) << path << ": " << problem;
    return texts;
}

std::map<std::string, Texts> loadAll() {
    std::map<std::string, Texts> all;
    for (const std::string& code : kCodes) all[code] = loadLanguageFile(code);
    return all;
}

// The printf conversions of a text in order ("%%" is a literal percent sign, not a conversion).
std::vector<std::string> conversions(const std::string& text) {
    // Matches a percent sign, optional flags, width and precision, then one letter or a second
    // percent sign: "%s", "%05d" and "%.1f" are each found whole. A space counts as a flag, so "5%
    // off" yields "% o"; a literal sign has to be written "%%".
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it) {
        // "%%" is matched first and dropped here, so its second sign cannot start a conversion of
        // its own: "%%d" gives nothing.
        if (it->str() != "%%") found.push_back(it->str());
    }
    return found;
}

// Walks the siblings in a loop and the children by recursion, so matches come out in document
// order. A null element ends the walk at once, which covers both a childless element and a
// document without a root.
void collectTexts(const tinyxml2::XMLElement* element, const char* name, std::vector<std::string>& out) {
    for (; element; element = element->NextSiblingElement()) {
        // GetText returns null for an element without text, and such an element is skipped, since
        // a string cannot be built from null.
        if (std::string(element->Name()) == name && element->GetText()) out.push_back(element->GetText());
        collectTexts(element->FirstChildElement(), name, out);
    }
}

// The texts of every element called `name` anywhere in a shipped XML file; none when it is not shipped.
std::vector<std::string> shippedXmlTexts(const std::string& relative, const char* name) {
    std::vector<std::string> texts;
    const std::string xml = readShipped(relative);
    // An absent file and an empty one look the same here; neither is a failure.
    if (xml.empty()) return texts;
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        // Reported without stopping, so the caller carries on with its other keys.
        ADD_FAILURE() << relative << " does not parse";
        return texts;
    }
    collectTexts(document.FirstChildElement(), name, texts);
    return texts;
}

}  // namespace

TEST(LanguageFiles, AllFiveParseAndHoldExactlyTheSameKeys) {
    const std::map<std::string, Texts> all = loadAll();
    const Texts& english = all.at("en");
    // Stops the test here, because with no English keys the first loop below would have nothing to
    // compare.
    ASSERT_FALSE(english.empty());
    for (const std::string& code : kCodes) {
        const Texts& texts = all.at(code);
        // The two loops together make the key sets equal: the first finds keys a language lacks,
        // the second finds keys English does not have. Only the keys count; the texts are not
        // compared.
        for (const auto& [key, text] : english) EXPECT_TRUE(texts.count(key)) << code << " lacks " << key;
        for (const auto& [key, text] : texts) EXPECT_TRUE(english.count(key)) << code << " has extra " << key;
    }
}

TEST(LanguageFiles, EveryLanguageFillsThePlaceholdersOfEnglishInTheSameOrder) {
    const std::map<std::string, Texts> all = loadAll();
    for (const auto& [key, englishText] : all.at("en")) {
        // Conversions are compared as written and in order, so "%d" against an English "%i" fails
        // although both print an int.
        std::vector<std::string> expected = conversions(englishText);
        for (const std::string& code : kCodes) {
            const auto found = all.at(code).find(key);
            if (found == all.at(code).end()) continue;  // reported by the key-set test
            // Copied for each language, because the Chinese case reverses it and the next language
            // needs the English order again. For glove_description, English has "%s", "%i", so
            // both Chinese files must have "%i", "%s".
            std::vector<std::string> wanted = expected;
            // The shop passes the glove's two values durability first in Chinese, percentage first elsewhere.
            if (key == "glove_description" && code.rfind("zh", 0) == 0)
                wanted.assign(expected.rbegin(), expected.rend());
            EXPECT_EQ(conversions(found->second), wanted) << code << ": " << key;
        }
    }
    // Pins the English order itself. If English and the other languages swapped the two values
    // together, the loop above would still pass.
    EXPECT_EQ(conversions(all.at("en").at("glove_description")), (std::vector<std::string>{"%s", "%i"}));
}

TEST(LanguageFiles, KeysBuiltAtRunTimeAreThere) {
    // English alone is enough, since the key-set test holds the other languages to the same keys.
    const Texts english = loadLanguageFile("en");
    std::vector<std::string> keys;
    // Item names are shown by their key and described in the shop by the key + "_description".
    for (const char* item :
         {"shujinkou_item", "shujinkou_item_2", "umehara_item", "tennis_item", "hara_item", "cute_item",
          "miriota_item", "suibu_item", "tsundere_item", "yanki_item", "gold", "exotic_matter", "time_seed",
          "glove", "sig_sauer", "m27", "container", "acceleration"}) {
        // Each item asks for two keys, such as "glove" and "glove_description".
        keys.push_back(item);
        keys.push_back(std::string(item) + "_description");
    }
    // Chapter titles: the two chapters the program names itself, and every chapter of the manga list.
    keys.push_back("manga_title_Intro");
    keys.push_back("manga_title_Funatsu");
    // Taken from the shipped list, so a chapter added there needs its title key in the language
    // files too. When the list is not shipped this adds nothing and only the fixed keys are
    // checked.
    for (const std::string& chapter : shippedXmlTexts("parameters/Mangas.xml", "name")) {
        keys.push_back("manga_title_" + chapter);
    }
    // Shop offers: the title is the offer name and the description its name + "_description"; the
    // received boxes name the offer by its picture name and each content entry by its item name.
    for (const std::string& offer : shippedXmlTexts("parameters/GoldPurchasesParameters.xml", "name")) {
        // A new offer in the XML file needs both of these keys, or this test fails with the name
        // of the missing one.
        keys.push_back(offer);
        keys.push_back(offer + "_description");
    }
    for (const std::string& picture :
         shippedXmlTexts("parameters/GoldPurchasesParameters.xml", "image_name")) {
        // Several offers may share a picture; a key that is listed twice is simply checked twice.
        keys.push_back(picture);
    }
    for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << key;
}

// The fixed keys the screens ask for, by screen. A key renamed or dropped in the files would show its
// bare name on that screen; the key-set test above carries the check to the other four languages.
TEST(LanguageFiles, EveryFixedKeyTheScreensAskForIsThere) {
    // Grouped by screen only so that a failure can say where the key is used. A key needed by two
    // screens may stand in both lists, and a key newly used in a screen's code has to be added
    // here by hand to be covered.
    const std::map<std::string, std::vector<std::string>> keysByScreen = {
        {"confirmation boxes", {"confirmation_box_confirm", "confirmation_box_cancel", "student_level_up"}},
        {"stage map",
         {"stage_selection_game_title", "stage_selection_game_final_title",
          "stage_selection_manga_final_title", "stage_selection_unlock", "stage_selection_unlock_stage",
          "stage_selection_unlock_manga", "stamina_cost_format", "stamina", "starting_gold_message",
          "starting_gold_button", "free_daily_stamina", "free_daily_stamina_ok", "free_daily_stamina_cancel",
          "free_daily_stamina_received", "out_of_stamina_recover", "out_of_energy_drinks",
          "out_of_gold_purchase", "out_of_time_seeds"}},
        {"battle and final stage",
         {"game_over",
          "game_clear",
          "game_cost_depleted",
          "game_item_depleted",
          "game_student_fainted",
          "game_contained_cost_depleted",
          "game_exotic_matter_depleted",
          "game_override_position_nakamura",
          "game_release_original",
          "game_cant_heal",
          "game_cant_heal_hara_fainted",
          "game_student_max_ascension",
          "label_hp",
          "label_wave",
          "boss_skill_attack_all",
          "boss_skill_attack_all_wipe",
          "boss_skill_ascension",
          "final_dialogue_1",
          "final_dialogue_2",
          "final_dialogue_3",
          "final_dialogue_defeated_0",
          "final_dialogue_defeated_0_2",
          "final_dialogue_defeated_0_3",
          "final_dialogue_defeated_2",
          "final_dialogue_defeated_3",
          "final_dialogue_defeated_4",
          "final_dialogue_defeated_5"}},
        {"battle boxes",
         {"selection_heal_button",
          "selection_ascension_button",
          "selection_release_button",
          "selection_activate_button",
          "selection_frozen",
          "selection_performing_ulti",
          "selection_performing_ascension",
          "selection_arriving",
          "selection_reviving",
          "status_box_strong_against",
          "status_box_weak_against",
          "status_box_skill",
          "skill_name_override",
          "skill_name_ascension",
          "skill_name_launch",
          "skill_name_shield",
          "pause_menu_hidden",
          "pause_menu_restart",
          "pause_menu_course_select",
          "pause_menu_continue",
          "pause_menu_restart_warning",
          "pause_menu_course_select_warning",
          "pause_menu_continue_defeated_warning",
          "pause_menu_continue_defeated_no_gold"}},
        {"tutorials",
         {"Tutorial_1_Backup", "Tutorial_1_Possess", "Tutorial_Yakisoba_Pan", "Tutorial_Flame",
          "Tutorial_Azuma_Skill", "Tutorial_Skills", "Tutorial_Nakamura_Shield", "Tutorial_Barrier",
          "tutorial_level_up_0", "tutorial_level_up_1", "tutorial_level_up_2"}},
        {"stage end",
         {"stage_end_base_loot", "stage_end_bonus_loot", "stage_end_gained_experience",
          "stage_end_remaining_cost", "stage_end_no_continues", "stage_end_shujinkou_not_fainted",
          "stage_end_nakamura_full_hp", "stage_end_no_students_fainted", "stage_end_close"}},
        {"level-up box",
         {"level_up_box_title", "level_up_box_current_level", "level_up_box_current_experience",
          "level_up_box_required_experience", "level_up_box_level_up_button",
          "level_up_box_level_up_max_button", "level_up_box_no_exp", "level_up_box_maxed_student",
          "level_up_box_mode_manual", "level_up_box_mode_auto", "level_up_box_stat_power",
          "level_up_box_stat_hp", "level_up_box_stat_attack", "level_up_box_stat_attack_speed",
          "level_up_box_stat_range", "level_up_box_stat_heal", "perk_sig_sauer_unlocked",
          "perk_ascension_one_unlocked", "perk_ascension_two_unlocked"}},
        {"manga and story",
         {"manga_start", "manga_small_skip", "manga_small_start", "manga_small_close",
          "intro_manga_scroll_instructions", "receive_glove_message", "receive_glove_dialogue_1",
          "receive_glove_dialogue_2", "receive_glove_dialogue_3", "receive_glove_dialogue_4",
          "receive_glove_dialogue_5"}},
        {"shop",
         {"gold", "gold_description", "shop_gold_purchase", "shop_price_one_format", "shop_quantity_format",
          "shop_buy_confirm_button", "shop_buy_cancel_button", "shop_no_gold", "shop_character_locked",
          "shop_m27_locked", "shop_loot_received_one", "shop_loot_received_many"}},
        {"profiles",
         {"profile_screen_intro_label", "profile_screen_interests_label", "profile_screen_likes_label",
          "profile_screen_skill_label", "profile_screen_character_usable", "profile_screen_yakisoba_pan"}},
        {"settings and reward codes",
         {"settings_title", "settings_bgm_volume", "settings_sfx_volume", "settings_other_info",
          "settings_feedback", "settings_reward_code", "settings_reward_code_send", "reward_code_introduce",
          "reward_code_check", "reward_code_used", "reward_code_error", "reward_code_invalid",
          "reward_code_redeemed"}},
        {"start, download, loading and credits",
         {"start_screen_restore_question", "start_screen_restore_yes", "start_screen_restore_no",
          "Initial_Download_Message", "Retry_Download_Message", "download_retry", "download_error_title",
          "download_error_message", "loading_text", "credits_text", "credits_copyright_text",
          "credits_copyright_link"}},
    };
    const Texts english = loadLanguageFile("en");
    for (const auto& [screen, keys] : keysByScreen) {
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << screen << ": " << key;
    }
}

TEST_F(LanguageTest, TheManagerReadsEveryShippedTextInEachLanguage) {
    const std::map<std::string, Texts> all = loadAll();
    for (int stored = 1; stored <= 5; ++stored) {
        restart();
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
        // The stored number has to be set before the manager is asked for its code, which depends
        // on it.
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        // The manager itself tells which language a number selects, so this test does not repeat
        // that mapping. A code that is not in kCodes would make the lookup in `all` throw.
        const std::string code = LanguageManager::getInstance()->getLanguageCode();
        SCOPED_TRACE(code);
        for (const auto& [key, text] : all.at(code)) {
            // Compared with the text that loadLanguageFile read, so both ways of reading a file
            // must agree on each character, escapes included.
            EXPECT_EQ(LanguageManager::getInstance()->getStringForKey(key), text) << key;
        }
        EXPECT_FALSE(loggedContaining("parsing error"));
        // A missing key shows its bare name, so a text equal to its own key could pass the
        // comparison above; the log tells the two apart.
        EXPECT_FALSE(loggedContaining("No text for key"));
    }
}

TEST_F(LanguageTest, EveryCharacterOfEveryTextHasAGlyphInTheFontsOfItsLanguage) {
    engine::FontResolver& fonts = engine::FontResolver::getInstance();
    // Font files are looked up through the file utilities at the time of each call, so the search
    // path set inside the loop applies.
    fonts.setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    const std::map<std::string, Texts> all = loadAll();
    for (int stored = 1; stored <= 5; ++stored) {
        restart();
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        LanguageManager* language = LanguageManager::getInstance();
        const std::string code = language->getLanguageCode();
        // The shared fallback face, asked for any character that a language's own font lacks. The
        // size matters little here, since glyphs are only looked up and nothing is drawn or
        // measured.
        const auto cjk = fonts.cjkFace(20.f);
        ASSERT_NE(cjk, nullptr);
        // Counts on the font types being numbered from 0 without gaps and on Profile being the
        // last; a type added after it would not be checked until this bound is moved.
        for (int type = 0; type <= static_cast<int>(FontType::Profile); ++type) {
            const std::string fontName = language->getFontName(FontType(type));
            const auto face = fonts.face(fontName, 20.f);
            ASSERT_NE(face, nullptr) << fontName;
            // A set, so a character missing from many texts is counted once, and the first one
            // reported is the lowest code point.
            std::set<char32_t> lacking;
            for (const auto& [key, text] : all.at(code)) {
                for (const char32_t cp : engine::decodeUtf8(text)) {
                    // A line break is not drawn and needs no glyph. Any other character passes
                    // when either the language's font or the fallback face has it.
                    if (cp != U'\n' && !face->hasGlyph(cp) && !cjk->hasGlyph(cp)) lacking.insert(cp);
                }
            }
            // The count is written before std::hex, so it stays decimal and only the code point
            // comes out in hexadecimal.
            EXPECT_TRUE(lacking.empty()) << code << " / " << fontName << ": " << lacking.size()
                                         << " characters without a glyph, first U+" << std::hex
                                         << static_cast<unsigned>(lacking.empty() ? 0 : *lacking.begin());
        }
    }
    // The resolver is one shared instance, so it is reset to keep this test's set-up from reaching
    // later ones.
    fonts.reset();
}
