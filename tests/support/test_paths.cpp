#include "support/test_paths.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace velmora_test {

std::string assetsDir() { return VELMORA_ASSETS_DIR; }

std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

}  // namespace velmora_test
