/*
 * Runs the LanguageManager singleton through simulated launches and checks which language it
 * settles on, what it stores and logs, and which texts, fonts and scrolling direction follow.
 * Launches take their language from the "game_language" integer: 1 English, 2 Japanese, 3
 * Simplified Chinese, 4 Traditional Chinese, 5 Spanish. The setting, the device and the language
 * files must be in place before manager() is first used in a launch, because the language stays
 * fixed from then on. restart() begins the next launch with the settings file kept and the
 * captured log emptied, so the exact log counts cover one launch.
 */
#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

// Fetched anew at each use, since restart() destroys the instance and a pointer kept across it
// would dangle.
LanguageManager* manager() {
    return LanguageManager::getInstance();
}

// Asks the settings store rather than the manager, so it proves that a choice was written down.
// The default -1 lies outside 1 to 5 and shows a missing value.
int storedLanguage() {
    return engine::UserDefault::getInstance()->getIntegerForKey("game_language", -1);
}

}  // namespace

// What the device reports, followed by what a first launch must make of it: the number stored, the
// code, and the full log line.
struct DeviceCase {
    const char* language;
    const char* region;
    int stored;
    const char* code;
    const char* line;
};

// The region matters for Chinese alone: TW and HK give 4, while CN, SG and an empty region give 3.
// Letter case is ignored, so "ZH" with "tw" is still 4. An unsupported language such as "fr" is
// stored as 1 and the log names the refused code.
TEST_F(LanguageTest, FirstLaunchChoosesFromTheDeviceStoresItAndReadsThatFile) {
    const std::vector<DeviceCase> cases = {
        {"en", "US", 1, "en", "LanguageManager: English (en) Set."},
        {"en", "", 1, "en", "LanguageManager: English (en) Set."},
        {"ja", "JP", 2, "ja", "LanguageManager: Japanese (ja) Set."},
        {"zh", "CN", 3, "zh-Hans", "LanguageManager: Chinese Simplified (zh-Hans) Set."},
        {"zh", "SG", 3, "zh-Hans", "LanguageManager: Chinese Simplified (zh-Hans) Set."},
        {"zh", "", 3, "zh-Hans", "LanguageManager: Chinese Simplified (zh-Hans) Set."},
        {"zh", "TW", 4, "zh-Hant", "LanguageManager: Chinese Traditional (zh-Hant) Set."},
        {"zh", "HK", 4, "zh-Hant", "LanguageManager: Chinese Traditional (zh-Hant) Set."},
        {"ZH", "tw", 4, "zh-Hant", "LanguageManager: Chinese Traditional (zh-Hant) Set."},
        {"es", "MX", 5, "es", "LanguageManager: Spanish (es) Set."},
        {"fr", "FR", 1, "en", "LanguageManager: Language (fr) not supported, using English instead."},
        {"de", "DE", 1, "en", "LanguageManager: Language (de) not supported, using English instead."},
        {"ko", "KR", 1, "en", "LanguageManager: Language (ko) not supported, using English instead."},
        {"pt", "BR", 1, "en", "LanguageManager: Language (pt) not supported, using English instead."},
    };
    writeLanguageFilesNamingTheirCode();
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "_" + c.region);
        restart();
        // The settings file survives restart() with the number of the previous case in it. Without
        // this deletion the second case would count as a later launch and ignore its device.
        engine::UserDefault::getInstance()->deleteValueForKey("game_language");
        setDevice(c.language, c.region);

        EXPECT_EQ(manager()->getLanguageCode(), c.code);
        EXPECT_EQ(storedLanguage(), c.stored);
        EXPECT_EQ(manager()->getStringForKey("greeting"), std::string("hello from ") + c.code);
        // The manager has been asked twice by now, so a count of one also shows that the choice is
        // made once per launch.
        EXPECT_EQ(countLogged("LanguageManager: No previously saved locale, fetching..."), 1);
        EXPECT_EQ(countLogged(c.line), 1);
    }
}

