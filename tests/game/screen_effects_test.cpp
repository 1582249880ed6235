// Screen effects: the tone fade, flashes, shakes, weather (every kind at
// every strength drawn with ASan watching), the battle animation on the map
// and the saved record.
#include <gtest/gtest.h>

#include <map>

#include "data/database/animation.h"
#include "data/database/database.h"
#include "effects_fixture.h"
#include "game/screen/game_screen.h"
#include "game/screen/screen_layers.h"
#include "graphics/animation_graphic.h"
#include "media/board/board.h"

using namespace effects_test;

namespace {

// Answers the map animation's target queries from a fixed table: the party at (160, 128) and event
// 5 at (40, 64). Any other id neither exists nor has a position. FlashTarget only counts its calls
// and keeps the last strength, so a test can check how often and how strongly a target was
// flashed.
struct FakeTargets : IMapAnimationTargets {
    std::map<int32_t, std::pair<int32_t, int32_t>> where{{IMapAnimationTargets::kParty, {160, 128}}, {5, {40, 64}}};
    int flashes = 0;
    // Starts at -1 so a test can tell "never flashed" apart from a flash of strength 0.
    int32_t lastStrength = -1;
    bool TargetExists(int32_t target) const override { return where.count(target) != 0; }
    bool TargetScreenPosition(int32_t target, int32_t& x, int32_t& y) const override {
        auto it = where.find(target);
        if (it == where.end()) return false;
        x = it->second.first;
        y = it->second.second;
        return true;
    }
    void FlashTarget(int32_t, int32_t, int32_t, int32_t, int32_t strength) override {
        ++flashes;
        lastStrength = strength;
    }
};

// Every drawing test draws into this 320x240 board, so weather and shake offsets are checked
// against a fixed screen size.
struct ScreenTest : EffectsFixture {
    TLcfgScreen screen;
    TSorvoBoard board;
    ScreenTest() { board.SetSize(320, 240); }
};

// The red channel heads to 0 over 30 updates. It must still differ from 0 after each of the first
// 29, so the fade cannot arrive early, and the 30th update must land exactly on the targets.
TEST_F(ScreenTest, TintReachesItsTargetExactlyOnTheLastUpdate) {
    screen.StartTint(0, 50, 200, 20, 30);
    for (int i = 1; i < 30; ++i) {
        screen.Update();
        ASSERT_NE(screen.tone[0], 0) << i;
    }
    screen.Update();
    EXPECT_EQ(screen.tone[0], 0);
    EXPECT_EQ(screen.tone[2], 200);
    EXPECT_EQ(screen.TintSaturation(), 20);

    // Writing fractional tones straight into the array shows that tone keeps values between whole
    // numbers and that the getters round them.
    screen.StartTint(100, 100, 100, 100, 0);
    EXPECT_EQ(screen.TintRed(), 100);  // at once
    screen.tone[0] = 100.5;
    screen.tone[1] = 101.5;
    EXPECT_EQ(screen.TintRed(), 100);  // ties go to the even neighbour
    EXPECT_EQ(screen.TintGreen(), 102);
}

// A repeating flash of strength 30 over 10 frames fades for 9 updates. The 10th update finds no
// frames left and reloads both the strength and the frame count.
TEST_F(ScreenTest, RepeatingFlashRestartsAndStopFlashEndsIt) {
    screen.StartFlash(31, 0, 0, 30, 10, TLcfgScreen::kFlashRepeat);
    for (int i = 0; i < 9; ++i) screen.Update();
    EXPECT_LT(screen.flashStrength, 30);
    EXPECT_GT(screen.flashStrength, 0);
    screen.Update();  // frames ran out: start again
    EXPECT_EQ(screen.flashStrength, 30);
    EXPECT_EQ(screen.flashFrames, 10);
    screen.Update();
    // Two updates after StopFlash both read 0, so the repeat mode does not bring the flash back
    // once it is stopped.
    screen.StopFlash();
    screen.Update();
    EXPECT_EQ(screen.FlashStrength(), 0);
    screen.Update();
    EXPECT_EQ(screen.FlashStrength(), 0);
}

// Strength 5 and speed 5 in the until-stopped mode run for 400 updates. Each step may move at most
// 5 * 5 / 4 + 1 = 7 pixels, the offset stays within 11, and the vertical offset never leaves 0.
// The widest swing must pass the strength of 5.
TEST_F(ScreenTest, ShakeStepsTowardTheSineAndModeTwoNeverEnds) {
    screen.StartShake(5, 5, 100, TLcfgScreen::kShakeUntilStopped);
    int32_t previous = 0, widest = 0;
    for (int i = 0; i < 400; ++i) {
        screen.Update();
        ASSERT_LE(std::abs(screen.shakeX - previous), 5 * 5 / 4 + 1);
        ASSERT_LE(std::abs(screen.shakeX), 11);
        ASSERT_EQ(screen.shakeY, 0);
        widest = std::max(widest, std::abs(screen.shakeX));
        previous = screen.shakeX;
    }
    EXPECT_GT(widest, 5);
    // Stopping a mode-2 shake only empties its frames, which Update refills.
    screen.StopShake();
    screen.Update();
    // 65535 is the frame count the until-stopped mode refills to.
    EXPECT_EQ(screen.shakeFrames, 65535);
    // The command's endless shake (mode 1, 65535 frames) does stop.
    screen.StartShake(5, 5, 65535, 1);
    screen.Update();
    screen.StopShake();
    screen.Update();
    // Mode 1 with 65535 frames drops back to an offset of 0 once StopShake has run and one update
    // has passed.
    EXPECT_EQ(screen.shakeX, 0);
    // Huge strengths and speeds from a script keep the offset within its
    // limit, and the mist and a loaded record add it without overflowing.
    screen.SetWeather(TLcfgScreen::kFog, 2);
    // Both extreme strengths run with the largest speed for 30 frames. The offset is checked after
    // every update and drawn with the fog on each time.
    for (int32_t strength : {INT32_MAX, INT32_MIN}) {
        screen.StartShake(strength, INT32_MAX, 30, 0);
        for (int i = 0; i < 30; ++i) {
            screen.Update();
            ASSERT_LE(std::abs(screen.shakeX), TLcfgScreen::kShakeLimit);
            screen.DrawEffects(board);
        }
    }
    // A record holding offsets far past the limit is saved and loaded into the live screen.
    // Loading clamps them to plus and minus kShakeLimit.
    TLcfgScreen hostile;
    hostile.shakeX = INT32_MAX;
    hostile.shakeY = INT32_MIN;
    ByteWriter w;
    hostile.SaveToStream(w);
    ByteReader r(w.Bytes());
    screen.LoadFromStream(r);
    EXPECT_EQ(screen.shakeX, TLcfgScreen::kShakeLimit);
    EXPECT_EQ(screen.shakeY, -TLcfgScreen::kShakeLimit);
}

// Kind 1 with strength 9 clamps the strength to 2. Kind 7 with strength -3 clamps the kind to 4
// and the strength to 0.
TEST_F(ScreenTest, WeatherStrengthAndKindAreKeptInRange) {
    screen.SetWeather(1, 9);
    EXPECT_EQ(screen.weatherStrength, 2);
    screen.SetWeather(7, -3);
    EXPECT_EQ(screen.weatherKind, 4);
    EXPECT_EQ(screen.weatherStrength, 0);

    TLcfgScreen hostile;
    hostile.weatherKind = 4;
    hostile.weatherStrength = 200;
    hostile.weatherX = -77;
    ByteWriter w;
    hostile.SaveToStream(w);
    ByteReader r(w.Bytes());
    screen.LoadFromStream(r);
    EXPECT_EQ(screen.weatherStrength, 2);
    // A loaded weatherX of -77 is wrapped into the 5120-wide range: -77 + 5120 = 5043.
    EXPECT_EQ(screen.weatherX, 5120 - 77);
    // The update and draw run on the clamped strength from the record.
    screen.Update();
    screen.DrawEffects(board);
}

// Each of the 12 kind and strength pairs starts from Clear and runs a shake. Over 300 frames it
// scrolls 37 right and 53 down each frame, 11100 and 15900 in all, so both weather coordinates
// wrap many times while drawing.
TEST_F(ScreenTest, EveryWeatherKindAtEveryStrengthDrawsInsideTheBoard) {
    for (int kind = 1; kind <= 4; ++kind)
        for (int strength = 0; strength <= 2; ++strength) {
            screen.Clear();
            screen.SetWeather(kind, strength);
            screen.StartShake(9, 9, 100, 0);
            for (int i = 0; i < 300; ++i) {
                screen.Update();
                screen.ScrollRight(37);
                screen.ScrollDown(53);
                screen.DrawEffects(board);
            }
            ASSERT_GE(screen.weatherX, 0);
            ASSERT_LT(screen.weatherY, 2560);
        }
}

TEST_F(ScreenTest, FogLayersAreTheMistCellRepeated) {
    screen.SetWeather(TLcfgScreen::kFog, 2);
    screen.StartShake(4, 4, 10, 0);
    for (int i = 0; i < 3; ++i) screen.Update();
    const int32_t shake = screen.shakeX;
    // A nonzero shake makes the comparison below prove that both mist layers move with it.
    ASSERT_NE(shake, 0);
    screen.DrawEffects(board);  // the first draw: both counters at 1

    // The layers cell by cell from the 16x16 mist sheet.
    TSorvoBoard expected;
    expected.SetSize(320, 240);
    // MistSheet hands back the screen's own sheet. Its opacity is changed only after the board was
    // drawn, to build the expected picture.
    TSorvoSheet& mist = screen.MistSheet();
    mist.Opacity = 96;
    for (int row = 0; row <= 14; ++row)
        for (int col = -16; col <= 19; ++col) expected.Draw(col * 16 + shake, row * 16, mist, TRect(0, 0, 16, 16));
    mist.Opacity = 160;
    // The second layer uses opacity 160 and sits 4 pixels higher than the first.
    for (int row = -16; row <= 15; ++row)
        for (int col = 0; col <= 20; ++col) expected.Draw(col * 16 + shake, row * 16 - 4, mist, TRect(0, 0, 16, 16));
    // Every pixel of the board must match the expected layers exactly.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(board.ScanLine(y)[x], expected.ScanLine(y)[x]) << x << "," << y;
}

TEST_F(ScreenTest, RainConsidersTwentyToAHundredParticles) {
    for (int strength : {0, 2}) {
        screen.Clear();
        screen.SetWeather(TLcfgScreen::kRain, strength);
        // Particles are numbered from 1 to 255. All are zeroed first, so only the two set below
        // can leave a mark.
        for (int i = 1; i <= 255; ++i) screen.Particle(i) = TLcfgWeatherParticle{};
        // One living particle just past the counted range, one inside it.
        const int inside = 40 * strength + 20;
        // The two particles differ only in their second field, 100 against 200, which puts their
        // marks at columns 105 and 205 of row 50.
        screen.Particle(inside) = TLcfgWeatherParticle{6, 100, 50, 0};
        screen.Particle(inside + 1) = TLcfgWeatherParticle{6, 200, 50, 0};
        board.Clear();
        screen.DrawEffects(board);
        EXPECT_NE(board.ScanLine(50)[105], 0);
        EXPECT_EQ(board.ScanLine(50)[205], 0);
    }
}

TEST_F(ScreenTest, SandGrainsAreDrawnWhetherAliveOrNot) {
    // Grains keep their place and opacity when their life runs out, and are
    // drawn all the same. Two draws in a row show the mist alike.
    screen.Clear();
    screen.SetWeather(TLcfgScreen::kSandstorm, 0);
    for (int i = 1; i <= 255; ++i) screen.Particle(i) = TLcfgWeatherParticle{};
    screen.Particle(3) = TLcfgWeatherParticle{0, 100, 100, 0};
    board.Clear();
    screen.DrawEffects(board);
    // The pixel under grain 3 with only its first field and last field at 0.
    const uint16_t mistOnly = board.ScanLine(100)[100];
    screen.Particle(3).opacity = 200;
    board.Clear();
    screen.DrawEffects(board);
    // A change to the opacity alone changes the pixel, so the grain is drawn even with its first
    // field at 0.
    EXPECT_NE(board.ScanLine(100)[100], mistOnly);
}

// Horizontally the weather layer wraps at 5120: left subtracts, 0 - 10 = 5110. Vertically it wraps
// at 2560: up adds, 2565 gives 5, and down subtracts, 5 - 6 = -1 gives 2559.
TEST_F(ScreenTest, WeatherLayerScrollsWithTheView) {
    screen.ScrollLeft(10);
    EXPECT_EQ(screen.weatherX, 5110);
    screen.ScrollUp(2565);
    EXPECT_EQ(screen.weatherY, 5);
    screen.ScrollDown(6);
    EXPECT_EQ(screen.weatherY, 2559);
}

// Builds animation 1 with 10 frames on a 480x192 image. A timing at frame 2 flashes the screen at
// strength 18 with a sound, and a timing at frame 4 flashes the target at strength 12. The
// animation database, the target table and the sound player are swapped in for each test.
struct MapAnimationTest : ScreenTest {
    TLcfAnimation animations;
    // The database pointer in place before the test, put back by the destructor.
    TLcfAnimation* savedDb = DbAnimation;
    FakeTargets targets;
    int sounds = 0;
    MapAnimationTest() {
        Image("cells", 480, 192);
        TLcfAnimationItem* a = animations.GetOrCreate(1);
        a->image = "cells";
        a->frames.SetCount(10);
        TLcfAnimationTimingItem* t = a->timings.Add();
        t->frame = 2;
        t->flashScope = TLcfAnimationTimingItem::kScreen;
        t->flashStrength = 18;
        t->sound.name = "boom";
        TLcfAnimationTimingItem* u = a->timings.Add();
        u->frame = 4;
        u->flashScope = TLcfAnimationTimingItem::kTarget;
        u->flashStrength = 12;
        // The test expects a single sound in all, so a timing with this name is not played.
        u->sound.name = "(OFF)";
        DbAnimation = &animations;
        GameMapAnimationTargets = &targets;
        // Counts every sound the animation graphic asks to play.
        TLcfAnimationGraphic::SetSoundPlayer([this](const TLcfSound&) { ++sounds; });
    }
    // Restores the three globals so later tests do not reach this fixture's destroyed members.
    ~MapAnimationTest() override {
        DbAnimation = savedDb;
        GameMapAnimationTargets = nullptr;
        TLcfAnimationGraphic::SetSoundPlayer(nullptr);
    }
};

TEST_F(MapAnimationTest, TenFramesRunTwentyUpdatesWithFlashesAndSounds) {
    screen.ShowMapAnimation(1, 0, false, 5);
    int ran = 0, strongest = 0;
    // The cap of 100 makes an animation that never ends fail the count instead of hanging the
    // test.
    while (screen.animationRunning && ran < 100) {
        screen.Update();
        screen.DrawMapAnimation(board);
        strongest = std::max(strongest, screen.FlashStrength());
        ++ran;
    }
    // Ten frames take twenty updates, two for each frame.
    EXPECT_EQ(ran, 20);
    // The counter stays where the animation ended, in the save too.
    EXPECT_EQ(screen.animationCounter, 20);
    {
        ByteWriter w;
        screen.SaveToStream(w);
        TLcfgScreen loaded;
        ByteReader r(w.Bytes());
        loaded.LoadFromStream(r);
        EXPECT_EQ(loaded.animationCounter, 20);
        EXPECT_FALSE(loaded.animationRunning);
    }
    EXPECT_EQ(sounds, 1);  // the timing at frame 2 plays once, on an odd counter
    EXPECT_EQ(strongest, 21);  // 18 * 7 / 6 at the timing's own frame
    EXPECT_EQ(targets.flashes, 19);
    EXPECT_EQ(targets.lastStrength, 0);

    // The party as target, which the fake table places at (160, 128).
    screen.ShowMapAnimation(1, 1, true, IMapAnimationTargets::kParty);
    screen.Update();
    screen.DrawMapAnimation(board);
    // A target at the far edge of the screen positions, under a shake.
    targets.where[5] = {INT32_MAX, INT32_MIN};
    screen.shakeX = screen.shakeY = TLcfgScreen::kShakeLimit;
    screen.ShowMapAnimation(1, 0, false, 5);
    screen.DrawMapAnimation(board);
    screen.ShowMapAnimation(1, 0, true, 5);
    screen.DrawMapAnimation(board);
    // An id with no target in the table raises at once.
    EXPECT_THROW(screen.ShowMapAnimation(1, 0, false, 99), Exception);
}

TEST_F(MapAnimationTest, ReloadStopsWhenTheTargetHasGoneAndARebuiltMapStopsItsEventsAnimations) {
    screen.ShowMapAnimation(1, 0, false, 5);
    screen.Update();
    ByteWriter w;
    screen.SaveToStream(w);

    targets.where.erase(5);  // the game was edited: event 5 is gone
    TLcfgScreen loaded;
    ByteReader r(w.Bytes());
    // The loaded record still runs even though event 5 is gone. Only ReloadMapAnimation checks the
    // target.
    loaded.LoadFromStream(r);
    EXPECT_TRUE(loaded.animationRunning);
    // Unlike ShowMapAnimation with an unknown target, reloading with a vanished target stops
    // quietly.
    EXPECT_NO_THROW(loaded.ReloadMapAnimation());
    EXPECT_FALSE(loaded.animationRunning);

    // A saved counter at the top of its range ends the animation, without
    // wrapping round.
    screen.animationCounter = INT32_MAX;
    screen.Update();
    EXPECT_FALSE(screen.animationRunning);
    EXPECT_EQ(screen.animationCounter, INT32_MAX);

    // A rebuilt map takes its events' animations along; the party and the
    // vehicles outlive it.
    targets.where[5] = {40, 64};
    targets.where[IMapAnimationTargets::kAirship] = {80, 64};
    screen.ShowMapAnimation(1, 0, false, 5);
    screen.Update();
    // The rebuild stops an animation on event 5 but keeps the counter at 1.
    screen.MapRebuilt();
    EXPECT_FALSE(screen.animationRunning);
    EXPECT_EQ(screen.animationCounter, 1);
    // Updating and drawing after the stop must do nothing harmful.
    screen.Update();
    screen.DrawMapAnimation(board);
    // Both the party and the airship are ids the rebuild leaves running.
    for (int32_t target : {IMapAnimationTargets::kParty, IMapAnimationTargets::kAirship}) {
        screen.ShowMapAnimation(1, 0, true, target);
        screen.Update();
        screen.MapRebuilt();
        EXPECT_TRUE(screen.animationRunning) << target;
        EXPECT_EQ(screen.animationCounter, 1) << target;
    }
}

TEST_F(ScreenTest, SavedRecordRoundTrips) {
    screen.StartTint(10, 20, 30, 40, 7);
    screen.Update();
    screen.StartFlash(1, 2, 3, 25, 9, 1);
    screen.StartShake(3, 4, 50, 2);
    screen.SetWeather(2, 1);
    screen.ScrollRight(99);
    screen.Update();
    ByteWriter w;
    screen.SaveToStream(w);
    TLcfgScreen copy;
    ByteReader r(w.Bytes());
    copy.LoadFromStream(r);
    // Saving the loaded copy again must give the same bytes, so every saved field survives a load.
    ByteWriter again;
    copy.SaveToStream(again);
    EXPECT_EQ(w.Bytes(), again.Bytes());
    EXPECT_EQ(copy.tone[0], screen.tone[0]);
    EXPECT_EQ(copy.shakeMode, 2);
    EXPECT_EQ(copy.weatherKind, 2);
    // The view scrolled right by 99 from 0.
    EXPECT_EQ(copy.weatherX, 99);
}

TEST(ScreenLayers, ScrollReachesOnlyTheLayersThatExist) {
    // With no GameScreen set, the call has nothing to move.
    ScrollScreenLayers(16, -16);  // none made: nothing happens
    TLcfgScreen screen;
    GameScreen = &screen;
    // Moving by -32 across and 48 down acts like ScrollLeft(32) and ScrollDown(48): 5120 - 32 and
    // 2560 - 48.
    ScrollScreenLayers(-32, 48);
    // Cleared before the checks, so no later test sees a pointer to this local screen.
    GameScreen = nullptr;
    EXPECT_EQ(screen.weatherX, 5120 - 32);
    EXPECT_EQ(screen.weatherY, 2560 - 48);
}

}  // namespace
