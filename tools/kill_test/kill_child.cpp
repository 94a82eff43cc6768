// velmora_kill_child: the process scripts/kill-test kills. It launches the game over a writable folder
// the way a device does (the shell's launch, whose first scene creates the player data store), reports
// what it read with "ready", and waits for the line "go" on its standard input; then it saves the
// player's data in a loop through the store's own operations, reporting after every operation returns.
//
// The operations of a round, each one save: "gold" (+1), "items" ("umehara_item" +1), "experience"
// (+3), "restore" (a restore point whose cost is the gold). Every report is one line
// "<word> <gold> <items> <experience> <restore cost>" with the state the store now holds, which is what
// that save wrote; the parent checks that a kill leaves on disk either the last reported state or that
// state plus the one operation that was under way.
//
// Usage: velmora_kill_child <writable folder> [assets folder]

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "data/restore_info.h"
#include "services/engine/scene/scene.h"
#include "testing/headless_app.h"

namespace {

constexpr int kMaxRounds = 1000000;

// Written with one system call, so a kill never leaves half a line in the pipe.
void report(const char* word, GameControl* game) {
    const std::string line = std::string(word) + " " + std::to_string(game->getCurrentGold()) + " " +
                             std::to_string(game->getCurrentItems("umehara_item")) + " " +
                             std::to_string(game->getCurrentExperience()) + " " +
                             std::to_string(game->loadRestoreInfo().current_cost) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(1);
}

RestoreInfo restorePointAt(int gold) {
    RestoreInfo point;
    point.course_id = "1時間目";
    point.wave_number = gold % 10;
    point.current_cost = gold;
    point.nakamura_hp = 1000;
    point.students = {{"umehara", 120, 1, 208.f, 448.f}, {"tennis", 95, 0, 320.f, 560.f}};
    return point;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <writable folder> [assets folder]\n", argv[0]);
        return 2;
    }
    AppDelegate delegate;
    delegate.setFirstScene([] {
        GameControl::getInstance();
        return engine::Scene::create();
    });
    velmora_testing::HeadlessOptions options;
    options.writableFolder = argv[1];
    options.assetsFolder = argc == 3 ? argv[2] : VELMORA_ASSETS_DIR;
    velmora_testing::HeadlessApp app(options, &delegate);
    if (!app.launch()) {
        std::fprintf(stderr, "velmora_kill_child: the launch failed\n");
        return 1;
    }
    GameControl* game = GameControl::getInstance();
    report("ready", game);

    char go[16];
    if (!std::fgets(go, sizeof go, stdin) || std::string(go) != "go\n") return 0;
    // A bound, so a child whose parent forgot it still ends.
    for (int round = 0; round < kMaxRounds; ++round) {
        app.clearLog();
        game->addGold(1);
        report("gold", game);
        game->addItems("umehara_item", 1);
        report("items", game);
        game->addExperience(3);
        report("experience", game);
        game->saveRestoreInfo(restorePointAt(game->getCurrentGold()));
        report("restore", game);
    }
    return 0;
}
