// The save and load screen on the demo through the harness: where the
// cursor starts, how the list glides, where each way out leads, and slots
// that cannot be read or loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/database/event_script.h"
#include "game/actors/player_item.h"
#include "game/interpreter/scripter.h"
#include "game/party/party_info.h"
#include "game/save/save_clock.h"
#include "game/save/save_data.h"
#include "game/system/game_system.h"
#include "game/walker/party.h"
#include "scenes/harness/harness.h"
#include "scenes/save/save_file_scene.h"
#include "scenes/windows/message_window.h"
#include "support/demo_game.h"
#include "support/driver_steps.h"
#include "support/test_paths.h"

namespace {

using testing_support::DriverSteps;

class SaveScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp skips the test body as well, so every test here needs the demo
        // game written into its own temporary folder.
        if (!e2e::WriteDemoGame(dir_.path())) GTEST_SKIP() << "mkdemo was not built";
    }
    // Clears any save clock a test set, so fixed times cannot reach the saves of a later test even
    // when a step failed before its own reset.
    void TearDown() override { SetSaveClock(nullptr); }

    // Each call starts the harness anew on the same folder, so save files written by one run are
    // there for the next; frames caps how long a run may go on.
    THarnessResult Run(DriverSteps& steps, int frames = 1500) {
        THarnessOptions o;
        o.gameFolder = dir_.path().string();
        o.words = {"TestPlay", "HideTitle"};
        o.frames = frames;
        o.driver = steps.AsDriver();
        return RunHarness(o);
    }
    // Saves of a new game into the slots at the given times (days).
    void SaveNewGame(std::vector<std::pair<int, double>> slots) {
        // All saves are made in one step after a new game, each with its own fixed clock; with
        // times in days, slot 9 at 45000.5 is newer than slot 4 at 45000.25 even though it is
        // written first.
        DriverSteps steps;
        steps.NewGame().Do([&] {
            for (auto [slot, time] : slots) {
                SetSaveClock([time] { return time; });
                EXPECT_TRUE(GameSaveData->Save(slot));
            }
            SetSaveClock(nullptr);
        });
        Run(steps);
        // Asserting Done makes sure the saving step was reached before the test goes on to read
        // the files.
        ASSERT_TRUE(steps.Done());
    }
    // The screen is up and faded in, ready for keys.
    static bool ScreenReady() {
        // Brightness 100 marks the end of the fade-in; checking Started alone would let keys
        // arrive while the screen is still fading.
        return GameSystem->scene == kSceneSave && SaveFileScene->Started() && GameDraw->Board().Brightness == 100;
    }
    // The script's save command, run by the map's interpreter once it is
    // free.
    static DriverSteps& SaveCommand(DriverSteps& steps) {
        // Boxes the opening shows are closed first.
        auto frame = std::make_shared<int>(0);
        // The counter lives in a shared_ptr because the lambda is copied into steps and runs after
        // SaveCommand has returned.
        steps.Then([frame](std::vector<std::string>& hold) {
            if (GameMessageWindow && GameMessageWindow->IsVisible()) {
                // While a box is shown the step presses decision on one frame in four and returns
                // false, so it stays on this step.
                if (++*frame % 4 == 0) hold.push_back("decision");
                return false;
            }
            // The step ends only once no box is visible and the interpreter has finished, so the
            // save command never starts while the opening script is still running.
            return !GameScripter->IsRunning();
        });
        steps.Do([] {
            // The static list is built once, on the first call, and reused by every later call; it
            // is the save command line followed by a line with code 0.
            static const TLcfEventScriptList script = [] {
                TLcfEventScriptList list;
                list.Add(TLcfEventScriptLine(11910, 0));
                list.Add(TLcfEventScriptLine(0, 0));
                return list;
            }();
            GameScripter->Start(0, script);
        });
        return steps.Settle(ScreenReady);
    }
    // The fields are set directly instead of through a script; fromMenu decides where cancel
    // leads, and lastSlot sets the slot the cursor starts on.
    static void OpenForSaving(bool fromMenu, int32_t lastSlot = 1) {
        GameSystem->lastSaveSlot = lastSlot;
        SaveFileScene->saveMode = true;
        SaveFileScene->fromMenu = fromMenu;
        GameSystem->scene = kSceneSave;
    }
    // From the title: continue, into the load screen.
    static DriverSteps& Continue(DriverSteps& steps) {
        // Down then decision picks the title's second entry, which the comment above calls
        // continue.
        steps.Settle(DriverSteps::TitleReady);
        steps.Press("down").Press("decision");
        return steps.Settle(ScreenReady);
    }
    std::filesystem::path SlotFile(int slot) const {
        char name[16];
        // "%.2d" pads to two digits: slot 4 gives Save04.lsd and slot 15 gives Save15.lsd.
        std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
        return dir_.path() / name;
    }

    testing_support::TempDir dir_;
};

}  // namespace

