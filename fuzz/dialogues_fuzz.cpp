// "parameters/Dialogues-<code>.xml", the conversations file, which can be a downloaded copy. Property:
// every conversation the map keeps was logged with its position.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "services/engine/core/log.h"
#include "story/dialogue_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset(DialogueScene::dialoguesPath(), velmora_fuzz::bytesOf(data, size));
    std::string logged;
    engine::LogSink previous =
        engine::setLogSink([&logged](const std::string& line) { logged += line + "\n"; });
    const auto dialogues = DialogueScene::getDialogues();
    engine::setLogSink(previous);
    for (const auto& [position, name] : dialogues) {
        char line[64];
        std::snprintf(line, sizeof line, ", at position: %i.\n", position);
        if (logged.find("Dialogue name: " + name + line) == std::string::npos) std::abort();
    }
    return 0;
}
