/*
 * Finds a game's asset files by name, folder and a list of extensions: first under the game folder
 * ExeDir, then under the KVT folder, trying the extensions in list order. FindAssetFile answers
 * nullopt when nothing matches. FindAudioFile adds a note on stderr for each missing file while
 * NoteMissingAudio has switched notes on. RequireAssetFile throws an open error that carries the
 * same note of where it looked.
 */
#include "data/asset_lookup.h"

#include <set>

#include "data/errors.h"
#include "data/folders.h"
#include "data/stderr_note.h"
#include "data/string_table.h"
#include "platform/file_names.h"

// List order is search order: a bmp is found before a png of the same name.
const ExtensionList kImageExtensions = {"bmp", "png", "xyz"};
const ExtensionList kMusicExtensions = {"mid", "wav", "mp3"};
const ExtensionList kSoundExtensions = {"wav"};
const ExtensionList kMovieExtensions = {"avi", "mpg"};

namespace {

// Answers the first extension that resolves under `base`, e.g. name "Hero" in "CharSet" tries
// "CharSet\Hero.bmp", then ".png", then ".xyz".
std::optional<std::string> FindIn(const std::string& base, const std::string& name, const std::string& folder,
                                  const ExtensionList& extensions) {
    for (const std::string& ext : extensions) {
        auto found = platform::ResolveGameName(base, folder + "\\" + name + "." + ext, platform::FileKind::File);
        if (found) return found;
    }
    return std::nullopt;
}

// Where a missing asset was looked for: each folder searched, with the
// extensions tried (names match without regard to case).
std::string MissingAssetNote(const std::string& name, const std::string& folder, const ExtensionList& extensions) {
    std::string tried;
    for (const std::string& ext : extensions) tried += (tried.empty() ? "" : ", ") + ("." + ext);
    std::string note = "no file for \"" + folder + "\\" + name + "\" (" + tried + ", any case) in the game folder " +
                       ExeDir + folder + "/";
    const std::string kvt = GetRuntimePackagePath();
    if (kvt.empty())
        note += "; there is no KVT folder";
    else
        note += " nor in the KVT folder " + kvt + folder + "/";
    return note;
}

}  // namespace

std::optional<std::string> FindAssetFile(const std::string& name, const std::string& folder,
                                         const ExtensionList& extensions) {
    // An empty name counts as found, with an empty path, so RequireAssetFile does not throw for
    // it.
    if (name.empty()) return std::string();
    if (!ExeDir.empty())
        if (auto found = FindIn(ExeDir, name, folder, extensions)) return found;
    // Read afresh: the setting may have been filled since the last call.
    // With no KVT folder there is nothing more to search (names relative to
    // the current folder would open unrelated files).
    std::string kvt = GetRuntimePackagePath();
    if (!kvt.empty())
        if (auto found = FindIn(kvt, name, folder, extensions)) return found;
    return std::nullopt;
}

namespace {
bool g_noteMissingAudio = false;
// The "folder\name" keys already noted; NoteMissingAudio clears them, so switching notes on again
// notes each missing file afresh.
std::set<std::string> g_missingAudioNoted;
}  // namespace

void NoteMissingAudio(bool on) {
    g_noteMissingAudio = on;
    g_missingAudioNoted.clear();
}

std::optional<std::string> FindAudioFile(const std::string& name, const std::string& folder,
                                         const ExtensionList& extensions) {
    auto found = FindAssetFile(name, folder, extensions);
    // insert(...).second is true only the first time a key is seen, so a missing file is noted
    // once, not at every lookup.
    if (!found && g_noteMissingAudio && g_missingAudioNoted.insert(folder + "\\" + name).second)
        NoteOnStderr(MissingAssetNote(name, folder, extensions));
    return found;
}

std::string RequireAssetFile(const std::string& name, const std::string& folder, const ExtensionList& extensions) {
    auto found = FindAssetFile(name, folder, extensions);
    if (!found) {
        EFOpenError error(FormatStr(kStrFileOpenError, folder + "\\" + name));
        NoteFileOnError(error, MissingAssetNote(name, folder, extensions));
        throw error;
    }
    return *found;
}
