/*
 * Keeps the live state of the current map on top of the loaded map unit (GameMapUnit): the view
 * position in units of 1/256 of a cell, overrides for encounter rate, chip set and panorama that
 * fall back to the unit's own values while unset, two tile substitution tables, and the running
 * events. Setup loads the map named by the party's mapId, centres the view on the party and
 * rebuilds the events, while LoadFromStream restores a saved state and repairs its view. Cell
 * queries combine the unit's layers, the substitution tables, tile-like events and the chip set's
 * flags. Characters are numbered as events first, then the party, then the vehicles on the party's
 * map.
 */
#include "game/map/game_map.h"

#include <algorithm>
#include <cmath>

#include "data/database/chip_set.h"
#include "data/database/database.h"
#include "data/errors.h"
#include "data/map/map.h"
#include "data/map/map_tree.h"
#include "data/tile_ids.h"
#include "game/character/character.h"
#include "game/map/world_hooks.h"
#include "game/vehicle/ship.h"
#include "game/walker/party.h"

TLcfgMap* GameMap = nullptr;
// Every use in this file checks screen for null first, so the map also works with no screen
// attached.
TLcfgWorldHooks GameWorldHooks;

namespace {

// Autotile shapes whose wall edge lets characters pass under an "above"
// upper tile.
constexpr uint8_t kEdge[50] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0,
    0, 0, 1, 1, 0, 1, 1, 0, 0, 0,
};

// Needs both the wall-edge flag and a tile id of 0 or more, so the -1 of an off-map cell never
// passes; the id modulo 50 picks the table entry.
bool EdgePasses(int32_t lowerTile, uint8_t lowerFlags) {
    return (lowerFlags & kChipWallEdge) && lowerTile >= 0 && kEdge[lowerTile % 50];
}

}  // namespace

// Clear leaves each substitution entry holding its own index, so a fresh map shows every tile
// unchanged.
TLcfgMap::TLcfgMap() { TLcfgMap::Clear(); }

// Each case binds one stored field id to its member and its default; ids not listed are ignored.
// An encounter override of -1 means none, which EncounterRate reads as a fallback to the map tree.
void TLcfgMap::DescribeField(int id, TCatalogVarData& d, bool) {
    switch (id) {
    case 1: d.SetInteger(&viewX, 0); break;
    case 2: d.SetInteger(&viewY, 0); break;
    case 3: d.SetInteger(&encounterRateOverride, -1); break;
    case 5: d.SetInteger(&chipSetOverride, 0); break;
    case 11: d.SetList(&events); break;
    case 21: d.SetFixed(lowerSubstitution.data(), kSubstitutions); break;
    case 22: d.SetFixed(upperSubstitution.data(), kSubstitutions); break;
    case 32: d.SetString(&panoramaOverride, true); break;
    case 33: d.SetBoolean(&panoramaHLoop, 0); break;
    case 34: d.SetBoolean(&panoramaVLoop, 0); break;
    case 35: d.SetBoolean(&panoramaHScroll, 0); break;
    case 36: d.SetInteger(&panoramaHSpeed, 0); break;
    case 37: d.SetBoolean(&panoramaVScroll, 0); break;
    case 38: d.SetInteger(&panoramaVSpeed, 0); break;
    default: break;
    }
}

void TLcfgMap::Clear() {
    TCatalogBaseItem::Clear();
    // Entry i holds i, the identity; ReplaceTile later rewrites entries in place.
    for (int i = 0; i < kSubstitutions; ++i) lowerSubstitution[size_t(i)] = upperSubstitution[size_t(i)] = uint8_t(i);
}