TEST_F(LanguageTest, LaterLaunchesKeepTheStoredLanguageWhateverTheDeviceSays) {
    writeLanguageFilesNamingTheirCode();
    setDevice("zh", "HK");
    EXPECT_EQ(manager()->getLanguageCode(), "zh-Hant");

    // This resets the device as well, so a new one is set afterwards, deliberately at odds with
    // the stored 4.
    restart();
    setDevice("es", "ES");
    EXPECT_EQ(manager()->getLanguageCode(), "zh-Hant");
    EXPECT_EQ(manager()->getStringForKey("greeting"), "hello from zh-Hant");
    EXPECT_EQ(countLogged("LanguageManager: Saved locale: 4"), 1);
    // The first launch did log its choice. These two checks hold only because restart() emptied
    // the capture, and they show that the stored number skips the choosing altogether.
    EXPECT_FALSE(loggedContaining("fetching"));
    EXPECT_FALSE(loggedContaining("Set."));
    EXPECT_EQ(storedLanguage(), 4);
}

TEST_F(LanguageTest, AValueWrittenByHandTakesEffectAtTheNextLaunch) {
    writeLanguageFilesNamingTheirCode();
    setDevice("en", "US");
    EXPECT_EQ(manager()->getLanguageCode(), "en");

    // Changes the store while the manager is alive. The 5 is picked up only after the restart
    // below, where it gives "es".
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 5);
    EXPECT_EQ(manager()->getLanguageCode(), "en") << "the running language is fixed";

    restart();
    EXPECT_EQ(manager()->getLanguageCode(), "es");
    EXPECT_EQ(countLogged("LanguageManager: Saved locale: 5"), 1);
}

TEST_F(LanguageTest, AStoredValueThatIsNoLanguageIsChosenAgainFromTheDevice) {
    writeLanguageFilesNamingTheirCode();
    // 6 is one past the highest language number. -1 equals the default in storedLanguage(), yet as
    // a saved value it must still be reported and replaced.
    for (int bad : {6, -1, 42}) {
        SCOPED_TRACE(bad);
        restart();
        // Set after the restart because, from the second round on, the file already holds the
        // valid 2 chosen in the round before.
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", bad);
        setDevice("ja", "JP");

        EXPECT_EQ(manager()->getLanguageCode(), "ja");
        EXPECT_EQ(storedLanguage(), 2);
        EXPECT_EQ(countLogged("LanguageManager: Saved locale " + std::to_string(bad) +
                              " is not a known language, choosing it again..."),
                  1);
        EXPECT_EQ(countLogged("LanguageManager: Japanese (ja) Set."), 1);
    }
}

TEST_F(LanguageTest, LookupIsExactTheFirstMemberCountsAndAGapGivesTheKeyLoggedOnce) {
    for (const char* code : {"en", "ja", "zh-Hans", "zh-Hant", "es"}) {
        // "dup" occurs twice and its first text counts. "shadowed" is first a number, and the
        // later text of the same name must not be found behind it.
        writeAsset(std::string("parameters/Interface-") + code + ".json",
                   std::string(R"({"title": "T-)") + code +
                       R"(", "dup": "first", "dup": "second", "number": 3, "shadowed": 1, "shadowed": "late",
                       "format": "%s has %i", "empty": ""})");
    }
    const std::vector<std::pair<int, std::string>> languages = {
        {1, "en"}, {2, "ja"}, {3, "zh-Hans"}, {4, "zh-Hant"}, {5, "es"}};
    for (const auto& [stored, code] : languages) {
        SCOPED_TRACE(code);
        restart();
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);

        EXPECT_EQ(manager()->getStringForKey("title"), "T-" + code);
        EXPECT_EQ(manager()->getStringForKey("dup"), "first");
        EXPECT_EQ(manager()->getStringForKey("format"), "%s has %i");
        // An empty text is a found text: it comes back as "" and not as the key.
        EXPECT_EQ(manager()->getStringForKey("empty"), "");
        // Not there: other case, a prefix, a longer name, a value that is no text.
        for (const std::string missing : {"Title", "titl", "title ", "number", "shadowed", "absent"}) {
            EXPECT_EQ(manager()->getStringForKey(missing), missing);
            // The second miss returns the key again but adds no log line, which the count of one
            // below confirms.
            EXPECT_EQ(manager()->getStringForKey(missing), missing);
            EXPECT_EQ(countLogged("LanguageManager: No text for key '" + missing +
                                  "' in parameters/Interface-" + code + ".json"),
                      1);
        }
    }
}

