#pragma once
// A small campaign of a test's own, written under a writable folder (searched before the assets): short
// classroom stages "1時間目", "2時間目", ... (room numbers 1, 2, ...) in Rooms.xml, Spawns.xml and
// Balancing.xml, the chapters between them in Mangas.xml, each with a page sheet of its own in every
// language, and the conversations before stages in every language's dialogue file.

#include <map>
#include <string>

namespace velmora_test {

// A chapter: its name and the student reading it unlocks ("" for none).
struct CampaignChapter {
    std::string name;
    std::string character;
};

// The pages of every chapter's sheet, "Manga-<name>/1.png" up to this.
inline constexpr int kCampaignChapterPages = 2;
// The lines of every conversation, the first of them "<name>: 1".
inline constexpr int kCampaignConversationLines = 2;

// `stages` stages of one wave of a few plain zombie units each, which the class clears in well under a
// minute of game time; `chapters` maps a chapter's position to it (a chapter at position P comes after
// stage P); `conversations` maps a stage's room number to the name of the conversation before it. False
// when a file cannot be written.
bool writeCampaignFiles(const std::string& folder, int stages, const std::map<int, CampaignChapter>& chapters,
                        const std::map<int, std::string>& conversations = {});

// The page sheet of the chapter `name` in the language `code` ("spritemaps/<code>-<name>-MangaSpriteMap-
// 0001.plist" and its picture) with `pages` pages, under `folder`.
bool writeChapterPages(const std::string& folder, const std::string& code, const std::string& name,
                       int pages);

}  // namespace velmora_test
