#pragma once
// The keys that close a message box (Enter, keypad Enter, Escape), read from
// the X server itself.
//
// SDL's box on X11 closes on a press and a release of one of them, and the
// system's key repeat sends both while a key is held: an Enter still held
// from the game would close the box before it is read. So the box waits
// until these keys are up before it opens, and the game waits until they
// are up after it closes, so that the key that closed the box is no press
// for the game.

#include <csignal>

namespace platform {

// Waits while one of those keys is held, at most a few seconds (a key stuck
// down must not hide the box for ever), and no longer once `stop` is set.
// Does nothing when SDL does not drive X11.
void WaitWhileBoxKeysHeld(const volatile std::sig_atomic_t& stop);

}  // namespace platform
