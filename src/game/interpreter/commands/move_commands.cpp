// Commands that act on how characters look and move: hiding the party, a
// sprite flash, forced move routes and waiting for or stopping them.

#include <algorithm>

#include "data/database/move_route.h"
#include "game/interpreter/base_scripter.h"
#include "game/interpreter/command_handlers.h"
#include "game/map/game_map.h"
#include "game/vehicle/ship.h"
#include "game/walker/party.h"

namespace commands {

std::vector<TLcfMoveRouteItem> MoveCommandsFromParams(const std::vector<int32_t>& params, size_t first) {
    // The parameters are the route's packed block, one byte each, so a
    // value of 128 or more spans several of them. A command cut short by
    // the end of the line is dropped.
    std::vector<uint8_t> bytes;
    for (size_t i = first; i < params.size(); ++i) bytes.push_back(uint8_t(params[i]));
    return ParseMoveCommands(bytes, true);
}

VARNOW_COMMAND(SetPartyTransparent) {
    (void)scripter;
    (void)frame;
    if (GameParty) GameParty->SetHidden(line.GetParam(0) == 0);
}

VARNOW_COMMAND(FlashCharacter) {
    TLcfgCharacter* character = scripter.ResolveCharacter(frame, line.GetParam(0));
    const int32_t frames = int32_t(std::clamp<int64_t>(int64_t(line.GetParam(5)) * 6, 0, INT32_MAX));
    if (character)
        character->StartFlash(line.GetParam(1), line.GetParam(2), line.GetParam(3), line.GetParam(4), frames);
    if (line.GetParam(6) != 0) scripter.waitCounter = std::max(1, frames);
}

VARNOW_COMMAND(SetMoveRoute) {
    TLcfgCharacter* character = scripter.ResolveCharacter(frame, line.GetParam(0));
    if (!character) return;
    // A ridden vehicle is parked on the party every frame, which cancels a
    // route of its own; so the party drives it: a route for the party, or
    // for the vehicle it rides, runs on the party, whose steps follow the
    // vehicle's passability and take the vehicle along.
    if (GameParty && GameParty->Vehicle() && character == GameParty->Vehicle()) character = GameParty;
    // StartForcedRoute keeps the frequency within 1..8, the range of the
    // pause table.
    character->StartForcedRoute(MoveCommandsFromParams(line.Params(), 4), line.GetParam(1), line.GetParam(2) != 0,
                                line.GetParam(3) != 0);
}

VARNOW_COMMAND(WaitForAllMovement) {
    (void)frame;
    (void)line;
    scripter.waitingForMovement = 1;
}

VARNOW_COMMAND(StopAllMovement) {
    (void)scripter;
    (void)frame;
    (void)line;
    if (!GameMap) return;
    for (int i = 0; i < GameMap->CharacterCount(); ++i)
        if (TLcfgCharacter* c = GameMap->CharacterByIndex(i)) c->CancelForcedRoute();
}

}  // namespace commands
