// An application on the library: it launches the game's shell headless over the content pack, shows a
// scene of its own with a translated label and a moving node, keeps a property list in the writable
// folder, and logs through the engine. Exits 0 when all of it behaves; each fault is printed.
// Usage: velmora_consumer WRITABLE_FOLDER

#include <cstdio>
#include <string>

#include "app/app_delegate.h"
#include "services/engine/action/action_move.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/file_utils.h"
#include "services/font_type.h"
#include "services/language_manager.h"
#include "testing/headless_app.h"

namespace {

constexpr const char* kTextKey = "confirmation_box_cancel";
const engine::Vec2 kDestination(100.f, 200.f);

// Faults are counted rather than ending the run, so one launch can report several of them; main
// turns a non-zero count into exit code 1.
int failures = 0;

void expect(bool ok, const char* fault) {
    if (ok) return;
    std::fprintf(stderr, "velmora_consumer: %s\n", fault);
    ++failures;
}

struct ShownScene {
    engine::Label* label = nullptr;
    engine::Node* mover = nullptr;
};

engine::Scene* createScene(ShownScene& shown) {
    engine::Scene* scene = engine::Scene::create();
    LanguageManager* language = LanguageManager::getInstance();
    shown.label = engine::Label::createWithTTF(language->getStringForKey(kTextKey),
                                               language->getFontName(FontType(0)), 40);
    // A null label is left out of the scene and reported later by checkScene, so a font fault does
    // not hide the other results.
    if (shown.label) scene->addChild(shown.label);
    shown.mover = engine::Node::create();
    shown.mover->runAction(engine::MoveTo::create(0.5f, kDestination));
    scene->addChild(shown.mover);
    return scene;
}

void checkScene(velmora_testing::HeadlessApp& app, const ShownScene& shown) {
    // One second is twice the 0.5 s move, so the move has ended before its position is compared
    // exactly.
    app.runSeconds(1.0);
    expect(shown.label != nullptr, "the label could not be made from the content pack's font");
    if (shown.label) {
        // Text equal to the key counts as a missing translation, just like empty text.
        expect(!shown.label->getString().empty() && shown.label->getString() != kTextKey,
               "the language file gave no text for the key");
        expect(shown.label->getContentSize().width > 0.f, "the label was not measured");
    }
    expect(shown.mover->getPosition() == kDestination, "the move did not reach its end through the frames");
}

void checkPropertyList() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::ValueMap saved;
    // The values mix a whole number, non-ASCII text and a nested list. 0.75 has an exact binary
    // form, so rounding does not upset the comparison after reading.
    saved["stage"] = 3;
    saved["name"] = "1時間目";
    saved["scores"] = engine::ValueVector{engine::Value(0.75), engine::Value(true)};
    expect(files->writeValueMapToFile(saved, files->getWritablePath() + "consumer.plist"),
           "the property list was not written");
    // The file is written by full path but read by bare name, so this also checks that the lookup
    // searches the writable folder.
    expect(files->getValueMapFromFile("consumer.plist") == saved, "the property list read back differs");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_consumer WRITABLE_FOLDER\n");
        return 2;
    }
    // Declared before the delegate and the app because the scene callback keeps a reference to it;
    // it is destroyed after both.
    ShownScene shown;
    AppDelegate delegate;
    delegate.setFirstScene([&shown] { return createScene(shown); });
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = VELMORA_ASSETS_DIR;
    options.writableFolder = argv[1];
    velmora_testing::HeadlessApp app(options, &delegate);
    // The mover is set only in createScene, so a null here means the first scene was never built
    // even if the launch reported success.
    if (!app.launch() || !shown.mover) {
        std::fprintf(stderr, "velmora_consumer: the launch did not show the first scene\n");
        return 1;
    }
    checkScene(app, shown);
    checkPropertyList();
    engine::log("velmora_consumer: checked");
    expect(app.logged("velmora_consumer: checked"), "the engine's log line did not reach the sink");

    if (failures > 0) return 1;
    std::printf("velmora_consumer: the library works from %s\n", VELMORA_ASSETS_DIR);
    return 0;
}
