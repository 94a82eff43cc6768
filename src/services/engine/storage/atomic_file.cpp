/*
 * Replaces a file in steps: create a temporary beside it, copy the permissions, write, sync,
 * close, rename over the target, sync the folder. The order carries the guarantee, since the
 * target is not touched before the complete bytes have been synced. Failures up to the rename go
 * through fail(), which removes the temporary. A separate sweep recognises leftover temporaries by
 * name, so its name test must match the pattern used for creating them. One atomic fault setting,
 * shared by all writes, can make a chosen step fail.
 */
#include "services/engine/storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/storage/file_changes.h"

namespace engine {
namespace {

std::atomic<AtomicWriteStage> injectedFault{AtomicWriteStage::NONE};

const char* describe(AtomicWriteStage stage) {
    switch (stage) {
        case AtomicWriteStage::CREATE_TEMPORARY:
            return "creating the temporary file";
        case AtomicWriteStage::WRITE:
            return "writing the temporary file";
        case AtomicWriteStage::SYNC_FILE:
            return "syncing the temporary file";
        case AtomicWriteStage::RENAME:
            return "renaming the temporary file over the target";
        case AtomicWriteStage::SYNC_FOLDER:
            return "syncing the folder";
        case AtomicWriteStage::NONE:
            break;
    }
    return "writing";
}

// True when the test seam asks this step to fail; sets errno like a failed system call would.
bool faultAt(AtomicWriteStage stage) {
    if (injectedFault.load() != stage) return false;
    errno = EIO;
    return true;
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped, and an
// interrupted call is tried again. With the fault set, 9 bytes stop after 4 and the call reports
// EIO.
bool writeAll(int fd, const char* data, size_t size) {
    const bool faulty = injectedFault.load() == AtomicWriteStage::WRITE;
    const size_t stopAt = faulty ? size / 2 : size;
    size_t written = 0;
    while (written < stopAt) {
        const ssize_t n = ::write(fd, data + written, stopAt - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return !faultAt(AtomicWriteStage::WRITE);
}

bool syncFolder(const std::string& folder) {
    if (faultAt(AtomicWriteStage::SYNC_FOLDER)) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // close() may overwrite errno, and the caller logs the reason for the fsync failure.
    const int syncErrno = errno;
    ::close(fd);
    errno = syncErrno;
    return synced;
}

mode_t modeFor(const std::string& path) {
    struct stat existing {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
    // a symbolic link, so the bits come from the file it points to.
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    return 0644;
}

// The error is passed in because unlink may change errno before the message is built. An empty
// temporary means none was created.
bool fail(AtomicWriteStage stage, const std::string& path, int error, const std::string& temporary) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    log("writeFileAtomically: %s failed for '%s' (%s); the previous file is kept", describe(stage),
        path.c_str(), std::strerror(error));
    return false;
}

constexpr char kTemporaryMark[] = ".tmp-";
constexpr size_t kUniqueLetters = 6;  // mkstemp's XXXXXX

bool isTemporaryName(const std::string& name) {
    // sizeof counts the closing zero byte, hence the minus one.
    const size_t markLength = sizeof kTemporaryMark - 1;
    // A dot, a target name of at least one character, the mark, the unique letters.
    if (name.size() < 2 + markLength + kUniqueLetters || name.front() != '.') return false;
    // The mark is found from the end, so a target name may contain the mark itself. For
    // ".a.tmp-Ab12Cd", 13 characters and the shortest that passes, it is 13 - 6 - 5 = 2.
    const size_t mark = name.size() - kUniqueLetters - markLength;
    if (name.compare(mark, markLength, kTemporaryMark) != 0) return false;
    for (size_t i = name.size() - kUniqueLetters; i < name.size(); ++i) {
        // isalnum is undefined for negative values other than EOF, which a plain char could give.
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        log("removeStaleTemporaries: cannot list '%s' (%s)", folder.c_str(), std::strerror(errno));
        return 0;
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        const std::string path = prefix + name;
        struct stat info {};
        // lstat does not follow links, so a symbolic link or a folder with a matching name is left
        // alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        } else {
            log("removeStaleTemporaries: cannot remove '%s' (%s)", path.c_str(), std::strerror(errno));
        }
    }
    ::closedir(listing);
    if (removed > 0) {
        log("removeStaleTemporaries: removed %d temporary file(s) left by interrupted writes in '%s'",
            removed, folder.c_str());
    }
    return removed;
}

void setAtomicWriteFaultForTests(AtomicWriteStage stage) {
    injectedFault.store(stage);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    // Noted even when the write fails: a failed rename may still have left the new file in place.
    noteFileChange();
    const size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "saves/a.txt" gives "saves".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        log("writeFileAtomically: '%s' names a folder, not a file; give a file name", path.c_str());
        return false;
    }

    const std::string pattern = folder + "/." + name + ".tmp-XXXXXX";
    // mkstemp writes the chosen letters over the X's, so it needs a writable buffer ending in a
    // zero byte; the real name is read back from it afterwards.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = faultAt(AtomicWriteStage::CREATE_TEMPORARY) ? -1 : ::mkstemp(buffer.data());
    if (fd < 0) return fail(AtomicWriteStage::CREATE_TEMPORARY, path, errno, std::string());
    const std::string temporary(buffer.data());

    // A permission we cannot copy is no reason to lose the save: mkstemp's 0600 stays then.
    if (::fchmod(fd, modeFor(path)) != 0) {
        log("writeFileAtomically: could not copy the permissions of '%s'", path.c_str());
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        // Saved before close(), which could replace the reason that gets logged.
        const int error = errno;
        ::close(fd);
        return fail(AtomicWriteStage::WRITE, path, error, temporary);
    }
    // Without this sync before the rename, a power loss could leave the new name on a file whose
    // bytes never reached the disk.
    if (faultAt(AtomicWriteStage::SYNC_FILE) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(AtomicWriteStage::SYNC_FILE, path, error, temporary);
    }
    // close() can report a late write error, so it counts as a failed sync while the target is
    // still untouched.
    if (::close(fd) != 0) return fail(AtomicWriteStage::SYNC_FILE, path, errno, temporary);
    if (faultAt(AtomicWriteStage::RENAME) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(AtomicWriteStage::RENAME, path, errno, temporary);
    }
    // fail() does not fit here: the rename has used up the temporary, and its message would claim
    // that the previous file is kept.
    if (!syncFolder(folder)) {
        log("writeFileAtomically: %s failed for '%s' (%s); the file holds the new content but may not "
            "survive a power loss",
            describe(AtomicWriteStage::SYNC_FOLDER), path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
