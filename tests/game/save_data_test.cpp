// The save container: byte-exact round trips, chunk order, damaged files,
// header browsing, atomic writes and the slot file names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/errors.h"
#include "data/folders.h"
#include "data/record/var_int.h"
#include "game/save/save_clock.h"
#include "data/database/database.h"
#include "data/database/event_script.h"
#include "game/actors/player.h"
#include "game/party/party_info.h"
#include "game/enemies/monster.h"
#include "game/interpreter/battle_scripter.h"
#include "game/interpreter/interpreter_hooks.h"
#include "game/interpreter/scripter.h"
#include "game/map/game_map.h"
#include "data/map/map.h"
#include "data/map/map_tree.h"
#include "game/walker/party.h"
#include "game/panorama/panorama.h"
#include "game/picture/picture.h"
#include "game/save/save_data.h"
#include "game/screen/game_screen.h"
#include "game/system/game_system.h"
#include "game/teleport/teleport.h"
#include "game/vehicle/ship.h"
#include "platform/file_io.h"
#include "support/env_guard.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Lays out one chunk as the loader reads it: the id as a variable-length integer, then the body's
// length the same way, then the body. Chunk(5, {}) is just the id 5 and a length of 0, with no
// body bytes.
std::vector<uint8_t> Chunk(int id, const std::vector<uint8_t>& body) {
    ByteWriter w;
    WriteVarInt(w, id);
    WriteVarInt(w, int32_t(body.size()));
    w.WriteBytes(body.data(), body.size());
    return w.Take();
}

// A save file: the magic, then the given chunks as they stand.
std::vector<uint8_t> SaveFile(const std::vector<std::vector<uint8_t>>& chunks) {
    ByteWriter w;
    WriteVarString(w, "LcfSaveData");
    // Chunks are appended in the order given and are not checked, so tests can plant unknown ids,
    // empty chunks or chunks out of order.
    for (const auto& c : chunks) w.WriteBytes(c.data(), c.size());
    return w.Take();
}

// Header body: time of saving (chunk 1, 8 bytes) and the leader's name.
std::vector<uint8_t> HeaderBody(double time, const std::string& name) {
    // The header body is itself a record of sub-chunks, each an id and a length followed by that
    // many bytes.
    ByteWriter w;
    WriteVarInt(w, 1);
    WriteVarInt(w, 8);
    // The double's raw 8 bytes, in host byte order, match the length of 8 written just before.
    w.WriteBytes(&time, 8);
    WriteVarInt(w, 11);
    // The variable string writes its own length, which also serves as the length of sub-chunk 11.
    WriteVarString(w, name);
    // A 0 id ends the record. The empty panorama record at the end of this file is that single
    // byte.
    WriteVarInt(w, 0);
    return w.Take();
}

class SaveData : public ::testing::Test {
protected:
    // Every test runs against a fresh temporary game folder, a fixed save clock and unit_ as the
    // loaded map. This keeps saves comparable byte for byte, and it keeps the header time known in
    // advance.
    void SetUp() override {
        SetGameFolder(dir_.path().string(), "varnow");
        ExeReadOnly = false;
        SetSaveClock([] { return DaysSince1899(2026, 12, 9, 6, 30, 0); });
        data_ = std::make_unique<TLcfgSaveData>();
        // The 20 by 15 size keeps the party at (3, 4) inside the map.
        unit_.width = 20;
        unit_.height = 15;
        unit_.Lower().Resize(20, 15);
        unit_.Upper().Resize(20, 15);
        GameMapUnit = &unit_;
        // Loading a map only renames unit_. Tests can tell which map a load or new game chose by
        // checking unit_.Id().
        GameMap->MapLoader = [this](int32_t id) { unit_.SetId(id); };
        PlaceParty();
    }
    // The party on map 1 with its map set up, as in a game.
    void PlaceParty() { GameParty->SetPosition(1, 3, 4); }
    void TearDown() override {
        // Destroying the save data also clears the globals it owns, as the troop test shows.
        data_.reset();
        GameMapUnit = nullptr;
        SetSaveClock(nullptr);
        SetGameFolder("", "varnow");
        ExeReadOnly = false;
    }
    // Reads the slot's whole file so tests can compare it byte for byte.
    std::vector<uint8_t> ReadSlot(int slot) {
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(SlotFileName(slot), bytes);
        return bytes;
    }
    // Writes raw bytes straight into a slot, so hand-built or damaged files can be loaded.
    void WriteSlot(int slot, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::WriteFileAtomic(SlotFileName(slot), bytes.data(), bytes.size()));
    }
    // Serialises what the owner of chunk id currently holds. This lets hand-built files carry real
    // bodies, for example the party position that Body(104) carries into the out-of-order test.
    std::vector<uint8_t> Body(int id) {
        ByteWriter w;
        data_->ChunkOwner(id)->SaveToStream(w);
        return w.Take();
    }

    TempDir dir_;
    TLcfMap unit_;
    std::unique_ptr<TLcfgSaveData> data_;
};

}  // namespace

