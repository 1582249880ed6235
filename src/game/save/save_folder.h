#pragma once
// Where the save files go. The game folder when it can be written;
// otherwise a folder named like the game's under the documents folder, made
// (with its parents) only when a game is saved, so that listing and loading
// slots leave the disk as it was.

#include <string>

// The save folder, ending in '/'.
std::string SaveFolder();

// "Save%.2d.lsd" in the save folder.
std::string SlotFileName(int slot);

// Makes the save folder when it is missing. False when it cannot be made,
// with *error naming it and giving the system's reason.
bool MakeSaveFolder(std::string* error);

// One line for a save that failed in the documents folder: why saves go
// there and how the player can save after all. Empty while saves go to the
// game folder.
std::string WhySavesGoThere();
