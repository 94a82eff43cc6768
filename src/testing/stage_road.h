#pragma once
// The road a headless launch takes into a classroom stage until the first-run scene exists: the first
// scene reads the rules, as that scene will before anything else (the battle needs them), and a stage is
// entered through the loading hub's story-and-stage form, as the stage map enters one. The runner, the
// benchmarks and the tests all take it.

#include <string>

#include "app/app_delegate.h"

namespace engine {
class Scene;
}

namespace velmora_testing {

// A first scene that reads the rules, then shows what `next` makes.
AppDelegate::SceneFactory afterTheRules(AppDelegate::SceneFactory next);
// The hub that leads into `course` afresh (no chapter, no conversation, no restore point).
engine::Scene* hubIntoStage(const std::string& course);

}  // namespace velmora_testing