TEST_F(SaveData, SlotNamesAndTheDocumentsFolderWhenTheGameFolderIsReadOnly) {
    EXPECT_EQ(fs::path(SlotFileName(3)).filename(), "Save03.lsd");
    EXPECT_EQ(fs::path(SlotFileName(15)).filename(), "Save15.lsd");
    // Slot names use two digits, and the files sit in the folder ExeDir names.
    EXPECT_EQ(fs::path(SlotFileName(3)).parent_path(), fs::path(ExeDir).parent_path());
    // The user's home is a folder of the test's own: nothing is left in the
    // real one.
    TempDir home;
    EnvGuard homeGuard{"HOME", home.path().string()};
    // XDG_CONFIG_HOME is unset, so the per-user save folder is built from HOME alone.
    EnvGuard config{"XDG_CONFIG_HOME", std::nullopt};
    ExeReadOnly = true;
    std::string name = SlotFileName(1);
    EXPECT_EQ(fs::path(name).parent_path().filename(), GameFolderName);
    // rfind(x, 0) == 0 is a prefix test, here that the save path starts inside the test's home.
    EXPECT_EQ(name.rfind(home.path().string() + "/", 0), 0u) << name;
    // Listing and loading make no folder; saving does.
    EXPECT_FALSE(data_->LoadHeader(1) || data_->Load(1));
    EXPECT_FALSE(fs::exists(fs::path(name).parent_path()));
    ASSERT_TRUE(data_->Save(1));
    EXPECT_TRUE(fs::is_regular_file(name));
    // A home that is a file: the failure named is the save folder's, with
    // why saves go there.
    testing_support::WriteFile(home / "file", "x");
    // With HOME set to a regular file, making the save folder beneath it fails with "Not a
    // directory".
    EnvGuard fileHome{"HOME", (home / "file").string()};
    const std::string folder = (home / "file").string() + "/" + GameFolderName + "/";
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(data_->Save(2, &error));
    const std::string err = testing::internal::GetCapturedStderr();
    // The reason names the folder and why saves go there. The stderr copy carries the program name
    // given to SetGameFolder.
    EXPECT_EQ(error.rfind("Cannot make the save folder \"" + folder + "\": Not a directory\nSaves go there because the "
                          "game folder \"" + ExeDir + "\" is read-only", 0), 0u) << error;
    EXPECT_NE(err.find("Not a directory\nvarnow: Saves go there"), std::string::npos) << err;
}

TEST_F(SaveData, TimeOfSavingCountsDaysFrom1899) {
    EXPECT_DOUBLE_EQ(DaysSince1899(1899, 12, 30, 0, 0, 0), 0.0);
    // Noon adds half a day to the whole-day count.
    EXPECT_DOUBLE_EQ(DaysSince1899(2000, 1, 1, 12, 0, 0), 36526.5);
    // 864 ms is 864 / 86,400,000 of a day, which is 0.00001.
    EXPECT_DOUBLE_EQ(DaysSince1899(2000, 1, 1, 12, 0, 0, 864), 36526.5 + 0.00001);
}

