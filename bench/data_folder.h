#pragma once
// Where a benchmark's run keeps its save file and settings. Every save is an atomic write synced to the
// disk (the file and its folder): on a disk that is a good part of a stage's wall time (a first stage
// saves 19 times) and varies with the disk and whatever else writes to it, so the game's own figures
// are taken with the folder in memory and shown beside those on a disk.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_support {

enum class DataFolder { Memory, Disk };

// A new empty folder in memory (/dev/shm; on a disk when the system has none) or on a disk (TMPDIR, else
// /tmp); empty when it cannot be made. The caller removes it.
inline std::string makeDataFolder(DataFolder where) {
    std::string parent;
    struct stat info {};
    if (where == DataFolder::Memory && ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode)) {
        parent = "/dev/shm";
    } else {
        const char* temporary = std::getenv("TMPDIR");
        parent = temporary && *temporary ? temporary : "/tmp";
    }
    std::string pattern = parent + "/velmora_bench_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

inline const char* describe(DataFolder where) {
    return where == DataFolder::Memory ? "data folder in memory" : "data folder on disk";
}

}  // namespace bench_support
