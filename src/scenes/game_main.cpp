/*
 * Keeps one global object per scene, builds and wires them in CreateScenes, and tears them down in
 * DestroyScenes. GameReset stops audio, blanks the board, clears messages and every scene's state,
 * then picks the first scene: the title, or a battle test built from the command line.
 * RunSceneFrame is one frame of the main loop. It updates input and the current scene, draws
 * unless the display is lagging, and waits for the next frame. SorvoDrawMain loops on it, and in
 * battle test mode it stops once the scene leaves battle.
 */
#include "scenes/game_main.h"

#include <cstdlib>

#include "data/database/battle.h"
#include "data/database/database.h"
#include "data/database/ground.h"
#include "data/database/item.h"
#include "data/database/mon_group.h"
#include "data/database/system.h"
#include "data/stderr_note.h"
#include "data/string_table.h"
#include "game/actors/player.h"
#include "game/actors/player_item.h"
#include "game/interpreter/interpreter_hooks.h"
#include "game/map/world_hooks.h"
#include "game/party/party_info.h"
#include "game/save/save_data.h"
#include "game/system/game_system.h"
#include "game/walker/party.h"
#include "media/audio/audio_cantrel.h"
#include "media/input/multi_input.h"
#include "media/screen/sorvo_draw.h"
#include "platform/platform.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/debug/debug_scene.h"
#include "scenes/field/field_scene.h"
#include "scenes/game_over/game_over_scene.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/name/name_command.h"
#include "scenes/name/name_scene.h"
#include "scenes/save/save_file_scene.h"
#include "scenes/shop/shop_command.h"
#include "scenes/shop/shop_scene.h"
#include "scenes/startup.h"
#include "scenes/system_sounds.h"
#include "scenes/title/title_scene.h"
#include "scenes/windows/message_window.h"

// Each scene pointer is null until CreateScenes and again after DestroyScenes; SceneOf and
// GameReset read them without a null check.
TLcfFieldScene* FieldScene = nullptr;
TLcfScene* MenuScene = nullptr;
TLcfBattleScene* BattleScene = nullptr;
TLcfShopScene* ShopScene = nullptr;
TLcfNameScene* NameScene = nullptr;
TLcfSaveFileScene* SaveFileScene = nullptr;
TLcfTitleScene* TitleScene = nullptr;
TLcfGameOverScene* GameOverScene = nullptr;
TLcfDebugScene* DebugScene = nullptr;
// The program's words; SetupBattleTest hands them to ReadBattleTestSetup, which reads words 4 to
// 7.
std::vector<std::string> GameCommandLine;
int GameResetCount = 0;
TBattleTestSetup BattleTestSetup;