TEST_F(SaveData, TwoSavesWithinOneSecondOnTheRealClockAreOrdered) {
    SetSaveClock(nullptr);
    // Early in a second, so both saves fall within it.
    using namespace std::chrono;
    // Waits until the current second is in its first half. The two saves 200 ms apart then fall in
    // the same whole second, so only sub-second precision can order them.
    while (duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000 >= 500)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(data_->Save(3));
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(data_->Save(5));
    ASSERT_TRUE(data_->LoadHeader(3));
    const double first = GameSaveHeader->saveTime;
    ASSERT_TRUE(data_->LoadHeader(5));
    const double second = GameSaveHeader->saveTime;
    // 0.15 / 86400 is 0.15 seconds expressed in days. The upper bound of 10 seconds only rejects
    // wildly wrong times.
    EXPECT_GT(second - first, 0.15 / 86400);
    EXPECT_LT(second - first, 10.0 / 86400);
    // The conversion keeps the milliseconds of a moment.
    const system_clock::time_point moment = system_clock::from_time_t(1'000'000'000) + milliseconds(250);
    // A gap of 500 ms must come out as 0.5 / 86400 days, within 1e-9 day, which is about 86
    // microseconds.
    EXPECT_NEAR(LocalDaysOf(moment + milliseconds(500)) - LocalDaysOf(moment), 0.5 / 86400, 1e-9);
}

TEST_F(SaveData, SaveLoadSaveGivesIdenticalBytes) {
    GameSystem->SetSwitch(3, true);
    GameSystem->SetVariable(2, -77);
    GameMap->SetEncounterRate(17);
    GameMap->ReplaceTile(0, 4, 9);
    GameTeleports->SetTarget(7, 3, 4, true, 9);
    GameBoat->TLcfgCharacter::SetPosition(2, 5, 6);
    ASSERT_TRUE(data_->Save(2));
    std::vector<uint8_t> first = ReadSlot(2);
    // Reset returns every chunk owner to a new game's state, so the following checks can only pass
    // through the load.
    data_->Reset();
    EXPECT_FALSE(GameSystem->GetSwitch(3));
    ASSERT_TRUE(data_->Load(2));
    EXPECT_TRUE(GameSystem->GetSwitch(3));
    EXPECT_EQ(GameSystem->GetVariable(2), -77);
    EXPECT_EQ(GameParty->mapId, 1);
    EXPECT_EQ(GameParty->y, 4);
    EXPECT_EQ(GameMap->encounterRateOverride, 17);
    EXPECT_EQ(GameMap->lowerSubstitution[4], 9);
    EXPECT_EQ(GameTeleports->ById(7)->y, 4);
    // No escape point was set, so the saved one is the empty entry with id 0.
    EXPECT_EQ(GameTeleports->EscapePoint()->Id(), 0);
    EXPECT_EQ(GameBoat->x, 5);
    ASSERT_TRUE(data_->Save(3));
    // Identical bytes depend on the fixed clock, since each save refills the header time.
    EXPECT_EQ(ReadSlot(3), first);
    // The header was refilled with "now" when written.
    ASSERT_TRUE(data_->LoadHeader(3));
    EXPECT_DOUBLE_EQ(GameSaveHeader->saveTime, DaysSince1899(2026, 12, 9, 6, 30, 0));
}

TEST_F(SaveData, ActorsAndPartyInfoTravelInTheSaveAndFillTheHeader) {
    TLcfDataBase db;
    DbPlayer->SetCount(3);
    data_->Reset();  // one actor per hero, the database's initial party
    PlaceParty();
    ASSERT_EQ(GamePlayers->Count(), 3);
    GamePartyInfo->AddMember(2);
    GamePlayers->Get(2)->SetName("Brin");
    GamePlayers->Get(2)->hp = 7;
    GamePartyInfo->GainGold(321);
    ASSERT_TRUE(data_->Save(1));
    data_->Reset();
    EXPECT_EQ(GamePartyInfo->gold, 0);
    ASSERT_TRUE(data_->Load(1));
    EXPECT_EQ(GamePartyInfo->gold, 321);
    EXPECT_TRUE(GamePartyInfo->IsMember(2));
    EXPECT_EQ(GamePlayers->Get(2)->GetName(), "Brin");
    ASSERT_TRUE(data_->LoadHeader(1));
    // The header's leader name is taken from the first party member at save time.
    EXPECT_EQ(GameSaveHeader->leaderName, GamePartyInfo->Member(0)->GetName());
    std::vector<uint8_t> first = ReadSlot(1);
    ASSERT_TRUE(data_->Save(2));
    EXPECT_EQ(ReadSlot(2), first);
}

TEST_F(SaveData, TheTroopAndTheBattleInterpreterComeAndGoWithTheGame) {
    TLcfDataBase db;
    DbMonster->SetCount(1);
    ASSERT_NE(GameMonsters, nullptr);
    ASSERT_NE(GameBattleScripter, nullptr);
    GameMonsters->GetOrCreate(1)->SetupEnemy(1);
    GameMonsters->PlayAnimation(0, false, 0);
    GameBattleScripter->SetPageDone(3);
    data_->Reset();
    // Reset empties the troop and clears the battle page flags.
    EXPECT_EQ(GameMonsters->Count(), 0);
    EXPECT_FALSE(GameMonsters->Animation().Active());
    EXPECT_FALSE(GameBattleScripter->PageDone(3));
    data_.reset();
    // Destroying the save data releases both globals, so their lifetime follows the save
    // container.
    EXPECT_EQ(GameMonsters, nullptr);
    EXPECT_EQ(GameBattleScripter, nullptr);
}

TEST_F(SaveData, AMapInterpreterOfAnotherMapVersionIsNotResumed) {
    struct StaleMap : IPartyHooks {
        void LoseGold(int32_t) override {}
        bool MapStampCurrent() const override { return current; }
        bool DatabaseStampCurrent() const override { return true; }
        bool current = true;
    } party;
    TLcfEventScriptList script;
    GameScripter->Start(1, script);
    ASSERT_TRUE(GameScripter->IsRunning());
    ASSERT_TRUE(data_->Save(1));
    // The hooks are installed after the save, so only loading consults the map stamp.
    GameInterpreterHooks.party = &party;
    ASSERT_TRUE(data_->Load(1));
    EXPECT_TRUE(GameScripter->IsRunning());
    party.current = false;
    ASSERT_TRUE(data_->Load(1));
    // Once the map stamp is reported stale, the saved interpreter is dropped rather than resumed.
    EXPECT_FALSE(GameScripter->IsRunning());
    GameInterpreterHooks.party = nullptr;
}

TEST_F(SaveData, ChunksOutOfOrderAndUnknownChunksLoad) {
    GameParty->SetPosition(1, 7, 8);
    GameMap->SetEncounterRate(9);
    // Unknown chunk 999 and empty chunk 5 are skipped, and the header may come after the party.
    WriteSlot(4, SaveFile({Chunk(104, Body(104)), Chunk(999, {1, 2, 3}), Chunk(100, HeaderBody(45000, "A")),
                           Chunk(5, {}), Chunk(111, Body(111))}));
    data_->Reset();
    ASSERT_TRUE(data_->Load(4));
    EXPECT_EQ(GameParty->x, 7);
    EXPECT_EQ(GameMap->encounterRateOverride, 9);
    EXPECT_EQ(GameSaveHeader->leaderName, "A");
}

TEST_F(SaveData, ASaveThatPutsThePartyOnNoMapIsDamaged) {
    std::string error;
    WriteSlot(4, SaveFile({Chunk(100, HeaderBody(45000, "A"))}));
    EXPECT_FALSE(data_->Load(4, &error));
    // The party chunk is absent, so the party is on no map, and the load fails with this message.
    EXPECT_EQ(error, "Event script referenced a map that does not exist.");
    // The party is cleared first, so Body(104) describes a party whose map is 0.
    GameParty->Clear();
    WriteSlot(4, SaveFile({Chunk(104, Body(104))}));
    EXPECT_FALSE(data_->Load(4, &error));
    EXPECT_EQ(GameParty->mapId, 0);
}

TEST_F(SaveData, HeaderBrowsingReadsOnlyTheHeaderWhereverItStands) {
    GameParty->SetPosition(1, 9, 9);  // the running game's party
    // The {4, 4} body is not a valid party record. LoadHeader succeeds anyway because it reads
    // only chunk 100.
    WriteSlot(5, SaveFile({Chunk(104, {4, 4}), Chunk(100, HeaderBody(45123, "Lead"))}));
    ASSERT_TRUE(data_->LoadHeader(5));
    EXPECT_EQ(GameSaveHeader->leaderName, "Lead");
    EXPECT_EQ(GameParty->x, 9);  // untouched
    // A missing slot clears the header and answers false.
    EXPECT_FALSE(data_->LoadHeader(6));
    EXPECT_EQ(GameSaveHeader->saveTime, 0.0);
    EXPECT_TRUE(GameSaveHeader->leaderName.empty());
}

TEST_F(SaveData, DamagedFilesFailCleanlyAndLeaveANewGame) {
    std::vector<uint8_t> good = SaveFile({Chunk(100, HeaderBody(45000, "A")), Chunk(104, {1, 2, 3, 4, 5})});
    // Truncated in the middle of a chunk, a wrong magic, a huge length, a
    // negative length.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 2);
    std::vector<uint8_t> badMagic = good;
    // Byte 1 lies inside the magic, so the file no longer starts with it.
    badMagic[1] = 'X';
    ByteWriter huge, negative;
    WriteVarString(huge, "LcfSaveData");
    WriteVarInt(huge, 104);
    // The declared length is far larger than the single byte that follows.
    WriteVarInt(huge, 0x7FFFFFF0);
    huge.WriteU8(1);
    WriteVarString(negative, "LcfSaveData");
    WriteVarInt(negative, 104);
    WriteVarInt(negative, -3);
    for (const auto& bytes : {truncated, badMagic, huge.Bytes(), negative.Bytes()}) {
        WriteSlot(7, bytes);
        GameParty->SetPosition(1, 12, 13);
        std::string error;
        EXPECT_FALSE(data_->Load(7, &error));
        EXPECT_FALSE(error.empty());
        // A failed load leaves a reset game rather than the position set just before it.
        EXPECT_EQ(GameParty->mapId, 0);  // reset, not half loaded
        EXPECT_EQ(GameParty->x, 0);
        EXPECT_FALSE(data_->LoadHeader(7));
        EXPECT_EQ(ReadSlot(7), bytes);  // the file itself is left alone
    }
    EXPECT_FALSE(data_->Load(8));  // missing
}

TEST_F(SaveData, AFailedWriteKeepsTheOldSaveAndIsReported) {
    ASSERT_TRUE(data_->Save(1));
    std::vector<uint8_t> old = ReadSlot(1);
    // Removing write permission from the folder makes the atomic replace of Save01 fail.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    bool writable = platform::IsFolderWritable(dir_.path().string());
    std::string error;
    GameParty->SetPosition(1, 5, 5);
    bool saved = data_->Save(1, &error);
    fs::permissions(dir_.path(), fs::perms::owner_all);
    // Permissions are restored before skipping, so the temporary folder can still be removed. Some
    // users, such as root, can write regardless.
    if (writable) GTEST_SKIP() << "permissions do not stop this user writing";
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadSlot(1), old);
}

