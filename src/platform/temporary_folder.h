#pragma once
// A folder of the program's own under the system's temporary folder, gone
// when the program ends: removed with all it holds when the object goes, and,
// while it lives, also when Ctrl+C, SIGTERM or SIGHUP ends the program. A
// signal handler may only make async-signal-safe calls and so cannot list
// the folder: it removes the files named here, then the folder (which stays
// when it holds anything else), then ends the program as the signal would
// have. One such folder at a time answers signals.

#include <string>
#include <vector>

namespace platform {

class TemporaryFolder {
public:
    // Makes "<prefix>XXXXXX" (six random characters) under the temporary
    // folder; path() is empty when none could be made. `files` are the names
    // of the files the folder will hold.
    TemporaryFolder(const std::string& prefix, const std::vector<std::string>& files);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool answersSignals_ = false;
};

}  // namespace platform
