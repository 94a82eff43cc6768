#pragma once
// Writing a file so that a kill or a power loss at any moment leaves either the old file or the new
// one, never a torn or empty one.
//
// The bytes go to a temporary file with a unique name beside the target (same folder, so the rename
// stays on one file system), which is synced to disk and then renamed over the target; finally the
// folder is synced so the rename itself is durable. The new file keeps the old file's permission bits
// (0644 when there was none). A symbolic link at the target is replaced by the file, not followed.
//
// A temporary is named ".<target name>.tmp-XXXXXX". A process killed between creating and renaming it
// leaves that temporary behind; the target is untouched. removeStaleTemporaries clears them away; call
// it at launch, before anything writes in that folder.

#include <string>

namespace engine {

// Replaces (or creates) the file at path with bytes. On failure it logs one line saying which step
// failed and why, removes its temporary and returns false. Up to the rename the old file is untouched;
// if only the final folder sync fails the file already holds the new bytes, but they may not survive a
// power loss, and the result is false all the same.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// Removes the regular files in folder (not in its sub-folders) named like our temporaries,
// ".<name>.tmp-" and six letters or digits, which a write in progress would still need: so only when no
// write into folder is under way. Logs one line when it removed any, and one for each it could not.
// Returns how many it removed.
int removeStaleTemporaries(const std::string& folder);

// The steps of an atomic write, in order.
enum class AtomicWriteStage {
    NONE,              // no fault
    CREATE_TEMPORARY,  // creating the temporary file
    WRITE,             // writing the bytes (the fault strikes after half of them are written)
    SYNC_FILE,         // syncing and closing the temporary
    RENAME,            // renaming it over the target
    SYNC_FOLDER,       // syncing the folder
};

// Test seam: every later atomic write fails at the given step, as if the system call had failed, until
// the seam is set back to NONE.
void setAtomicWriteFaultForTests(AtomicWriteStage stage);

}  // namespace engine
