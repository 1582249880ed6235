#pragma once
// Seeds of the scene targets (battle_scene, menu_scenes): the demo game's
// heroes, classes, skills, items, conditions, attributes, monsters, troops
// and their battle event pages as edits (fuzz/scene_input.h), under every
// battle layout and start condition, and for every menu scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

class TCatalogBaseItem;
class TLcfDataBase;

// CORPUS_DIR/battle_scene and CORPUS_DIR/menu_scenes from the database of
// the game in `demoFolder` (as tools/mkdemo writes it).
void WriteSceneSeeds(const std::filesystem::path& dir, const std::filesystem::path& demoFolder);

// The index (in section order) of the table of `section`.
uint8_t TableIndex(TLcfDataBase& db, int32_t section);

// The id of the field of `record` that holds `member`.
uint8_t FieldOf(TCatalogBaseItem& record, const void* member);

// One seed: the header with set-up bytes `setup` and `frames`, `count`
// edits, then the keys.
void Write(const std::filesystem::path& path, std::array<uint8_t, 4> setup, uint16_t frames,
           const std::vector<uint8_t>& edits, size_t count, const std::vector<uint8_t>& keys);
