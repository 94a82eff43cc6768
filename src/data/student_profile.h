#pragma once
// A student's profile texts in the current language (read from "parameters/StudentProfiles-<code>.xml").

#include <string>

struct StudentProfile {
    std::string name;
    std::string name_primary;
    std::string name_secondary;
    std::string name_first_romaji;
    std::string name_first_kanji;
    std::string name_last_romaji;
    std::string name_last_kanji;
    std::string intro;
    std::string interests;
    std::string likes;
    std::string skill_name;
    std::string skill_description;
    std::string background;
};
