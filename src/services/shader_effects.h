#pragma once
// What the game's shader programs do, told to the engine for back ends that cannot run their sources
// (the software renderer of screenshots and picture tests):
// - "GrayscaleProgram": grayscale (frozen students, unaffordable characters, gray portraits);
// - "BrightnessProgram": brightness and contrast from "brightness" and "contrast" (the damage flash of
//   zombie units);
// - "BossProgram": a hue, saturation and lightness shift from "hue_value", "saturation_value" and
//   "lightness_value".
// Registered at launch; the programs themselves are built by the scenes that use them.

void registerShaderEffects();
