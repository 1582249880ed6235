#pragma once
// Seeds of the battle_scene target for what the demo's battles never do:
// skills that inflict and cure conditions, lower and raise parameters,
// absorb HP and SP, shift attributes, heal through an attribute, reflect,
// switch, revive; monsters of every basic action and a transformation; and
// troop pages that end the battle, the game or the party's stay.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

class TLcfDataBase;

// Into `dir` (CORPUS_DIR/battle_scene): seeds of troop 7 (which the demo
// lacks) over `edits` (`count` of them), the demo's records as edits.
// `sweepKeys` are the keys by which a lone first hero with the first strike
// casts a skill of its list on every enemy (none when empty).
void WriteBattleEffectSeeds(const std::filesystem::path& dir, TLcfDataBase& demo, const std::vector<uint8_t>& edits,
                            size_t count, const std::vector<uint8_t>& sweepKeys);