// The start keeps the top slot two above the cursor: cursor 9 gives top 7 here, 3 gives 1 and 15
// gives 13 in the later tests.
TEST_F(SaveScreen, LoadListStartsOnTheNewestSaveGreysEmptyAndUnreadableSlotsAndCancelsToTheTitle) {
    // Slot 9 is written first but is the newer.
    SaveNewGame({{9, 45000.5}, {4, 45000.25}});
    { std::ofstream(SlotFile(5), std::ios::binary) << "LcfSaveData garbage"; }

    DriverSteps steps;
    int cursor = 0, top = 0;
    // held5 starts true and the other flags start false, so a step that never runs fails these
    // checks instead of passing by default.
    bool held4 = false, held5 = true, held9 = false;
    int sceneAfterEmpty = -1, sceneAfterCancel = -1;
    Continue(steps).Do([&] {
        cursor = SaveFileScene->CursorSlot();
        top = SaveFileScene->TopSlot();
        held4 = SaveFileScene->SlotWindow(4).HoldsSave();
        held5 = SaveFileScene->SlotWindow(5).HoldsSave();
        held9 = SaveFileScene->SlotWindow(9).HoldsSave();
    });
    // Slot 8 is empty: the buzzer, and the list stays.
    steps.Press("up").Press("decision").Wait(2).Do([&] { sceneAfterEmpty = GameSystem->scene; });
    steps.Press("cancel").WaitUntil([] { return GameSystem->scene != kSceneSave; }).Do([&] {
        sceneAfterCancel = GameSystem->scene;
    });
    Run(steps);
    ASSERT_TRUE(steps.Done()) << steps.Left() << " steps left";
    EXPECT_EQ(cursor, 9);
    EXPECT_EQ(top, 7);
    EXPECT_TRUE(held4);
    EXPECT_FALSE(held5);
    EXPECT_TRUE(held9);
    EXPECT_EQ(sceneAfterEmpty, kSceneSave);
    EXPECT_EQ(sceneAfterCancel, kSceneTitle);
}

TEST_F(SaveScreen, TheListGlidesOneSlotInEightFramesAndTheSavedFileHoldsTheNewSlotAndCount) {
    DriverSteps steps;
    int cursor = 0, topBefore = 0, topAfter = 0, cursorAfterGlide = 0;
    int32_t countBefore = -1;
    std::vector<int32_t> offsets;
    steps.NewGame().Do([&] {
        countBefore = GameSystem->saveCount;
        GameSystem->lastSaveSlot = 3;
    });
    SaveCommand(steps).Do([&] {
        cursor = SaveFileScene->CursorSlot();
        topBefore = SaveFileScene->TopSlot();
    });
    // Down once; a second down while the list moves is not taken.
    steps.Then([&](std::vector<std::string>& hold) {
        hold.push_back("down");
        return true;
    });
    // Each frame records the offset, and the third sample holds a second down that must be
    // ignored; the step ends on offset 0 only after more than one sample, so a 0 read before the
    // glide starts does not end it.
    steps.Then([&](std::vector<std::string>& hold) {
        offsets.push_back(SaveFileScene->ScrollOffset());
        if (offsets.size() == 3) hold.push_back("down");
        return SaveFileScene->ScrollOffset() == 0 && offsets.size() > 1;
    });
    steps.Do([&] {
        topAfter = SaveFileScene->TopSlot();
        cursorAfterGlide = SaveFileScene->CursorSlot();
    });
    // The decision saves into slot 4, where the glide left the cursor.
    steps.Wait(2).Press("decision").Settle(DriverSteps::FieldShown);
    int32_t slotInFile = 0, countInFile = 0;
    steps.Do([&] {
        // Loading slot 4 replaces the game's state with the file's, so the two values read next
        // come from the file.
        ASSERT_TRUE(GameSaveData->Load(4));
        slotInFile = GameSystem->lastSaveSlot;
        countInFile = GameSystem->saveCount;
    });
    Run(steps);
    ASSERT_TRUE(steps.Done()) << steps.Left() << " steps left";
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(topBefore, 1);
    EXPECT_EQ(topAfter, 2);
    EXPECT_EQ(cursorAfterGlide, 4);
    // Seen after each frame's update: -64 set, then 8 pixels a frame.
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.front(), -64);
    // From -64 at 8 pixels a frame the list needs 64 / 8 = 8 frames, which gives 9 samples
    // counting the first.
    EXPECT_EQ(offsets, (std::vector<int32_t>{-64, -56, -48, -40, -32, -24, -16, -8, 0}));
    EXPECT_EQ(slotInFile, 4);
    EXPECT_EQ(countInFile, countBefore + 1);
}