TEST_F(LanguageTest, AFileThatDoesNotParseIsLoggedAndTheGameGoesOn) {
    // The brackets balance, so this is well-formed JSON; it is expected to be refused for its
    // depth alone.
    const std::string deep = R"({"title": )" + std::string(100, '[') + std::string(100, ']') + "}";
    // Only "broken" is cut short. The array and the bare text are valid JSON but no object, and an
    // empty file counts as a parsing error, not as a missing file.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"broken", R"({"title": "T")"},  {"not an object", R"(["title", "T"])"},
        {"a text", R"("title")"},        {"two roots", R"({"title": "T"} {})"},
        {"nested a hundred deep", deep}, {"empty", ""},
    };
    for (const auto& [what, contents] : files) {
        SCOPED_TRACE(what);
        restart();
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", 1);
        writeAsset("parameters/Interface-en.json", contents);

        EXPECT_EQ(manager()->getStringForKey("title"), "title");
        // The unusable file costs the texts but not the language, which stays as stored.
        EXPECT_EQ(manager()->getLanguageCode(), "en");
        EXPECT_EQ(countLogged("Language file parsing error! (parameters/Interface-en.json)"), 1);
        EXPECT_FALSE(loggedContaining("not found"));
        EXPECT_FALSE(loggedContaining("No text for key")) << "the parse error is the only report";
    }
}

// The English file exists and has a "title", but the language is Japanese. Getting the key back
// instead of "T" shows that no other language's file fills in.
TEST_F(LanguageTest, AMissingFileIsLoggedAsNotFoundAndTheGameGoesOn) {
    writeAsset("parameters/Interface-en.json", R"({"title": "T"})");
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 2);

    EXPECT_EQ(manager()->getStringForKey("title"), "title");
    EXPECT_EQ(manager()->getLanguageCode(), "ja");
    EXPECT_EQ(countLogged("Language file not found! (parameters/Interface-ja.json)"), 1);
    EXPECT_FALSE(loggedContaining("parsing error"));
    EXPECT_FALSE(loggedContaining("No text for key")) << "the missing file is the only report";
}

TEST_F(LanguageTest, TextsKeepTheirEscapedCharactersAndNestedMembersAreNoTexts) {
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 1);
    // Raw strings leave the backslashes for the JSON parser to decode. "after" stands behind the
    // nested object and the list, so finding it shows that both were stepped over whole.
    writeAsset("parameters/Interface-en.json",
               R"({"escapes": "a\"b\\c\n\u00e9\ud83d\ude00", "zero": "a\u0000b",)"
               R"( "nested": {"inner": "no"}, "list": ["no"], "after": "yes"})");

    EXPECT_EQ(manager()->getStringForKey("escapes"), "a\"b\\c\n\xc3\xa9\xf0\x9f\x98\x80");
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    EXPECT_EQ(manager()->getStringForKey("zero"), std::string("a\0b", 3));
    EXPECT_EQ(manager()->getStringForKey("after"), "yes");
    for (const std::string notText : {"nested", "inner", "list"}) {
        EXPECT_EQ(manager()->getStringForKey(notText), notText);
    }
}

