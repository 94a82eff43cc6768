#pragma once
// A file's whole text as the tests of the runner compare and parse it ("" when it cannot be read).

#include <fstream>
#include <sstream>
#include <string>

namespace velmora_test {

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace velmora_test
