#include "support/campaign_files.h"

#include "support/test_paths.h"

namespace velmora_test {

bool writeCampaignFiles(const std::string& folder, int stages, const std::map<int, std::string>& chapters) {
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
    // A list with no chapter still has to be there: the asset folder's own would be read instead.
    std::string mangas = "<!-- the chapters of a test's campaign -->\n";
    for (const auto& [position, name] : chapters) {
        mangas += "<manga><position>" + std::to_string(position) + "</position><name>" + name +
                  "</name><character_name></character_name></manga>";
    }
    const std::string parameters = folder + "/parameters/";
    return writeFile(parameters + "Rooms.xml", rooms) && writeFile(parameters + "Spawns.xml", spawns) &&
           writeFile(parameters + "Balancing.xml", balancing + "</balancing>") &&
           writeFile(parameters + "Mangas.xml", mangas);
}

}  // namespace velmora_test
