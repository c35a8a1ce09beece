#pragma once
// A program that does nothing but open a window the way the game's does and
// present one cleared frame, straight through SDL: the baseline the cold-start
// benchmark holds the game's start against. Returns the exit code.
namespace engine {

int BareFirstPresent(int width, int height);

} // namespace engine
