/*
 * Chooses where save files live: the game's own folder when it is writable, otherwise a game-named
 * folder under the documents folder, which only MakeSaveFolder creates. Slot paths and the
 * player's explanation both come from that one choice.
 */
#include "game/save/save_folder.h"

#include <cstdio>

#include "data/folders.h"
#include "platform/file_io.h"

std::string SaveFolder() {
    if (!ExeReadOnly) return ExeDir;
    return WithTrailingBackslash(GetMyDocumentsFolder() + GameFolderName);
}

std::string SlotFileName(int slot) {
    char name[32];
    // Slot 3 becomes "Save03.lsd".
    std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
    return SaveFolder() + name;
}

bool MakeSaveFolder(std::string* error) {
    const std::string folder = SaveFolder();
    std::string reason;
    if (folder.empty() || platform::CreateFolders(folder, &reason)) return true;
    if (error) *error = "Cannot make the save folder \"" + folder + "\": " + reason;
    return false;
}

std::string WhySavesGoThere() {
    if (!ExeReadOnly) return {};
    return "Saves go there because the game folder \"" + ExeDir +
           "\" is read-only: to save, make the game folder writable, or make \"" + SaveFolder() +
           "\" a folder you can write to.";
}