void TLcfgMap::LoadFromStream(ByteReader& r) {
    TCatalogBaseItem::LoadFromStream(r);
    // A saved view that no scroll could have made is brought back the way a
    // scroll would. A map narrower than the screen has a negative view,
    // which a clamp of the stored value would turn into 0: that one stays.
    auto reachable = [](int32_t v, int64_t span, int32_t screen, bool loops) {
        // A looping axis accepts any view inside [0, span), and a map of no width accepts none, so
        // its stored value is handed to SetViewX.
        if (loops) return span > 0 && v >= 0 && v < span;
        return v == 0 || v == span - screen || (v > 0 && v < span - screen);
    };
    if (!reachable(viewX, int64_t(Width()) * 256, kScreenWidthUnits, LoopsHorizontally())) SetViewX(viewX);
    if (!reachable(viewY, int64_t(Height()) * 256, kScreenHeightUnits, LoopsVertically())) SetViewY(viewY);
    // The loaded chip set override has to be applied before any flags are read.
    LookUpChipSet();
    if (GameWorldHooks.screen) GameWorldHooks.screen->ConfigurePanorama(false);
}

void TLcfgMap::LookUpChipSet() {
    // Reset first, so without a unit the chip set stays null and every flag lookup gives 0.
    chipSet_ = nullptr;
    if (!GameMapUnit) return;
    const int32_t id = chipSetOverride != 0 ? chipSetOverride : GameMapUnit->chipSetId;
    if (DbChipSet) chipSet_ = DbChipSet->FindChipSet(id);
    // An override pushes its chip set, even a null one, to the graphic; without one, a chip set
    // the database lacks is taken from the graphic.
    if (chipSetOverride != 0) GameMapUnit->ChipSetGraphic().SetChipSet(chipSet_);
    else if (!chipSet_) chipSet_ = GameMapUnit->ChipSetGraphic().ChipSet();
}

void TLcfgMap::Setup(bool reset, bool fromSave) {
    if (reset) Clear();
    if (!fromSave && GameWorldHooks.screen) GameWorldHooks.screen->MapRebuilt();
    const int32_t id = GameParty ? GameParty->mapId : 0;
    // A missing party also gives id 0 and throws here, so GameParty is known to be non-null
    // further down.
    if (id == 0) throw Exception::FromId(65286);
    if (MapLoader) MapLoader(id);
    else if (GameMapUnit) GameMapUnit->LoadById(id);
    if (!GameMapUnit) throw Exception::FromId(65286);
    // A map of no cells would divide by zero and never wrap.
    TLcfMap::CheckSize(GameMapUnit->width, GameMapUnit->height);
    if (GameMapUnit->generateAtEntry) {
        // Twice, as the original does: the objects first, then the floor
        // around the party, the events and the vehicles.
        const TDungeonTiles tiles = GameMapUnit->GeneratorTiles();
        GameMapUnit->Upper().GenerateDungeon(1, GameMapUnit->generatorLayout, tiles, GameMapTree, GameMapUnit->events,
                                             -1, -1);
        GameMapUnit->Lower().GenerateDungeon(0, GameMapUnit->generatorLayout, tiles, GameMapTree, GameMapUnit->events,
                                             GameParty->y, GameParty->x);
    }
    GameMapUnit->CharSetGraphic().Transparent = 1;
    GameMapUnit->ChipSetGraphic().SetDrawMode(true);
    GameParty->RefreshGraphic();
    GameParty->panX = GameParty->panTargetX = TLcfgParty::kPanX;
    GameParty->panY = GameParty->panTargetY = TLcfgParty::kPanY;
    // Puts the party at the pan offset inside the view: a party at x = 10 asks for 2560 − kPanX,
    // and SetViewX then clamps this near the map edges.
    SetViewX(int64_t(GameParty->x) * 256 - TLcfgParty::kPanX);
    SetViewY(int64_t(GameParty->y) * 256 - TLcfgParty::kPanY);
    if (GameWorldHooks.screen) GameWorldHooks.screen->ConfigurePanorama(true);
    LookUpChipSet();
    // One running event per event of the unit, so event state from before the setup is dropped.
    events.Clear();
    for (int i = 0; i < GameMapUnit->events.Count(); ++i) events.GetOrCreate(GameMapUnit->events.Items(i)->Id());
}

// --- View ------------------------------------------------------------------------

