#include "platform/temporary_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <system_error>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler removes: full paths built before it is installed, so
// that it only reads them.
struct SignalCleanup {
    std::vector<std::string> files;
    std::string folder;
    struct sigaction saved[std::size(kEndSignals)] {};
};
SignalCleanup* g_cleanup = nullptr;

void RemoveAndEnd(int signal) {
    if (const SignalCleanup* c = g_cleanup) {
        for (const std::string& f : c->files) unlink(f.c_str());
        rmdir(c->folder.c_str());
    }
    // The handler was reset to the default action on entry, and the signal
    // is blocked until the handler returns: then it ends the program.
    raise(signal);
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix, const std::vector<std::string>& files) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) return;
    path_ = pattern;
    if (g_cleanup) return;
    auto* cleanup = new SignalCleanup;
    for (const std::string& f : files) cleanup->files.push_back((std::filesystem::path(path_) / f).string());
    cleanup->folder = path_;
    g_cleanup = cleanup;
    struct sigaction action {};
    action.sa_handler = &RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        // A signal the program was started to ignore (nohup, a shell's
        // background job) stays ignored.
        sigaction(kEndSignals[i], nullptr, &cleanup->saved[i]);
        if (cleanup->saved[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &action, nullptr);
    }
    answersSignals_ = true;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    if (!answersSignals_) return;
    // The folder goes first: a signal until the handlers are restored finds
    // nothing to remove and ends the program all the same.
    for (size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &g_cleanup->saved[i], nullptr);
    SignalCleanup* cleanup = g_cleanup;
    g_cleanup = nullptr;
    delete cleanup;
}

}  // namespace platform