TEST_F(SaveData, AnUnwritableSaveFolderIsReported) {
    testing_support::WriteFile(dir_ / "file", "x");
    // The game folder lies beneath a regular file, so no save path under it can be created.
    SetGameFolder((dir_ / "file" / "game").string(), "varnow");
    std::string error;
    EXPECT_FALSE(data_->Save(1, &error));
    EXPECT_FALSE(error.empty());
    // Asked for no reason, the path and the system's error still reach
    // stderr.
    testing::internal::CaptureStderr();
    // Without an error pointer, the failure is still reported on stderr with the program name and
    // the target path.
    EXPECT_FALSE(data_->Save(2));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("varnow: the game was not saved to " + (dir_ / "file/game/Save02.lsd").string() + ": ", 0), 0u)
        << err;
    EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
}

TEST_F(SaveData, NewGameNeedsAStartPositionAndKeepsItInTheRangeOfPositions) {
    // NewGame throws when StartPosition is not set.
    try {
        data_->NewGame();
        FAIL() << "no start position accepted";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "You must set a starting party position.");
    }
    data_->StartPosition = [] { return TPartyStart{3, 4, 5}; };
    data_->NewGame();
    EXPECT_EQ(data_->Party().mapId, 3);
    EXPECT_EQ(data_->Party().x, 4);
    EXPECT_EQ(data_->Party().y, 5);
    data_->StartPosition = [] { return TPartyStart{3, INT32_MAX, INT32_MIN}; };
    data_->NewGame();
    // Out-of-range start coordinates are clamped to plus or minus kCoordinateLimit.
    EXPECT_EQ(data_->Party().x, TLcfgCharacter::kCoordinateLimit);
    EXPECT_EQ(data_->Party().y, -TLcfgCharacter::kCoordinateLimit);
}

