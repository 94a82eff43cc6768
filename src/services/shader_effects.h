#pragma once
// What the game's shader programs do, told to the engine for back ends that cannot run their sources
// (the software renderer of screenshots and picture tests):
// - "GrayscaleProgram": grayscale (frozen students, unaffordable characters, gray portraits);
// - "BrightnessProgram": brightness and contrast from "brightness" and "contrast" (the damage flash of
//   zombie units);
// - "BossProgram": a hue, saturation and lightness shift from "hue_value", "saturation_value" and
//   "lightness_value".
// Registered at launch; the programs themselves are built by the scenes that use them.

namespace engine {
class Node;
class ShaderProgram;
}  // namespace engine

void registerShaderEffects();

// Builds the program `name` from its two source files and registers it under that name; nothing (logged)
// when it cannot be built.
engine::ShaderProgram* buildShaderProgram(const char* name, const char* vertexFile, const char* fragmentFile);
// Draws `node` with the registered program `name` from now on. Without such a program it logs for
// `owner` and the node keeps its look; returns whether the program was set.
bool drawWithProgram(engine::Node* node, const char* name, const char* owner);
