// The title on the demo game: the window's place and size, HideTitle, the
// grey continue with no saves, continue once a save exists, a game without
// a title picture, and the title and battle-test music without fade-in.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "data/database/database.h"
#include "data/database/system.h"
#include "game/system/game_system.h"
#include "media/audio/audio_cantrel.h"
#include "media/screen/sorvo_draw.h"
#include "scenes/game_main.h"
#include "scenes/harness/harness.h"
#include "scenes/title/title_scene.h"
#include "support/demo_game.h"
#include "support/lcf_builder.h"

namespace {

class DemoTitle : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on its own copy of the demo game, so database edits and saves stay
        // inside the temporary folder.
        if (!e2e::WriteDemoGame(dir_.path())) GTEST_SKIP() << "mkdemo was not built";
    }
    THarnessOptions Options(int frames, std::vector<std::string> words = {}) {
        THarnessOptions o;
        o.gameFolder = dir_.path().string();
        o.frames = frames;
        o.words = std::move(words);
        return o;
    }
    // Changes the copy's database.
    void EditDatabase(const std::function<void()>& edit) {
        // Loads the copy's database, runs the edit, then writes the database back over the same
        // file in binary.
        const std::string file = (dir_.path() / "Varnow.ldb").string();
        TLcfDataBase db;
        db.LoadFromFile(file);
        edit();
        const lcf_builder::Bytes bytes = lcf_builder::SaveDatabase(db);
        // The temporary stream is flushed and closed at the end of this statement, before any run
        // reads the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    testing_support::TempDir dir_;
};

}  // namespace

TEST_F(DemoTitle, WindowSitsBelowThePictureWithTheTitleMusic) {
    THarnessOptions o = Options(120, {"TestPlay"});
    int x = 0, y = 0, width = 0, playing = 0;
    // The checks after RunHarness read the last values this callback stored.
    o.inspect = [&] {
        x = TitleScene->Window().X();
        y = TitleScene->Window().Y();
        width = TitleScene->Window().Width();
        playing = CantrelMusicPlaying();
    };
    RunHarness(o);
    // Terms of 8 bytes each: 8 * 6 + 16 = 64 wide, centred at x 128.
    EXPECT_EQ(width, 64);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 148);
    EXPECT_NE(playing, 0);
}

TEST_F(DemoTitle, HideTitlePutsTheWindowAt88WithoutMusic) {
    THarnessOptions o = Options(60, {"TestPlay", "HideTitle"});
    int y = 0, playing = 1;
    bool open = false;
    o.inspect = [&] {
        y = TitleScene->Window().Y();
        open = TitleScene->Window().IsOpen();
        playing = CantrelMusicPlaying();
    };
    RunHarness(o);
    // With HideTitle, the window stands at y 88 and not at 148 as it does below the picture.
    EXPECT_EQ(y, 88);
    EXPECT_TRUE(open);  // no opening animation
    EXPECT_EQ(playing, 0);
}

TEST_F(DemoTitle, ContinueWithoutSavesIsGreyAndStaysOnTheTitle) {
    THarnessOptions o = Options(120, {"TestPlay", "HideTitle"});
    // Down at frame 60 moves the cursor to continue (1). Decision at frame 80, with no save, must
    // leave the cursor there.
    ParseKeyScript("down@60 decision@80", o.keys);
    bool hasSave = true;
    int cursor = -1;
    o.inspect = [&] {
        hasSave = TitleScene->HasSave();
        cursor = TitleScene->Window().Cursor();
    };
    THarnessResult r = RunHarness(o);
    EXPECT_FALSE(hasSave);
    EXPECT_EQ(cursor, 1);
    // The run ends in scene 6, the same number the next test reaches after cancelling the load
    // screen.
    EXPECT_EQ(r.sceneNumber, 6);
}

TEST_F(DemoTitle, ContinueWithASaveGoesToTheLoadScreenAndBackWithTheCursorOnContinue) {
    // First run: a new game saved to slot 1.
    THarnessOptions first = Options(200, {"TestPlay", "HideTitle"});
    first.saveSlot = 1;
    ParseKeyScript("decision@60", first.keys);
    // This run must have written slot 1, or the second run has no save to continue.
    ASSERT_TRUE(RunHarness(first).saved);
    // Second run: continue, then cancel the load screen.
    THarnessOptions o = Options(260, {"TestPlay", "HideTitle"});
    // Decision at frame 80 opens the load screen, and cancel at frame 130 returns to the title.
    ParseKeyScript("down@60 decision@80 cancel@130", o.keys);
    bool hasSave = false;
    int cursor = -1;
    o.inspect = [&] {
        hasSave = TitleScene->HasSave();
        cursor = TitleScene->Window().Cursor();
    };
    THarnessResult r = RunHarness(o);
    EXPECT_TRUE(hasSave);
    EXPECT_EQ(r.sceneNumber, 6);
    EXPECT_EQ(cursor, 1);
}

TEST_F(DemoTitle, WithoutATitlePictureTheLogoIsGoneFromBehindTheMenu) {
    EditDatabase([] { DbSystem->titlePicture.clear(); });
    THarnessOptions o = Options(320);  // the logo first
    bool open = false;
    int logoPixels = 0;
    o.inspect = [&] {
        const TLcfWindow& w = TitleScene->Window();
        open = w.IsOpen();
        const TSorvoBoard& board = GameDraw->Board();
        // The top-left pixel is taken as the background. Any pixel outside the window's rectangle
        // that differs from it counts as logo.
        const auto blank = board.ScanLine(0)[0];
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inWindow = x >= w.X() && x < w.X() + w.Width() && y >= w.Y() && y < w.Y() + w.Height();
                if (!inWindow && board.ScanLine(y)[x] != blank) ++logoPixels;
            }
    };
    RunHarness(o);
    ASSERT_TRUE(open);
    EXPECT_EQ(logoPixels, 0);
}

TEST_F(DemoTitle, TheTitleAndTheBattleTestMusicStartWithoutFadeIn) {
    EditDatabase([] {
        // Fade-ins of 3000 are set in the stored records. Both runs expect the music that is
        // playing to start at fade-in 0.
        DbSystem->music[kMusicTitle].fadeIn = 3000;
        DbSystem->music[kMusicBattle].fadeIn = 3000;
    });
    TLcfMusic title, battle;
    THarnessOptions o = Options(60, {"TestPlay"});
    o.inspect = [&] { title = GameSystem->Music(kGameMusicCurrent); };
    RunHarness(o);
    EXPECT_FALSE(title.name.empty());
    EXPECT_EQ(title.fadeIn, 0);
    // The words start a battle test. The check inside the callback confirms that the battle music
    // record keeps its own fade-in.
    o = Options(30, {"BattleTest", "", "", "1", "0", "0", "0"});
    o.inspect = [&] {
        battle = GameSystem->Music(kGameMusicCurrent);
        EXPECT_EQ(battle.name, GameSystem->Music(kGameMusicBattle).name);
        EXPECT_EQ(GameSystem->Music(kGameMusicBattle).fadeIn, 3000);  // the record keeps its own
    };
    RunHarness(o);
    EXPECT_FALSE(battle.name.empty());
    EXPECT_EQ(battle.fadeIn, 0);
}
