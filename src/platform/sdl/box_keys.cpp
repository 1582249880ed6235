#include "platform/sdl/box_keys.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

namespace platform {

namespace {

// X key symbols (X11/keysymdef.h): Return, KP_Enter, Escape.
constexpr unsigned long kBoxKeySyms[] = {0xff0d, 0xff8d, 0xff1b};

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kLongestWait = std::chrono::seconds(10);

// The few X library calls needed, looked up in the library SDL loaded: the
// program does not link it itself.
struct XLib {
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryKeymap = int (*)(void*, char*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    QueryKeymap queryKeymap = nullptr;
    KeysymToKeycode keysymToKeycode = nullptr;
};

bool LoadXLib(void* library, XLib& x) {
    x.openDisplay = reinterpret_cast<XLib::OpenDisplay>(dlsym(library, "XOpenDisplay"));
    x.closeDisplay = reinterpret_cast<XLib::CloseDisplay>(dlsym(library, "XCloseDisplay"));
    x.queryKeymap = reinterpret_cast<XLib::QueryKeymap>(dlsym(library, "XQueryKeymap"));
    x.keysymToKeycode = reinterpret_cast<XLib::KeysymToKeycode>(dlsym(library, "XKeysymToKeycode"));
    return x.openDisplay && x.closeDisplay && x.queryKeymap && x.keysymToKeycode;
}

}  // namespace

void WaitWhileBoxKeysHeld(const volatile std::sig_atomic_t& stop) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    XLib x;
    // A connection of our own: the server's key map holds the keys as they
    // are, whichever window has the focus.
    void* display = LoadXLib(library, x) ? x.openDisplay(nullptr) : nullptr;
    if (display) {
        unsigned char codes[std::size(kBoxKeySyms)] = {};
        for (size_t i = 0; i < std::size(kBoxKeySyms); ++i) codes[i] = x.keysymToKeycode(display, kBoxKeySyms[i]);
        const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            char keys[32] = {};
            x.queryKeymap(display, keys);
            bool held = false;
            for (unsigned char code : codes) held = held || (code != 0 && (keys[code / 8] >> (code % 8)) & 1);
            if (!held) break;
            std::this_thread::sleep_for(kPollInterval);
        }
        x.closeDisplay(display);
    }
    dlclose(library);
}

}  // namespace platform
