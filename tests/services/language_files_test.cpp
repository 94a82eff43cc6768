// The shipped language files: all five parse, hold the same keys with texts, agree on the placeholders
// the callers fill in, cover the keys built at run time, and only use characters the fonts can draw.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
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

namespace {

const std::vector<std::string> kCodes = {"en", "ja", "zh-Hans", "zh-Hant", "es"};

using Texts = std::map<std::string, std::string>;

std::string readShipped(const std::string& relative) {
    std::ifstream in(velmora_test::assetsDir() + "/" + relative, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Parses one language file strictly (valid UTF-8, one object of texts, no name twice).
Texts loadLanguageFile(const std::string& code) {
    const std::string path = "parameters/Interface-" + code + ".json";
    const std::string json = readShipped(path);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
    Texts texts;
    if (document.HasParseError()) {
        ADD_FAILURE() << path << ": " << rapidjson::GetParseError_En(document.GetParseError()) << " at "
                      << document.GetErrorOffset();
        return texts;
    }
    if (!document.IsObject()) {
        ADD_FAILURE() << path << " is not one object";
        return texts;
    }
    for (const auto& member : document.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.IsString()) {
            ADD_FAILURE() << path << ": " << key << " is not a text";
            continue;
        }
        const std::string text(member.value.GetString(), member.value.GetStringLength());
        EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos) << path << ": " << key << " is empty";
        EXPECT_TRUE(texts.emplace(key, text).second) << path << ": " << key << " appears twice";
    }
    return texts;
}

std::map<std::string, Texts> loadAll() {
    std::map<std::string, Texts> all;
    for (const std::string& code : kCodes) all[code] = loadLanguageFile(code);
    return all;
}

// The printf conversions of a text in order ("%%" is a literal percent sign, not a conversion).
std::vector<std::string> conversions(const std::string& text) {
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it) {
        if (it->str() != "%%") found.push_back(it->str());
    }
    return found;
}

void collectTexts(const tinyxml2::XMLElement* element, const char* name, std::vector<std::string>& out) {
    for (; element; element = element->NextSiblingElement()) {
        if (std::string(element->Name()) == name && element->GetText()) out.push_back(element->GetText());
        collectTexts(element->FirstChildElement(), name, out);
    }
}

// The texts of every element called `name` anywhere in a shipped XML file; none when it is not shipped.
std::vector<std::string> shippedXmlTexts(const std::string& relative, const char* name) {
    std::vector<std::string> texts;
    const std::string xml = readShipped(relative);
    if (xml.empty()) return texts;
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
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
    ASSERT_FALSE(english.empty());
    for (const std::string& code : kCodes) {
        const Texts& texts = all.at(code);
        for (const auto& [key, text] : english) EXPECT_TRUE(texts.count(key)) << code << " lacks " << key;
        for (const auto& [key, text] : texts) EXPECT_TRUE(english.count(key)) << code << " has extra " << key;
    }
}

TEST(LanguageFiles, EveryLanguageFillsThePlaceholdersOfEnglishInTheSameOrder) {
    const std::map<std::string, Texts> all = loadAll();
    for (const auto& [key, englishText] : all.at("en")) {
        std::vector<std::string> expected = conversions(englishText);
        for (const std::string& code : kCodes) {
            const auto found = all.at(code).find(key);
            if (found == all.at(code).end()) continue;  // reported by the key-set test
            std::vector<std::string> wanted = expected;
            // The shop passes the glove's two values durability first in Chinese, percentage first elsewhere.
            if (key == "glove_description" && code.rfind("zh", 0) == 0)
                wanted.assign(expected.rbegin(), expected.rend());
            EXPECT_EQ(conversions(found->second), wanted) << code << ": " << key;
        }
    }
    EXPECT_EQ(conversions(all.at("en").at("glove_description")), (std::vector<std::string>{"%s", "%i"}));
}

TEST(LanguageFiles, KeysBuiltAtRunTimeAreThere) {
    const Texts english = loadLanguageFile("en");
    std::vector<std::string> keys;
    // Item names are shown by their key and described in the shop by the key + "_description".
    for (const char* item :
         {"shujinkou_item", "shujinkou_item_2", "umehara_item", "tennis_item", "hara_item", "cute_item",
          "miriota_item", "suibu_item", "tsundere_item", "yanki_item", "gold", "exotic_matter", "time_seed",
          "glove", "sig_sauer", "m27", "container", "acceleration"}) {
        keys.push_back(item);
        keys.push_back(std::string(item) + "_description");
    }
    // Chapter titles: the two chapters the program names itself, and every chapter of the manga list.
    keys.push_back("manga_title_Intro");
    keys.push_back("manga_title_Funatsu");
    for (const std::string& chapter : shippedXmlTexts("parameters/Mangas.xml", "name")) {
        keys.push_back("manga_title_" + chapter);
    }
    // Shop offers: the title is the offer name and the description its name + "_description"; the
    // received boxes name the offer by its picture name and each content entry by its item name.
    for (const std::string& offer : shippedXmlTexts("parameters/GoldPurchasesParameters.xml", "name")) {
        keys.push_back(offer);
        keys.push_back(offer + "_description");
    }
    for (const std::string& picture :
         shippedXmlTexts("parameters/GoldPurchasesParameters.xml", "image_name")) {
        keys.push_back(picture);
    }
    for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << key;
}

TEST_F(LanguageTest, TheManagerReadsEveryShippedTextInEachLanguage) {
    const std::map<std::string, Texts> all = loadAll();
    for (int stored = 1; stored <= 5; ++stored) {
        restart();
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        const std::string code = LanguageManager::getInstance()->getLanguageCode();
        SCOPED_TRACE(code);
        for (const auto& [key, text] : all.at(code)) {
            EXPECT_EQ(LanguageManager::getInstance()->getStringForKey(key), text) << key;
        }
        EXPECT_FALSE(loggedContaining("parsing error"));
        EXPECT_FALSE(loggedContaining("No text for key"));
    }
}

TEST_F(LanguageTest, EveryCharacterOfEveryTextHasAGlyphInTheFontsOfItsLanguage) {
    engine::FontResolver& fonts = engine::FontResolver::getInstance();
    fonts.setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    const std::map<std::string, Texts> all = loadAll();
    for (int stored = 1; stored <= 5; ++stored) {
        restart();
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        LanguageManager* language = LanguageManager::getInstance();
        const std::string code = language->getLanguageCode();
        const auto cjk = fonts.cjkFace(20.f);
        ASSERT_NE(cjk, nullptr);
        for (int type = 0; type <= static_cast<int>(FontType::Profile); ++type) {
            const std::string fontName = language->getFontName(FontType(type));
            const auto face = fonts.face(fontName, 20.f);
            ASSERT_NE(face, nullptr) << fontName;
            std::set<char32_t> lacking;
            for (const auto& [key, text] : all.at(code)) {
                for (const char32_t cp : engine::decodeUtf8(text)) {
                    if (cp != U'\n' && !face->hasGlyph(cp) && !cjk->hasGlyph(cp)) lacking.insert(cp);
                }
            }
            EXPECT_TRUE(lacking.empty()) << code << " / " << fontName << ": " << lacking.size()
                                         << " characters without a glyph, first U+" << std::hex
                                         << static_cast<unsigned>(lacking.empty() ? 0 : *lacking.begin());
        }
    }
    fonts.reset();
}