TEST_F(SaveData, ANewGameSetsTheStartMapUpWithItsEventsVehiclesAndMusic) {
    TLcfMapTree tree;
    // Index 0 is the map and indexes 1 and 2 are x and y. The party starts on map 3 at (6, 7), and
    // the ship on map 3 at x 2.
    tree.startPosition.positions[TLcfMapStartPosition::kParty][0] = 3;
    tree.startPosition.positions[TLcfMapStartPosition::kParty][1] = 6;
    tree.startPosition.positions[TLcfMapStartPosition::kParty][2] = 7;
    tree.startPosition.positions[TLcfMapStartPosition::kShip][0] = 3;
    tree.startPosition.positions[TLcfMapStartPosition::kShip][1] = 2;
    TLcfMapTreeItem* entry = tree.GetOrCreate(3);
    entry->musicKind = TLcfMapTreeItem::kMusicOwn;
    entry->music.name = "Harbour";
    unit_.events.GetOrCreate(5)->x = 9;
    GameMapTree = &tree;
    data_->StartPosition = [&] {
        const TLcfMapStartPosition& p = tree.startPosition;
        return TPartyStart{p.GetMapId(0), p.GetX(0), p.GetY(0)};
    };
    GameMap->SetEncounterRate(44);  // the last game's
    data_->NewGame();
    GameMapTree = nullptr;
    EXPECT_EQ(unit_.Id(), 3);
    EXPECT_EQ(GameParty->x, 6);
    EXPECT_EQ(GameParty->direction, 2);  // facing 0 keeps the reset direction
    ASSERT_EQ(GameMap->events.Count(), 1);
    EXPECT_EQ(GameMap->events.Items(0)->x, 9);
    // The encounter rate override of 44 left from the previous game goes back to -1.
    EXPECT_EQ(GameMap->encounterRateOverride, -1);
    EXPECT_EQ(GameMap->viewX, 0);  // against the left edge
    EXPECT_EQ(GameShip->mapId, 3);
    EXPECT_EQ(GameShip->x, 2);
    EXPECT_TRUE(GameShip->OnPartyMap());
    // The start map's own music becomes the current music.
    EXPECT_EQ(GameSystem->MusicRecord(kGameMusicCurrent).name, "Harbour");
    // A save of it loads onto the same map, set up again from the file.
    std::vector<uint8_t> bytes = data_->SaveToBytes();
    unit_.SetId(8);
    unit_.events.Clear();
    // unit_ was renamed to 8 and emptied. Loading brings the id back to 3 through MapLoader, and
    // the event count of 0 shows the events were set up again rather than kept.
    data_->LoadFromBytes(bytes, false);
    EXPECT_EQ(unit_.Id(), 3);
    EXPECT_EQ(GameParty->x, 6);
    EXPECT_EQ(GameMap->events.Count(), 0);
}

