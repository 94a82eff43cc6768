#pragma once
// A view at the design size with an empty scene running, for tests and benchmarks that drive the frame
// loop themselves without launching the shell.

namespace engine {
class Scene;
}

namespace velmora_testing {

// Sets up a 640 x 1136 view showing the design area whole, runs a new empty scene and steps one frame
// (1/60 s) so that it has entered.
engine::Scene* runEmptyDesignSizedScene();

}  // namespace velmora_testing
