/*
 * Reads and writes whole files as bytes and turns a platform failure into an exception; reads
 * refuse files over 256 MiB.
 */
#include "media/image/file_bytes.h"

#include "data/errors.h"
#include "data/stderr_note.h"
#include "data/string_table.h"
#include "platform/file_io.h"

namespace {
// No image we take comes near this; larger files are refused unread.
constexpr uint64_t kMaxImageFileBytes = uint64_t(256) << 20;
}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!platform::ReadWholeFile(path, bytes, &reason, kMaxImageFileBytes)) throw FileOpenError(path, reason);
    return bytes;
}

void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    // The platform's error text goes only to stderr; the exception names the path.
    if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size(), &error)) {
        NoteOnStderr(error);
        throw Exception(FormatStr(kStrWriteError, path));
    }
}