TEST_F(SaveScreen, ASaveThatCannotBeWrittenSaysSoInABoxAndKeepsTheListAndTheGame) {
    // A folder where the file should be: the save cannot replace it.
    std::filesystem::create_directory(SlotFile(1));
    DriverSteps steps;
    int32_t countBefore = -1, countAfter = -2, slotAfter = -1;
    bool listAfter = false;
    steps.NewGame().Do([&] { countBefore = GameSystem->saveCount; });
    SaveCommand(steps).Press("decision").Wait(30).Do([&] {
        listAfter = GameSystem->scene == kSceneSave && SaveFileScene->Started();
        countAfter = GameSystem->saveCount;
        slotAfter = SaveFileScene->CursorSlot();
    });
    // The list takes the keys still: another slot saves.
    steps.Press("down").Wait(12).Press("decision").Settle(DriverSteps::FieldShown);
    THarnessResult r = Run(steps);
    ASSERT_TRUE(steps.Done()) << steps.Left() << " steps left\n" << r.summary;
    // Exit code 0: the failed save ends neither the game nor the program.
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.messageBoxes.size(), 1u);
    const std::string path = SlotFile(1).string();
    EXPECT_EQ(r.messageBoxes[0].text, "The game was not saved to " + path + ".");
    EXPECT_TRUE(r.messageBoxes[0].isError);
    // The reason, as the system gives it, under the text.
    EXPECT_NE(r.messageBoxes[0].detail.find(path), std::string::npos) << r.messageBoxes[0].detail;
    EXPECT_NE(r.messageBoxes[0].detail.find("Is a directory"), std::string::npos) << r.messageBoxes[0].detail;
    EXPECT_TRUE(listAfter);
    EXPECT_EQ(countAfter, countBefore);
    EXPECT_EQ(slotAfter, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(SlotFile(2)));
}

TEST_F(SaveScreen, CancelGoesBackToTheFieldOrTheMenuByWhoOpenedIt) {
    // The menu's scene is watched by a probe for part of the run.
    struct Probe : TLcfScene {
        void Update() override {
            ++visits;
            GameSystem->scene = kSceneField;
        }
        void Draw() override {}
        int visits = 0;
    } probe;
    TLcfScene* menu = nullptr;
    int sceneFromScript = -1;
    DriverSteps steps;
    steps.NewGame();
    SaveCommand(steps).Press("cancel").WaitUntil([] { return GameSystem->scene != kSceneSave; }).Do([&] {
        sceneFromScript = GameSystem->scene;
    });
    steps.Settle(DriverSteps::FieldShown).Do([&] {
        menu = MenuScene;
        MenuScene = &probe;
        OpenForSaving(true);
    });
    // The real menu is put back inside a step right after the probe's first call, which limits
    // visits to 1.
    steps.Settle(ScreenReady).Press("cancel").WaitUntil([&] { return probe.visits > 0; }).Do([&] {
        MenuScene = menu;
    });
    Run(steps);
    // Restoring again after Run covers runs that stopped before that step, so MenuScene is not
    // left pointing at the local probe once it is destroyed.
    if (menu) MenuScene = menu;
    ASSERT_TRUE(steps.Done()) << steps.Left() << " steps left";
    EXPECT_EQ(sceneFromScript, kSceneField);
    EXPECT_EQ(probe.visits, 1);
}

TEST_F(SaveScreen, ASlotNumberFromTheFileOutsideTheListStartsOnTheLastSlot) {
    DriverSteps steps;
    int cursor = 0, top = 0;
    // 99 is past the last slot, so the cursor starts on slot 15 with slot 13 at the top.
    steps.NewGame().Do([] { OpenForSaving(false, 99); }).Settle(ScreenReady).Do([&] {
        cursor = SaveFileScene->CursorSlot();
        top = SaveFileScene->TopSlot();
    });
    Run(steps);
    ASSERT_TRUE(steps.Done());
    EXPECT_EQ(cursor, 15);
    EXPECT_EQ(top, 13);
}

TEST_F(SaveScreen, AFaceThatIsMissingShowsNoFaceAndAnIndexPastTheImageTakesItsLastCell) {
    DriverSteps steps;
    steps.NewGame().Do([] {
        TLcfgPlayerItem* leader = GamePartyInfo->Member(0);
        ASSERT_NE(leader, nullptr);
        const std::string face = leader->FaceName();
        ASSERT_FALSE(face.empty());
        // Slot 2 gets a face image that does not exist, and slot 3 gets the real face with index
        // 1000.
        leader->SetFace("NoSuchFace", 0);
        EXPECT_TRUE(GameSaveData->Save(2));
        leader->SetFace(face, 1000);
        EXPECT_TRUE(GameSaveData->Save(3));
    });
    steps.Press("f12");
    bool held2 = false, face2 = true, face3 = false;
    Continue(steps).Do([&] {
        held2 = SaveFileScene->SlotWindow(2).HoldsSave();
        face2 = SaveFileScene->SlotWindow(2).Face(0).Width() > 0;
        face3 = SaveFileScene->SlotWindow(3).Face(0).Width() > 0;
    });
    THarnessResult r = Run(steps);
    ASSERT_TRUE(steps.Done()) << r.summary;
    // The missing face opens no message box; slot 2 is still listed, only with no face.
    EXPECT_TRUE(r.messageBoxes.empty());
    EXPECT_TRUE(held2);
    EXPECT_FALSE(face2);
    EXPECT_TRUE(face3);
}

