/*
 * Loads and saves one map file. A file is read whole, up to a 64 MB cap, and must start with the
 * map magic string; the bytes after it are read as the record's fields. A file that cannot be read
 * raises EFOpenError with the system's reason noted. Any error while parsing is noted with the
 * map's path by NamingFileOnError and passed on.
 */
#include "data/map/base_map_unit.h"

#include <cstdio>
#include <vector>

#include "data/folders.h"
#include "data/record/var_int.h"
#include "data/bad_file_header.h"
#include "data/stderr_note.h"
#include "data/string_table.h"
#include "platform/file_io.h"

namespace {

// No map comes near this (the largest map's layers take 16 MB).
constexpr uint64_t kMaxMapFileBytes = uint64_t(64) << 20;

}  // namespace

std::string MapFileName(int32_t id) {
    char name[32];
    // Example: id 7 gives "Map0007.lmu"; an id of five digits prints all five.
    std::snprintf(name, sizeof name, "Map%.4d.lmu", int(id));
    return name;
}

void TLcfBaseMapUnit::LoadById(int32_t id) {
    std::string name = MapFileName(id);
    auto found = FindGameFile(name);
    // With no match in any case, the exact name under ExeDir is tried, so the open error names a
    // path in the game folder.
    LoadFromFile(found ? *found : ExeDir + name);
    // The id is set after the load, which begins with Clear.
    SetId(id);
}

void TLcfBaseMapUnit::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!platform::ReadWholeFile(path, bytes, &reason, kMaxMapFileBytes)) {
        Clear();
        throw FileOpenError(path, reason);
    }
    NamingFileOnError(path, [&] { LoadFromBytes(bytes); });
}

void TLcfBaseMapUnit::LoadFromBytes(std::span<const uint8_t> bytes) {
    Clear();
    ByteReader r(bytes);
    std::string magic;
    try {
        magic = ReadVarString(r);
    } catch (const EReadError&) {
        magic.clear();
    }
    if (magic != kMapFileMagic) throw EBadFileHeader("a map file", kMapFileMagic);
    ReadFields(r);
}

void TLcfBaseMapUnit::SaveToFile(const std::string& path) {
    ByteWriter w;
    WriteVarString(w, kMapFileMagic);
    WriteFields(w);
    std::string error;
    // On failure the system's text goes to stderr, and the thrown message names only the path.
    if (!platform::WriteFileAtomic(path, w.Bytes().data(), w.Size(), &error)) {
        NoteOnStderr(error);
        throw Exception(FormatStr(kStrWriteError, path));
    }
}

// Only the id is recorded: no temporary copy is ever made, so there is nothing to delete.
void TLcfBaseMapUnit::DeleteTempCopy(int32_t id) { SetId(id); }