void TLcfgMap::SetViewX(int64_t v) {
    const int64_t span = int64_t(Width()) * 256;
    if (LoopsHorizontally() && span > 0) {
        // With span 5120, a request of −256 gives ((−256 % 5120) + 5120) % 5120 = 4864.
        v = ((v % span) + span) % span;  // floor-mod: a large pan left stays inside
    } else {
        const int64_t requested = v;
        // Both tests read the request, so the lower bound wins when both apply: on a map narrower
        // than the screen, with span − screen = −1000, a request of 500 gives −1000 but a request
        // of −50 gives 0.
        if (requested > span - kScreenWidthUnits) v = span - kScreenWidthUnits;
        if (requested < 0) v = 0;
    }
    viewX = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void TLcfgMap::SetViewY(int64_t v) {
    const int64_t span = int64_t(Height()) * 256;
    if (LoopsVertically() && span > 0) {
        v = ((v % span) + span) % span;
    } else {
        const int64_t requested = v;
        if (requested > span - kScreenHeightUnits) v = span - kScreenHeightUnits;
        if (requested < 0) v = 0;
    }
    viewY = int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Returns whether the view changed; an axis with no delta is not set again, so its current value
// is kept even if it lies out of range.
bool TLcfgMap::Scroll(int32_t dx, int32_t dy) {
    const int32_t oldX = viewX, oldY = viewY;
    if (dx) SetViewX(int64_t(viewX) + dx);
    if (dy) SetViewY(int64_t(viewY) + dy);
    const bool moved = viewX != oldX || viewY != oldY;
    // The layers move by the full distance even when the view moved less.
    if (moved && GameWorldHooks.screen) GameWorldHooks.screen->ScrollLayers(dx, dy);
    return moved;
}

// Negative y is up and negative x is left.
bool TLcfgMap::ScrollUp(int32_t d) { return Scroll(0, -d); }
bool TLcfgMap::ScrollDown(int32_t d) { return Scroll(0, d); }
bool TLcfgMap::ScrollLeft(int32_t d) { return Scroll(-d, 0); }
bool TLcfgMap::ScrollRight(int32_t d) { return Scroll(d, 0); }

// --- Overrides ---------------------------------------------------------------------

int32_t TLcfgMap::EncounterRate() const {
    // An override of 0 is returned as 0 rather than falling back.
    if (encounterRateOverride != -1) return encounterRateOverride;
    if (!GameMapTree || !GameParty) return 0;
    const TLcfMapTreeItem* entry = GameMapTree->Find(GameParty->mapId);
    return entry ? entry->encounterSteps : 0;
}

void TLcfgMap::SetPanorama(const std::string& name) {
    // Compared against the name in effect before the change; an empty name clears the override,
    // and the getters below then go back to the unit's values.
    const bool changed = name != PanoramaName();
    panoramaOverride = name;
    if (GameWorldHooks.screen) GameWorldHooks.screen->ChangePanorama(changed);
}

void TLcfgMap::SetChipSet(int32_t id) {
    chipSetOverride = id;
    LookUpChipSet();
    // An id of 0 clears the override, and the unit's chip set, when found, is pushed to the
    // graphic here.
    if (GameMapUnit && chipSet_) GameMapUnit->ChipSetGraphic().SetChipSet(chipSet_);
}

bool TLcfgMap::PanoramaEnabled() const {
    return !panoramaOverride.empty() || (GameMapUnit && GameMapUnit->usePanorama);
}
std::string TLcfgMap::PanoramaName() const {
    if (!panoramaOverride.empty()) return panoramaOverride;
    return GameMapUnit ? GameMapUnit->panoramaName : std::string();
}
bool TLcfgMap::PanoramaHLoop() const {
    // The stored loop, scroll and speed values count only while an override name is set; with no
    // unit the fallback is false or 0.
    return !panoramaOverride.empty() ? panoramaHLoop : GameMapUnit && GameMapUnit->panoramaLoopHorizontal;
}
bool TLcfgMap::PanoramaVLoop() const {
    return !panoramaOverride.empty() ? panoramaVLoop : GameMapUnit && GameMapUnit->panoramaLoopVertical;
}
bool TLcfgMap::PanoramaHScroll() const {
    return !panoramaOverride.empty() ? panoramaHScroll : GameMapUnit && GameMapUnit->panoramaAutoScrollHorizontal;
}
int32_t TLcfgMap::PanoramaHSpeed() const {
    return !panoramaOverride.empty() ? panoramaHSpeed : GameMapUnit ? GameMapUnit->panoramaSpeedHorizontal : 0;
}
bool TLcfgMap::PanoramaVScroll() const {
    return !panoramaOverride.empty() ? panoramaVScroll : GameMapUnit && GameMapUnit->panoramaAutoScrollVertical;
}
int32_t TLcfgMap::PanoramaVSpeed() const {
    return !panoramaOverride.empty() ? panoramaVSpeed : GameMapUnit ? GameMapUnit->panoramaSpeedVertical : 0;
}

// Both graphic accessors dereference GameMapUnit without a check, so a unit has to be loaded
// first.
TLcfChipSetGraphic& TLcfgMap::ChipSetGraphic() { return GameMapUnit->ChipSetGraphic(); }
TLcfCharSetGraphic& TLcfgMap::CharSetGraphic() { return GameMapUnit->CharSetGraphic(); }

// --- Cells -------------------------------------------------------------------------------

int32_t TLcfgMap::Width() const { return GameMapUnit ? GameMapUnit->width : 0; }
int32_t TLcfgMap::Height() const { return GameMapUnit ? GameMapUnit->height : 0; }
bool TLcfgMap::LoopsHorizontally() const { return GameMapUnit && GameMapUnit->LoopsHorizontally(); }
bool TLcfgMap::LoopsVertically() const { return GameMapUnit && GameMapUnit->LoopsVertically(); }

int32_t TLcfgMap::LowerTile(int32_t x, int32_t y) const {
    if (!GameMapUnit) return -1;
    const int32_t id = GameMapUnit->Lower().GetTile(x, y);
    // Only the plain lower tiles have table entries.
    if (id >= kTileLowerFirst && id < kTileLowerFirst + kSubstitutions)
        return kTileLowerFirst + lowerSubstitution[size_t(id - kTileLowerFirst)];
    return id;
}

int32_t TLcfgMap::UpperTile(int32_t x, int32_t y) const {
    if (!GameMapUnit) return -1;
    const int32_t id = GameMapUnit->Upper().GetTile(x, y);
    if (id >= kTileUpperFirst && id < kTileUpperFirst + kSubstitutions)
        return kTileUpperFirst + upperSubstitution[size_t(id - kTileUpperFirst)];
    return id;
}

bool TLcfgMap::IsInside(int32_t x, int32_t y) const {
    // An axis that loops counts every coordinate as inside.
    return (LoopsHorizontally() || (x >= 0 && x < Width())) && (LoopsVertically() || (y >= 0 && y < Height()));
}

int32_t TLcfgMap::WrapX(int32_t x) const {
    const int32_t w = Width();
    if (!LoopsHorizontally() || w <= 0) return x;
    // Widened to 64 bits before adding w; with w = 20, x = −1 wraps to 19.
    return int32_t(((int64_t(x) % w) + w) % w);
}

int32_t TLcfgMap::WrapY(int32_t y) const {
    const int32_t h = Height();
    if (!LoopsVertically() || h <= 0) return y;
    return int32_t(((int64_t(y) % h) + h) % h);
}

int32_t TLcfgMap::EventAt(int32_t x, int32_t y) const {
    int32_t found = 0;
    for (int i = 0; i < events.Count(); ++i) {
        const TLcfgEventItem* e = events.Items(i);
        // Coordinates are compared as given, not wrapped; when several events share a cell the
        // last one in the list wins, and 0 means none.
        if (e->x == x && e->y == y) found = e->Id();
    }
    return found;
}

int32_t TLcfgMap::TileEventAt(int32_t x, int32_t y, int32_t excludedId) const {
    const TLcfgEventItem* found = nullptr;
    for (int i = 0; i < events.Count(); ++i) {
        const TLcfgEventItem* e = events.Items(i);
        // Only an event drawn as a tile counts: not through, on layer 0, with no sheet name, and
        // not the asking event. The last such event wins and gives kTileUpperFirst + its
        // sheetIndex.
        if (!e->through && e->x == x && e->y == y && e->layer == 0 && e->sheetName.empty() && e->Id() != excludedId)
            found = e;
    }
    return found ? kTileUpperFirst + found->sheetIndex : 0;
}

// With no chip set every flag is 0, so IsPassable refuses every cell.
uint8_t TLcfgMap::LowerFlags(int32_t tile) const { return chipSet_ ? chipSet_->LowerFlagsOfTile(tile) : 0; }
uint8_t TLcfgMap::UpperFlags(int32_t tile) const { return chipSet_ ? chipSet_->UpperFlagsOfTile(tile) : 0; }

bool TLcfgMap::IsPassable(int32_t x, int32_t y, int32_t excludedId, int32_t side) const {
    if (side < 0 || side > 4) return false;
    // A cell outside a map that does not loop reads as tile -1, whose flags
    // are chip 0's: a character put off the map can step back on. Stepping
    // off is refused by the move itself, which wants its target inside.
    const int32_t lower = LowerTile(x, y);
    int32_t upper = UpperTile(x, y);
    const int32_t tileEvent = TileEventAt(x, y, excludedId);
    // A tile event takes the place of the upper tile unless its own flags mark it as above.
    if (tileEvent > 0 && !(UpperFlags(tileEvent) & kChipAbove)) upper = tileEvent;
    const uint8_t lf = LowerFlags(lower), uf = UpperFlags(upper);
    // Side 2 tests bit 0x04; side 4 tests the low four bits together, so a single open side is
    // enough.
    const uint8_t bits = side == 4 ? uint8_t(0x0F) : uint8_t(1u << side);
    if (!(uf & bits)) return false;
    // An upper tile that is not above decides on its own; an above tile leaves the decision to the
    // lower tile or to its wall edge.
    if (!(uf & kChipAbove)) return true;
    if (lf & bits) return true;
    return EdgePasses(lower, lf);
}

int32_t TLcfgMap::CharacterCount() const {
    // The events plus the party, plus each vehicle on the party's map; this has to match the order
    // CharacterByIndex walks.
    int32_t n = events.Count() + 1;
    for (int kind = 1; kind <= 3; ++kind) {
        const TLcfgShip* v = GameVehicle(kind);
        if (v && v->OnPartyMap()) ++n;
    }
    return n;
}

TLcfgCharacter* TLcfgMap::CharacterByIndex(int i) const {
    if (i < 0) return nullptr;
    if (i < events.Count()) return events.Items(i);
    i -= events.Count();
    if (i == 0) return GameParty;
    --i;
    for (int kind = 1; kind <= 3; ++kind) {
        TLcfgShip* v = GameVehicle(kind);
        if (!v || !v->OnPartyMap()) continue;
        // With 5 events, no boat and a ship present, index 5 is the party, 6 the ship and 7 null.
        if (i == 0) return v;
        --i;
    }
    return nullptr;
}

void TLcfgMap::ReplaceTile(int layer, int32_t oldChip, int32_t newChip) {
    auto& table = layer == 0 ? lowerSubstitution : upperSubstitution;
    // Every entry currently equal to oldChip changes, including entries that reached it through an
    // earlier replacement; newChip is cut to 8 bits.
    for (uint8_t& entry : table)
        if (entry == oldChip) entry = uint8_t(newChip);
}

void TLcfgMap::UpdateCharacters() {
    // Every updated flag is cleared before any Update runs; CharacterCount is read again on each
    // pass, so a vehicle joining or leaving the party's map changes the range.
    for (int i = 0; i < CharacterCount(); ++i)
        if (TLcfgCharacter* c = CharacterByIndex(i)) c->updated = 0;
    for (int i = 0; i < CharacterCount(); ++i)
        if (TLcfgCharacter* c = CharacterByIndex(i)) c->Update();
}