namespace {

// The string-table entry whose text heads every battle-test error; the notes added in
// ReadBattleTestSetup carry the detail.
constexpr int kStrNoMonsterGroup = 65287;

// A random encounter starts its battle through the field.
TLcfFieldBattleHooks FieldBattleHooks;

// Past the end it gives an empty word, which ParseDecimal rejects, so a missing word fails like a
// bad one.
std::string Word(const std::vector<std::string>& args, size_t n) { return n < args.size() ? args[n] : std::string(); }

// A whole decimal integer, or nothing.
bool ParseDecimal(const std::string& s, int32_t& out) {
    // strtoll on an empty string leaves end at the terminator, so without this check "" would
    // parse as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // A trailing character stops end short: "12x" fails. An overflowing strtoll result falls
    // outside int32 and fails too: "3000000000" is rejected.
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

}  // namespace

// The two menu setters reach SaveFileScene through the global pointer when they are called, so
// they need the scenes created here first.
void CreateScenes() {
    FieldScene = new TLcfFieldScene();
    MenuScene = new TLcfMenuScene();
    BattleScene = new TLcfBattleScene();
    ShopScene = new TLcfShopScene();
    NameScene = new TLcfNameScene();
    SaveFileScene = new TLcfSaveFileScene();
    TitleScene = new TLcfTitleScene();
    GameOverScene = new TLcfGameOverScene();
    DebugScene = new TLcfDebugScene();
    RegisterSaveCommand();
    // The menu's save opens the save scene in save mode, returning to it.
    TLcfMenuScene::SetSaveMode = [](bool on) { SaveFileScene->saveMode = on; };
    TLcfMenuScene::SetSaveFromMenu = [](bool on) { SaveFileScene->fromMenu = on; };
    GameInterpreterHooks.field = FieldScene;
    GameInterpreterHooks.battle = BattleScene;
    RegisterBattleCommands();
    RegisterShopCommand();
    RegisterNameCommand();
    GameWorldHooks.battle = &FieldBattleHooks;
}

// Hooks are cleared only while they still point at these objects, and the setters go before
// SaveFileScene is deleted, so no hook is left holding a freed scene.
void DestroyScenes() {
    TLcfMenuScene::SetSaveMode = nullptr;
    TLcfMenuScene::SetSaveFromMenu = nullptr;
    if (GameInterpreterHooks.field == FieldScene) GameInterpreterHooks.field = nullptr;
    if (GameInterpreterHooks.battle == BattleScene) GameInterpreterHooks.battle = nullptr;
    if (GameWorldHooks.battle == &FieldBattleHooks) GameWorldHooks.battle = nullptr;
    delete FieldScene;
    delete MenuScene;
    delete BattleScene;
    delete ShopScene;
    delete NameScene;
    delete SaveFileScene;
    delete TitleScene;
    delete GameOverScene;
    delete DebugScene;
    FieldScene = nullptr;
    MenuScene = nullptr;
    ShopScene = nullptr;
    NameScene = nullptr;
    SaveFileScene = nullptr;
    DebugScene = nullptr;
    BattleScene = nullptr;
    TitleScene = nullptr;
    GameOverScene = nullptr;
}

// Maps GameSystem->scene to its object: 0 field, 2 battle, 6 title and so on. Any other number
// gives null, and RunSceneFrame then only waits.
TLcfScene* SceneOf(int number) {
    switch (number) {
        case 0: return FieldScene;
        case 1: return MenuScene;
        case 2: return BattleScene;
        case 3: return ShopScene;
        case 4: return NameScene;
        case 5: return SaveFileScene;
        case 6: return TitleScene;
        case 7: return GameOverScene;
        case 8: return DebugScene;
        default: return nullptr;
    }
}

// Takes TROOP, FORMATION, CONDITION and TERRAIN from words 4 to 7. Word 0 is the program, so
// "varnow BattleTest \"\" Window 1 0 0 0" gives troop 1 and formation, condition and terrain 0.
// The first bad word throws, so later words go unchecked.
TBattleTestSetup ReadBattleTestSetup(const std::vector<std::string>& args) {
    TBattleTestSetup s;
    // The box keeps the program's one message for all of these, so its
    // detail (and stderr) leads with the word that is wrong and its place,
    // then gives the words a battle test takes. The commands have lines of
    // their own, short enough for the box never to break them.
    auto fail = [](const std::string& what) {
        // fail always throws, so no caller returns after a failed check.
        Exception error(LoadStr(kStrNoMonsterGroup));
        NoteOnError(error, "the battle test's " + what);
        NoteOnError(error,
                    "usage: varnow BattleTest WORD2 WORD3 TROOP FORMATION CONDITION TERRAIN\n"
                    "the last four are whole numbers, TROOP a monster group of the database and TERRAIN a terrain "
                    "or 0;\n"
                    "for example: varnow BattleTest \"\" Window 1 0 0 0");
        throw error;
    };
    static const char* const kWords[] = {"fourth word, TROOP,", "fifth word, FORMATION,", "sixth word, CONDITION,",
                                         "seventh word, TERRAIN,"};
    int32_t* values[] = {&s.troopId, &s.formation, &s.condition, &s.terrainId};
    // i + 4 < args.size() tells a present but non-numeric word from a missing one. With six words,
    // the CONDITION at index 6 is reported missing.
    for (size_t i = 0; i < 4; ++i) {
        const std::string word = Word(args, 4 + i);
        if (!ParseDecimal(word, *values[i]))
            fail(std::string(kWords[i]) + " is " +
                 (i + 4 < args.size() ? "\"" + word + "\", not a whole number" : "missing"));
    }
    const TLcfGroundItem* terrain = nullptr;
    // A terrain of 0 or less means none and is not looked up. Without DbGround any terrain from 1
    // up fails and reports a count of 0.
    if (s.terrainId >= 1) {
        terrain = DbGround ? DbGround->Find(s.terrainId) : nullptr;
        if (!terrain)
            fail(std::string(kWords[3]) + " is " + std::to_string(s.terrainId) + ", but the database has no terrain " +
                 std::to_string(s.terrainId) + " (it has " + std::to_string(DbGround ? DbGround->Count() : 0) + ")");
    }
    // The battle's start would raise the same message, without the note.
    if (DbMonGroup && !DbMonGroup->Find(s.troopId))
        fail(std::string(kWords[0]) + " is " + std::to_string(s.troopId) + ", but the database has no monster group " +
             std::to_string(s.troopId) + " (it has " + std::to_string(DbMonGroup->Count()) + ")");
    // When this is true, terrain is non-null, because a terrain from 1 up without a match has
    // already thrown. Otherwise the system's battle-test backdrop is used, or the default stays if
    // DbSystem is null.
    bool terrainBackdrop = s.formation == 0 && DbBattle && DbBattle->autoPlacement == 1 && s.terrainId >= 1;
    if (terrainBackdrop)
        s.backdrop = terrain->backdrop;
    else if (DbSystem)
        s.backdrop = DbSystem->battleTestBackdrop;
    return s;
}

namespace {

// The encounter setup is reset to defaults before the fields are copied, so nothing from an
// earlier battle remains; escape is always allowed.
void SetupBattleTest() {
    GameSystem->scene = kSceneBattle;
    BattleTestSetup = ReadBattleTestSetup(GameCommandLine);
    TLcfgEncounterBattle& setup = BattleScene->setup;
    setup = TLcfgEncounterBattle();
    setup.escapeAllowed = true;
    setup.troopId = BattleTestSetup.troopId;
    setup.formation = BattleTestSetup.formation;
    setup.startCondition = BattleTestSetup.condition;
    setup.terrainId = BattleTestSetup.terrainId;
    setup.backdrop = BattleTestSetup.backdrop;
    // The test party, as the database's battle test names it.
    while (GamePartyInfo->MemberCount() > 0) GamePartyInfo->RemoveMember(GamePartyInfo->MemberId(0));
    if (DbSystem) {
        for (int i = 0; i < DbSystem->battleTestParty.Count(); ++i) {
            const TLcfTestPlayerItem& entry = *DbSystem->battleTestParty.Items(i);
            GamePartyInfo->AddMember(entry.heroId);
            TLcfgPlayerItem* a = GamePlayers->Get(entry.heroId);
            // LowerLevel(100) comes first, then RaiseLevel gets level minus 1: an entry of level
            // 10 passes 9.
            a->LowerLevel(100);
            a->RaiseLevel(entry.level - 1, false);
            // Every slot is emptied first, so only the entry's equipment stays. An item id of 0 or
            // less, or one the hero can't equip, leaves its slot empty.
            for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot) a->Unequip(slot);
            for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot) {
                const int32_t item = entry.GetEquipment(slot);
                if (item > 0 && a->CanEquip(slot, item)) a->Equip(slot, item);
            }
            a->FullRecover();
        }
    }
    // Gives 99 of every item id from 1 to the database count that the party can use.
    for (int32_t id = 1; DbItem && id <= DbItem->Count(); ++id)
        if (GamePartyInfo->ItemUsable(id)) GamePartyInfo->GainItem(id, 99);
    PlayMusicWithoutFade(kGameMusicBattle);
    GameSystem->PlaySound(GameSystem->Sound(kSoundBattleStart));
}

}  // namespace

