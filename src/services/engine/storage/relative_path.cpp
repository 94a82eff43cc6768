/*
 * Works on the path text alone and never asks the file system whether anything exists. The
 * segments vector acts as a stack: names are pushed, ".." pops one, and resolveInsideFolder joins
 * only a name that passed this to its folder.
 */
#include "services/engine/storage/relative_path.h"

#include <vector>

namespace engine {

bool normalizeRelativePath(const std::string& path, std::string& normalized) {
    if (path.empty() || path.front() == '/') return false;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // For "a/../../b" the first ".." removes a and the second finds nothing left, so the
            // path is refused even though b follows. "a/b/../c" comes out as "a/c".
            if (segments.empty()) return false;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    if (segments.empty()) return false;
    std::string joined = segments.front();
    for (size_t i = 1; i < segments.size(); ++i) {
        joined += '/';
        joined += segments[i];
    }
    normalized = std::move(joined);
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool resolveInsideFolder(const std::string& folder, const std::string& name, std::string& path) {
    std::string relative;
    if (!normalizeRelativePath(name, relative)) return false;
    path = folder + relative;
    return true;
}

}  // namespace engine
