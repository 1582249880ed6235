#pragma once
// A folder under the system's temporary folder for the files a fuzz target
// makes for its game, named for the process so that targets running side by
// side keep apart. It is removed with all it holds when the process ends:
// libFuzzer ends a run that found nothing with exit(), which destroys the
// static that holds it (a crash leaves it, beside the input that caused it).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

class RunFolder {
public:
    explicit RunFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz_support