// Both folders hold the same relative name, so "hello from ja" would mean that the asset folder
// was searched before the writable one.
TEST_F(LanguageTest, ADownloadedLanguageFileWinsOverTheShippedOne) {
    writeLanguageFilesNamingTheirCode();
    writeDownloaded("parameters/Interface-ja.json", R"({"greeting": "downloaded"})");
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 2);
    EXPECT_EQ(manager()->getStringForKey("greeting"), "downloaded");
}

// Expected font file per language for one kind of label; both Chinese scripts share a column.
struct FontRow {
    FontType type;
    const char* english;
    const char* japanese;
    const char* spanish;
    const char* chinese;
};

TEST_F(LanguageTest, EachKindOfLabelGetsTheFontOfItsLanguage) {
    const char* arial = "Arial_Unicode.ttf";
    const char* noto = "NotoSansCJKsc-Light.otf";
    const char* kilojiP = "kiloji_p.ttf";
    const char* kilojiB = "kiloji_b.ttf";
    const char* patrick = "PatrickHand-Regular.ttf";
    const char* kaiju = "gomarice_kaiju_monster.ttf";
    // The last two rows are numbers cast to FontType without a named kind, and they must get the
    // same fonts as General. Profile is the one row where Chinese keeps the common font.
    const std::vector<FontRow> table = {
        {FontType::General, arial, arial, arial, noto},
        {FontType::BoxBold, kilojiB, kilojiB, patrick, noto},
        {FontType::BoxPlain, arial, arial, arial, noto},
        {FontType::Interface, kilojiP, kilojiP, patrick, noto},
        {FontType::BoxMessage, kilojiP, kilojiP, patrick, noto},
        {FontType::Counter, kilojiP, kilojiP, patrick, noto},
        {FontType::Speech, arial, arial, arial, noto},
        {FontType::PauseTitle, kaiju, kilojiP, kaiju, noto},
        {FontType::Credits, arial, "ipamjm.ttf", arial, noto},
        {FontType::Manga, kilojiP, kilojiP, patrick, noto},
        {FontType::SkillName, "ranbePOP.otf", "ranbePOP.otf", patrick, noto},
        {FontType::Profile, kilojiP, kilojiP, kilojiP, kilojiP},
        {FontType(12), arial, arial, arial, noto},
        {FontType(-1), arial, arial, arial, noto},
    };
    // Pairs each stored number with a pointer to the column it should match, so 3 and 4 both read
    // the chinese one.
    const std::vector<std::pair<int, const char* FontRow::*>> languages = {{1, &FontRow::english},
                                                                           {2, &FontRow::japanese},
                                                                           {3, &FontRow::chinese},
                                                                           {4, &FontRow::chinese},
                                                                           {5, &FontRow::spanish}};
    for (const auto& [stored, column] : languages) {
        restart();
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        for (const FontRow& row : table) {
            SCOPED_TRACE(std::to_string(stored) + " / type " + std::to_string(static_cast<int>(row.type)));
            EXPECT_EQ(manager()->getFontName(row.type), row.*column);
        }
    }
    // Asks the free function directly, so None can be tested without a launch that would choose a
    // language.
    for (const FontRow& row : table) {
        EXPECT_EQ(fontNameFor(row.type, GameLanguage::None), std::string(row.english))
            << "none acts as English";
    }
}

TEST_F(LanguageTest, LanguageCodesAndReadingDirection) {
    const std::vector<std::tuple<int, const char*, bool>> table = {
        {1, "en", false}, {2, "ja", true}, {3, "zh-Hans", true}, {4, "zh-Hant", true}, {5, "es", false}};
    for (const auto& [stored, code, inverted] : table) {
        SCOPED_TRACE(code);
        restart();
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", stored);
        EXPECT_EQ(manager()->getLanguageCode(), code);
        EXPECT_EQ(manager()->isInvertedScrolling(), inverted);
    }
    // None acts as English here too. The code is a C string, so its characters are compared, not
    // its address.
    EXPECT_STREQ(gameLanguageCode(GameLanguage::None), "en");
    EXPECT_FALSE(isInvertedScrollingLanguage(GameLanguage::None));
}