TEST_F(SaveData, ScreenPicturesAndPanoramaTravelInTheirChunks) {
    // Chunk 102 is owned by the screen itself.
    ASSERT_EQ(GameScreen, data_->ChunkOwner(102));
    GameScreen->SetWeather(TLcfgScreen::kSnow, 2);
    GameScreen->StartTint(50, 60, 70, 80, 12);
    // A running animation is not restored. The flag reads false after the load.
    GameScreen->animationRunning = 1;  // an animation that cannot be found again
    GameScreen->animationId = 3;
    GamePictures->ItemById(7).framesLeft = 30;
    GamePictures->ItemById(7).boundToMap = 1;
    std::vector<uint8_t> bytes = data_->SaveToBytes();
    data_->Reset();
    EXPECT_EQ(GameScreen->weatherKind, 0);
    EXPECT_EQ(GamePictures->ItemById(7).framesLeft, 0);
    data_->LoadFromBytes(bytes, false);
    EXPECT_EQ(GameScreen->weatherKind, TLcfgScreen::kSnow);
    EXPECT_EQ(GameScreen->toneTarget[3], 80);
    EXPECT_EQ(GameScreen->toneFrames, 12);
    EXPECT_FALSE(GameScreen->animationRunning);  // stopped, and the save loaded
    // The picture list holds 50 entries after loading, with picture 7's timer and map binding
    // restored.
    EXPECT_EQ(GamePictures->Count(), 50);
    EXPECT_EQ(GamePictures->ItemById(7).framesLeft, 30);
    EXPECT_EQ(GamePictures->ItemById(7).boundToMap, 1);
    // The panorama keeps nothing: its chunk is an empty record.
    ByteWriter w;
    data_->ChunkOwner(112)->SaveToStream(w);
    EXPECT_EQ(w.Bytes(), std::vector<uint8_t>{0});
}
