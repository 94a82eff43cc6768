#include "support/campaign_files.h"

#include <vector>

#include "support/sprite_sheet_files.h"
#include "support/test_paths.h"

namespace velmora_test {

namespace {

constexpr const char* kLanguageCodes[] = {"en", "ja", "zh-Hans", "zh-Hant", "es"};
// Each page of a sheet is a plain picture of this size, side by side in the sheet's texture.
constexpr int kPageWidth = 160;
constexpr int kPageHeight = 240;

// Every language's dialogue file holds the same conversations: lines "<name>: 1", "<name>: 2", ...,
// spoken in turn by the protagonist on the right and the class representative on the left.
std::string dialogueFile(const std::map<int, std::string>& conversations) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dialogues>";
    for (const auto& [position, name] : conversations) {
        text += "<dialogue><name>" + name + "</name><position>" + std::to_string(position) +
                "</position><background>classroom_1.png</background><conversation>";
        for (int line = 1; line <= kCampaignConversationLines; ++line) {
            const bool protagonist = line % 2 == 1;
            text += std::string("<line><character>") + (protagonist ? "shujinkou" : "nakamura") +
                    "</character><text>" + name + ": " + std::to_string(line) + "</text><position>" +
                    (protagonist ? "1" : "0") + "</position></line>";
        }
        text += "</conversation></dialogue>";
    }
    return text + "</dialogues>";
}

}  // namespace

bool writeChapterPages(const std::string& folder, const std::string& code, const std::string& name,
                       int pages) {
    std::vector<SheetFrame> frames;
    for (int page = 1; page <= pages; ++page)
        frames.push_back({chapterPage(name, page), kPageWidth, kPageHeight});
    return writeSpriteSheet(folder, chapterSheet(code, name, 1), frames);
}

bool writeCampaignFiles(const std::string& folder, int stages, const std::map<int, CampaignChapter>& chapters,
                        const std::map<int, std::string>& conversations) {
    std::string rooms;
    std::string spawns;
    std::string balancing = "<balancing>";
    for (int number = 1; number <= stages; ++number) {
        const std::string id = "\"" + std::to_string(number) + "時間目\"";
        rooms +=
            "<room id=" + id + "><room_number>" + std::to_string(number) +
            "</room_number><teacher_name>ishida</teacher_name>"
            "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing><cost>150</cost>"
            "<targets><t>5,2</t><t>2,2</t><t>2,1</t></targets>"
            "<students><student><name>umehara</name><position>1,3</position></student></students></room>";
        spawns += "<room id=" + id +
                  "><wave><zonbie><name>normal</name><time>1</time><interval>2</interval><repeat>3</repeat>"
                  "</zonbie></wave></room>";
        balancing += "<room id=" + id + "></room>";
    }
    // A list with no chapter still has to be there: the asset folder's own would be read instead. So do
    // the dialogue files.
    std::string mangas = "<!-- the chapters of a test's campaign -->\n";
    for (const auto& [position, chapter] : chapters) {
        mangas += "<manga><position>" + std::to_string(position) + "</position><name>" + chapter.name +
                  "</name><character_name>" + chapter.character + "</character_name></manga>";
        for (const char* code : kLanguageCodes) {
            if (!writeChapterPages(folder, code, chapter.name, kCampaignChapterPages)) return false;
        }
    }
    const std::string parameters = folder + "/parameters/";
    for (const char* code : kLanguageCodes) {
        if (!writeFile(parameters + "Dialogues-" + code + ".xml", dialogueFile(conversations))) return false;
    }
    return writeFile(parameters + "Rooms.xml", rooms) && writeFile(parameters + "Spawns.xml", spawns) &&
           writeFile(parameters + "Balancing.xml", balancing + "</balancing>") &&
           writeFile(parameters + "Mangas.xml", mangas);
}

}  // namespace velmora_test
