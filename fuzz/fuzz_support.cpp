/*
 * Gives fuzz targets a private folder tree, an engine set up over it, and helpers that turn raw
 * input into files, dictionaries or small choices. The first call of folders() makes the tree,
 * registers its removal and sets the engine up; writeAsset, writeWritable and restartProcess go
 * through it, so they need no earlier call. A failure to make the root or write a file aborts the
 * process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "services/engine/core/clock.h"
#include "services/engine/core/log.h"
#include "services/engine/engine_setup.h"
#include "services/engine/storage/plist.h"
#include "services/engine/storage/user_default.h"
#include "testing/process_state.h"

namespace velmora_fuzz {
namespace {

constexpr double kFixedTime = 1700000000.0;

// Under TMPDIR when it is set (scripts/fuzz points it at a folder of its own), else on /dev/shm when
// there is one, else under /tmp.
std::string makeRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::error_code error;
    const bool shm = std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0;
    // An empty TMPDIR counts as unset; otherwise the folder would be made directly under "/".
    const std::string base = tmp && *tmp ? tmp : shm ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/velmora-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::perror("velmora fuzz: cannot make a temporary folder");
        std::abort();
    }
    return buffer.data();
}

// Runs as an exit handler, so an abort leaves the folder and its last input on disk.
void removeRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(folders().root, ignored);
}

// The engine over the private folders, in English, without asking the device, at a fixed instant so
// that a saved input replays the same way.
void setUp(const Folders& where) {
    // The sink and the clock are set before the engine, so its set-up already runs silent and at
    // the fixed time.
    engine::setLogSink([](const std::string&) {});
    engine::Clock::getInstance().setTime(kFixedTime);
    engine::setUpEngine({{where.assets}, where.writable});
    engine::UserDefault::getInstance()->setIntegerForKey("game_language", 1);
}

std::string write(const std::string& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers, so a full disk may show only at the flush. A folder that could not be
    // made also ends here, as the file then fails to open.
    if (!out.flush()) {
        std::perror(("velmora fuzz: cannot write " + path).c_str());
        std::abort();
    }
    return path;
}

}  // namespace

const Folders& folders() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const Folders* made = [] {
        auto* where = new Folders;
        where->root = makeRoot();
        where->assets = where->root + "/assets/";
        where->writable = where->root + "/writable/";
        std::filesystem::create_directories(where->assets);
        std::filesystem::create_directories(where->writable);
        std::atexit(removeRoot);
        // Takes the folders as an argument because calling folders() here would re-enter the
        // initialisation of `made`.
        setUp(*where);
        return where;
    }();
    return *made;
}

// Files written earlier stay in place; only the process's state starts over.
void restartProcess() {
    const Folders& where = folders();
    velmora_testing::resetProcessState();
    setUp(where);
}

std::string bytesOf(const uint8_t* data, size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// `out` is changed only on success.
bool parseDictionary(const uint8_t* data, size_t size, engine::ValueMap& out) {
    engine::Value root;
    if (!engine::plist::parse(bytesOf(data, size), root) || root.getType() != engine::Value::Type::MAP) {
        return false;
    }
    out = std::move(root.asValueMap());
    return true;
}

std::string writeAsset(const std::string& relative, const std::string& bytes) {
    return write(folders().assets + relative, bytes);
}

std::string writeWritable(const std::string& relative, const std::string& bytes) {
    return write(folders().writable + relative, bytes);
}

uint8_t InputSplitter::byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
}

// Byte 0 gives `low` and 255 gives `high`: between(1, 3) with byte 51 is 1 + 2 * 51 / 255 = 1.4. A
// used-up input gives `low`.
float InputSplitter::between(float low, float high) {
    return low + (high - low) * static_cast<float>(byte()) / 255.f;
}

// Uses the input up, so a second call returns an empty string.
std::string InputSplitter::rest() {
    std::string left = bytesOf(data_, size_);
    data_ += size_;
    size_ = 0;
    return left;
}

}  // namespace velmora_fuzz
