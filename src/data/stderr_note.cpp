#include "data/stderr_note.h"

#include <cstdio>
#include <filesystem>

#include "data/bad_file_header.h"
#include "data/string_table.h"
#include "platform/code_page.h"

namespace {

// The game folder may have been given relative to where the program
// started; notes name a file wherever it is read.
std::string AbsolutePath(const std::string& pathAsOpened) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(pathAsOpened, ec);
    return ec ? pathAsOpened : absolute.lexically_normal().string();
}

}  // namespace

void NoteOnStderr(const std::string& text) {
    // A note of several lines (the save's reason and where saves go, the
    // words a battle test takes) keeps the prefix on each.
    const std::string utf8 = platform::MessageToUtf8(text);
    for (size_t start = 0;;) {
        const size_t end = utf8.find('\n', start);
        std::fprintf(stderr, "varnow: %s\n", utf8.substr(start, end - start).c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::fflush(stderr);
}

void NoteOnError(std::exception& error, const std::string& text) {
    NoteOnStderr(text);
    // Rethrown as it stands, so the detail travels with it to the box.
    if (auto* ours = dynamic_cast<Exception*>(&error)) ours->AddDetail(platform::MessageToUtf8(text));
}

void NoteFileOnError(std::exception& error, const std::string& text) {
    NoteOnError(error, text);
    if (auto* ours = dynamic_cast<Exception*>(&error)) ours->SetFileNamed();
}

bool NamesItsFile(const std::exception& error) {
    auto* ours = dynamic_cast<const Exception*>(&error);
    return ours && ours->FileNamed();
}

EFOpenError FileOpenError(const std::string& path, const std::string& reason) {
    EFOpenError error(FormatStr(kStrFileOpenError, path));
    NoteFileOnError(error, reason.empty() ? AbsolutePath(path) + ": the file cannot be read" : reason);
    return error;
}

void NoteFileError(const std::string& pathAsOpened, std::exception& error, const std::string& reason) {
    const std::string path = AbsolutePath(pathAsOpened);
    if (auto* header = dynamic_cast<const EBadFileHeader*>(&error))
        NoteFileOnError(error, path + " is not " + header->Kind() + ": it does not start with the header \"" +
                                   header->Magic() + "\"");
    else
        NoteFileOnError(error, path + ": " + (reason.empty() ? std::string(error.what()) : reason));
}
