// The headless backend's virtual clock, timers and key script: every later
// test of scenes relies on them being deterministic.
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/message_box_text.h"

using namespace platform;

TEST(HeadlessPlatform, ClockMovesOnlyWhenAskedAndTimersFireInOrder) {
    HeadlessPlatform p;
    uint64_t start = p.NowMicros();
    std::vector<uint64_t> fired;
    auto timer = p.StartPeriodicTimer(10, [&] { fired.push_back(p.NowMicros() - start); });
    EXPECT_EQ(p.NowMicros(), start);
    p.SleepMicros(35'000);
    EXPECT_EQ(fired, (std::vector<uint64_t>{10'000, 20'000, 30'000}));
    timer.reset();
    p.SleepMicros(100'000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST(HeadlessPlatform, TapBetweenPumpsIsNotLost) {
    HeadlessPlatform p;
    p.TapKey(Key::Enter);
    p.PumpEvents();
    EXPECT_FALSE(p.IsKeyHeld(Key::Enter));
    EXPECT_TRUE(p.TakeKeyWentDown(Key::Enter));
    EXPECT_FALSE(p.TakeKeyWentDown(Key::Enter));
}

TEST(HeadlessPlatform, ScheduledKeysArriveAtTheirTime) {
    HeadlessPlatform p;
    uint64_t t = p.NowMicros();
    p.PressKey(Key::Up, t + 5000);
    p.ReleaseKey(Key::Up, t + 9000);
    p.PumpEvents();
    EXPECT_FALSE(p.IsKeyHeld(Key::Up));
    p.SleepMicros(5000);
    p.PumpEvents();
    EXPECT_TRUE(p.IsKeyHeld(Key::Up));
    p.WaitEvent(100);  // jumps to the release
    EXPECT_EQ(p.NowMicros(), t + 9000);
    EXPECT_FALSE(p.IsKeyHeld(Key::Up));
}

TEST(HeadlessPlatform, FramesAndAudioAreCaptured) {
    HeadlessPlatform p;
    std::vector<uint16_t> pixels(320 * 240, 0xF800);
    p.GetDisplay().Present(pixels.data(), 320, 240, 320, Rect{0, 0, 320, 240});
    ASSERT_EQ(p.display().frames.size(), 1u);
    EXPECT_EQ(p.display().frames.back().pixels[100], 0xF800);
    EXPECT_TRUE(p.OpenAudio([](int16_t* out, int frames) {
        for (int i = 0; i < frames * 2; ++i) out[i] = 7;
    }));
    auto samples = p.RenderAudio(4);
    EXPECT_EQ(samples.size(), 8u);
    EXPECT_EQ(samples[7], 7);
}

TEST(HeadlessPlatform, MessageBoxesAreRecordedWithTheirDetailAndLaidOutInLinesThatFitAScreen) {
    HeadlessPlatform p;
    const std::string text =
        "No game was found in the folder /home/player/Downloads/some games/The Lantern of Varrow/: it holds no "
        "Varnow.ldb. To play a game, start varnow from inside the game's folder (cd GAME && varnow).";
    const std::string detail =
        "/home/player/a-rather-long-folder-name/another-long-folder-name/and-one-more/Map0001.lmu: gone";
    p.ShowMessageBox("Varnow", text, true, detail);
    ASSERT_EQ(p.messageBoxes.size(), 1u);
    const RecordedMessageBox& box = p.messageBoxes[0];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.detail, detail);
    // The text, an empty line, the detail; no line over 70 characters, no
    // word lost, paths broken after a separator.
    EXPECT_EQ(box.shown,
              "No game was found in the folder /home/player/Downloads/some games/The\n"
              "Lantern of Varrow/: it holds no Varnow.ldb. To play a game, start\n"
              "varnow from inside the game's folder (cd GAME && varnow).\n"
              "\n"
              "/home/player/a-rather-long-folder-name/another-long-folder-name/\n"
              "and-one-more/Map0001.lmu: gone");
    // A box with no detail has no empty line; short lines and line breaks
    // stay as they are.
    EXPECT_EQ(MessageBoxText("One\ntwo", ""), "One\ntwo");
    // A word with no space or separator is cut at the width, never inside
    // a character of several bytes.
    EXPECT_EQ(WrapText(std::string(5, 'a') + "\xC3\xA9\xC3\xA9" + std::string(3, 'b'), 6),
              "aaaaa\xC3\xA9\n\xC3\xA9" "bbb");
    // Lines are measured in display columns: a wide character takes two
    // (so a box of Japanese text fits the screen too), a combining mark
    // none, and stays with the character it marks.
    std::string kana;
    for (int i = 0; i < 40; ++i) kana += "\xE3\x81\x82";  // あ
    EXPECT_EQ(WrapText("/tmp/" + kana), "/tmp/\n" + kana.substr(0, 35 * 3) + "\n" + kana.substr(35 * 3));
    EXPECT_EQ(WrapText("abe\xCC\x81" "cd", 3), "abe\xCC\x81\ncd");
    for (auto [c, columns] : {std::pair{U'A', 1}, {U'\u3042', 2}, {U'\uFF21', 2}, {U'\uFF71', 1}, {U'\uD55C', 2},
                              {U'\u0301', 0}, {U'\u3099', 0}, {U'\U00020B9F', 2}})
        EXPECT_EQ(DisplayColumns(c), columns) << uint32_t(c);
}