TEST_F(SaveScreen, AVanishedSaveReopensTheListAndOneThatCannotLoadEndsTheProgram) {
    SaveNewGame({{6, 45000.0}});
    DriverSteps steps;
    bool listed = false, listedAgain = true;
    int cursorAgain = 0;
    Continue(steps).Do([&] {
        listed = SaveFileScene->SlotWindow(6).HoldsSave();
        std::filesystem::remove(SlotFile(6));
    });
    // After its file is removed, choosing slot 6 closes the screen and opens the list again, with
    // the cursor still on 6 and the slot now empty.
    steps.Press("decision").WaitUntil([] { return !SaveFileScene->Started(); }).Settle(ScreenReady).Do([&] {
        cursorAgain = SaveFileScene->CursorSlot();
        listedAgain = SaveFileScene->SlotWindow(6).HoldsSave();
    });
    THarnessResult r = Run(steps);
    ASSERT_TRUE(steps.Done()) << steps.Left() << " steps left\n" << r.summary;
    EXPECT_TRUE(listed);
    EXPECT_EQ(cursorAgain, 6);
    EXPECT_FALSE(listedAgain);
    // The run ends on the frame cap while still in the save scene, so a vanished save ends neither
    // the run nor the program.
    EXPECT_EQ(r.sceneNumber, kSceneSave);
    EXPECT_TRUE(r.messageBoxes.empty());

    // A save whose map file is gone, and one whose party stands on no map
    // (as a battle test leaves it): the error ends the program, never a
    // field without a map.
    int32_t mapId = 0;
    DriverSteps saving;
    // Slot 6 is saved on the party's map at the later time, and slot 7 with map id 0 at the
    // earlier time, so slot 6 is the newer one.
    saving.NewGame().Do([&] {
        mapId = GameParty->mapId;
        SetSaveClock([] { return 45001.0; });
        EXPECT_TRUE(GameSaveData->Save(6));
        GameParty->mapId = 0;
        SetSaveClock([] { return 45000.0; });
        EXPECT_TRUE(GameSaveData->Save(7));
        SetSaveClock(nullptr);
    });
    Run(saving);
    ASSERT_TRUE(saving.Done());
    char mapFile[16];
    // The map file name is padded to four digits; map 1, for example, gives Map0001.lmu.
    std::snprintf(mapFile, sizeof mapFile, "Map%.4d.lmu", mapId);
    ASSERT_TRUE(std::filesystem::remove(dir_.path() / mapFile));
    // The newer slot 6 is chosen first; then, without it, slot 7.
    for (int slot : {6, 7}) {
        // Removing slot 6 before the second run leaves slot 7 as the newest save, so the cursor
        // starts on it.
        if (slot == 7) std::filesystem::remove(SlotFile(6));
        DriverSteps steps;
        int cursor = 0;
        Continue(steps).Do([&] { cursor = SaveFileScene->CursorSlot(); });
        // This wait never ends, so the run stops only when the program exits or hits the frame
        // cap; the loop reads the exit code and never checks Done.
        steps.Press("decision").WaitUntil([] { return false; });
        THarnessResult r = Run(steps);
        EXPECT_EQ(cursor, slot);
        EXPECT_NE(r.exitCode, 0) << "slot " << slot << "\n" << r.summary;
        ASSERT_EQ(r.messageBoxes.size(), 1u) << "slot " << slot;
        EXPECT_TRUE(r.messageBoxes[0].isError);
        EXPECT_NE(r.messageBoxes[0].text.find(slot == 6 ? mapFile : "map that does not exist"), std::string::npos)
            << r.messageBoxes[0].text;
        // Under the text: the save's full path, and the map's with the
        // system's reason.
        const std::string& detail = r.messageBoxes[0].detail;
        // The detail holds the save file's full path followed by ": ", and for slot 6 also the
        // missing map's path with the system's reason.
        EXPECT_NE(detail.find(SlotFile(slot).string() + ": "), std::string::npos) << detail;
        if (slot == 6) {
            EXPECT_NE(detail.find((dir_.path() / mapFile).string() + "\": No such file or directory"),
                      std::string::npos)
                << detail;
        }
    }
}
