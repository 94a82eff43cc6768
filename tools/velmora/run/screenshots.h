#pragma once
// The pictures of a run: at_<seconds>s.png every so many game seconds while it plays, last_frame.png at
// its end. The software renderer draws each on demand; a run keeps no drawing between them.

#include <string>
#include <vector>

namespace velmora_testing {
class HeadlessApp;
}

class Screenshots {
  public:
    // `every` 0 takes only the last picture; an empty folder takes none.
    Screenshots(std::string folder, double every);

    // The picture whose time the app's clock has reached since the last call; one, named for the latest
    // time, when several came due during one step of the player (a run stops only between steps).
    void takeDue(const velmora_testing::HeadlessApp& app);
    void takeLast(const velmora_testing::HeadlessApp& app);

    int taken() const { return taken_; }
    // One message per picture that could not be written, with the path and the reason.
    const std::vector<std::string>& failures() const { return failures_; }
    // Where the last frame goes, for a folder.
    static std::string lastFramePath(const std::string& folder);

  private:
    void take(const velmora_testing::HeadlessApp& app, const std::string& path);

    std::string folder_;
    double every_;
    int nextShot_ = 1;
    int taken_ = 0;
    std::vector<std::string> failures_;
};