// The order matters: audio stops and the board is blanked at brightness 0 before the save data,
// messages and scenes are reset. DebugScene is not in the reset list.
void GameReset() {
    ++GameResetCount;
    CantrelStopMusic();
    CantrelStopAllSounds();
    TSorvoBoard& board = GameDraw->Board();
    board.Clear();
    board.Brightness = 0;
    GameDraw->Flip();
    GameSaveData->Reset();
    // A message up at the reset must not greet the next game.
    if (GameMessagePool) GameMessagePool->Clear();
    if (GameMessageWindow) GameMessageWindow->CloseNow();
    for (TLcfScene* s : {static_cast<TLcfScene*>(FieldScene), MenuScene, static_cast<TLcfScene*>(BattleScene),
                         static_cast<TLcfScene*>(ShopScene), static_cast<TLcfScene*>(NameScene),
                         static_cast<TLcfScene*>(SaveFileScene), static_cast<TLcfScene*>(TitleScene),
                         static_cast<TLcfScene*>(GameOverScene)})
        s->Reset();
    // The title waits until F12 is let go, and 20 frames more.
    while (platform::Sys().IsKeyHeld(platform::Key::F12)) GameDraw->WaitFrame();
    // WaitFrame keeps the display pumping during both waits.
    for (int i = 0; i < 20; ++i) GameDraw->WaitFrame();
    if (BattleTestMode)
        SetupBattleTest();
    else
        GameSystem->scene = 6;
}

void RunSceneFrame() {
    // The scene is taken before Update so that a change made during Update can be seen.
    uint8_t scene = GameSystem->scene;
    ++GameSystem->frameCount;
    GameInput->Update();
    if (TLcfScene* s = SceneOf(scene)) s->Update();
    // A new scene runs its first Update in this same frame.
    if (GameSystem->scene != scene) return;
    // Draws only while lag is under half the limit, unless the field forces it: with a limit of
    // 10, a lag of 4 draws and a lag of 5 skips.
    bool draw = GameDraw->GetLag() < GameDraw->MaxLag() / 2 || (scene == 0 && FieldScene->ForceDraw);
    if (draw) {
        if (TLcfScene* s = SceneOf(scene)) {
            s->Draw();
            GameDraw->Flip();
        }
    }
    // The wait runs even when drawing was skipped, so each call still takes a frame.
    GameDraw->WaitFrame();
}

// In battle test mode the loop ends as soon as the scene is no longer 2; otherwise the loop
// condition stays true.
void SorvoDrawMain() {
    GameReset();
    while (!BattleTestMode || GameSystem->scene == 2) RunSceneFrame();
    // The test battle is over: the program closes.
    GameDraw->Terminate();
}
