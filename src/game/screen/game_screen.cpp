/*
 * Holds the state of the full-screen effects and steps it once per frame. Tone and flash fade
 * toward their targets, the shake swings the horizontal offset, weather particles move and
 * respawn, and a map animation advances its counter and fires its flashes and sounds. The Start
 * and Set methods only store targets and counts, and Update does the gradual work. DescribeField
 * binds the saved fields, and LoadFromStream rebuilds from them what is not saved, such as the
 * mist palette and opacities. Animation targets are reached by id at each use through
 * GameMapAnimationTargets.
 */
#include "game/screen/game_screen.h"

#include <algorithm>
#include <cmath>

#include "data/clamp.h"
#include "data/database/database.h"
#include "data/errors.h"
#include "data/random.h"
#include "game/screen/round_even.h"
#include "graphics/animation_graphic.h"
#include "media/board/angle_tables.h"
#include "media/sheet/sheet.h"

TLcfgScreen* GameScreen = nullptr;
// May be null; each use in these files checks it before calling through it.
IMapAnimationTargets* GameMapAnimationTargets = nullptr;

namespace {

// The opacities of mist layers 1 and 2, indexed by weatherStrength 0-2: strength 1 gives 64 and
// 80.
constexpr std::array<int32_t, 3> kMistOpacity1{32, 64, 96};
constexpr std::array<int32_t, 3> kMistOpacity2{64, 80, 160};

// The particle sheet: a slanted streak (rows 0-23, one pixel at column
// 5 - row div 4) and a 2x2 dot (rows 24-25), colour 1 white.
std::unique_ptr<TSorvoSheet> MakeParticleSheet() {
    auto sheet = std::make_unique<TSorvoSheet>();
    sheet->Transparent = true;
    sheet->SetSize(6, 26);
    // Rows 0-3 set column 5 and rows 20-23 set column 0, so the streak leans one column left per
    // four rows down, the same slope as a rain drop's -1 x per +4 y in UpdateParticles.
    for (int32_t row = 0; row < 24; ++row) sheet->ScanLine(row)[5 - row / 4] = 1;
    for (int32_t row = 24; row < 26; ++row) sheet->ScanLine(row)[0] = sheet->ScanLine(row)[1] = 1;
    sheet->SetPaletteEntry(1, 255, 255, 255);
    sheet->UpdateColorTable();
    return sheet;
}

// The mist sheet: a 16x16 cell of random colours 1-3, and below it the four
// sand colours 4-7 in columns 0-3 of two rows.
std::unique_ptr<TSorvoSheet> MakeMistSheet() {
    auto sheet = std::make_unique<TSorvoSheet>();
    sheet->SetSize(16, 18);
    // Colours 1-3 give the mist its mottled texture; SetMistColors decides what those indices look
    // like for fog or sandstorm.
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t col = 0; col < 16; ++col) sheet->ScanLine(row)[col] = uint8_t(Random(3) + 1);
    for (int32_t row = 16; row < 18; ++row)
        for (int32_t col = 0; col < 4; ++col) sheet->ScanLine(row)[col] = uint8_t(4 + col);
    sheet->UpdateColorTable();
    return sheet;
}

}  // namespace

TLcfgScreen::TLcfgScreen()
    : particleSheet_(MakeParticleSheet()),
      mistSheet_(MakeMistSheet()),
      mistTiles_(std::make_unique<TSorvoSheet>()),
      animation_(std::make_unique<TLcfAnimationGraphic>()) {
    Clear();
}

TLcfgScreen::~TLcfgScreen() = default;

// Binds each saved field to its field id. The second argument matches the field's initial value:
// 100 for the tone, 0 elsewhere. Ids not listed are ignored, and the reading flag is not used.
void TLcfgScreen::DescribeField(int id, TCatalogVarData& d, bool) {
    switch (id) {
    case 1: case 2: case 3: case 4: d.SetInteger(&toneTarget[size_t(id - 1)], 100); break;
    case 11: case 12: case 13: case 14: d.SetDouble(&tone[size_t(id - 11)], 100); break;
    case 15: d.SetInteger(&toneFrames, 0); break;
    case 20: d.SetInteger(&flashMode, 0); break;
    case 21: d.SetInteger(&flashRed, 0); break;
    case 22: d.SetInteger(&flashGreen, 0); break;
    case 23: d.SetInteger(&flashBlue, 0); break;
    case 24: d.SetDouble(&flashStrength, 0); break;
    case 25: d.SetInteger(&flashFrames, 0); break;
    case 30: d.SetInteger(&shakeMode, 0); break;
    case 31: d.SetInteger(&shakeStrength, 0); break;
    case 32: d.SetInteger(&shakeSpeed, 0); break;
    case 33: d.SetInteger(&shakeX, 0); break;
    case 34: d.SetInteger(&shakeY, 0); break;
    case 35: d.SetInteger(&shakeFrames, 0); break;
    case 41: d.SetInteger(&weatherX, 0); break;
    case 42: d.SetInteger(&weatherY, 0); break;
    case 43: d.SetInteger(&animationId, 0); break;
    case 44: d.SetInteger(&animationTarget, 0); break;
    case 45: d.SetInteger(&animationCounter, 0); break;
    case 46: d.SetBoolean(&animationRunning, 0); break;
    case 47: d.SetBoolean(&animationWholeMap, 0); break;
    case 48: d.SetInteger(&weatherKind, 0); break;
    case 49: d.SetInteger(&weatherStrength, 0); break;
    default: break;
    }
}

// The base Clear runs first. Each particle then gets a random life and position so that, when
// weather starts, they do not all appear and die in step. Slot 0 is never touched because the
// array is 1-based.
void TLcfgScreen::Clear() {
    TCatalogBaseItem::Clear();
    repeatStrength_ = repeatFrames_ = 0;
    for (int i = 1; i <= kParticles; ++i) {
        TLcfgWeatherParticle& p = particles_[size_t(i)];
        p = TLcfgWeatherParticle{};
        p.life = Random(40);
        p.x = Random(320);
        p.y = Random(160);
    }
    mistOpacity1_ = mistOpacity2_ = 0;
}

void TLcfgScreen::LoadFromStream(ByteReader& r) {
    // Clear first resets every field and reseeds the particles; ReadFields then fills in what the
    // chunk holds.
    Clear();
    ReadFields(r);
    // Values a script or another program may have stored out of range
    // would index past the weather tables.
    weatherKind = Clamp(weatherKind, 0, 4);
    weatherStrength = Clamp(weatherStrength, 0, 2);
    // These are wrapped, not clamped, to one 320x160 screen in 1/16 px (5120 = 320*16, 2560 =
    // 160*16), the same period the scroll methods use: -16 becomes 5104.
    weatherX = int32_t(FloorMod(weatherX, 5120));
    weatherY = int32_t(FloorMod(weatherY, 2560));
    shakeX = Clamp(shakeX, -kShakeLimit, kShakeLimit);
    shakeY = Clamp(shakeY, -kShakeLimit, kShakeLimit);
    // The mist palette and opacities are not saved, so they are rebuilt from the loaded kind and
    // strength.
    SetMistColors();
}

void TLcfgScreen::ApplyTone(TSorvoColorControl& control) const {
    control.SetColors(TintRed(), TintGreen(), TintBlue(), TintSaturation(), flashRed, flashGreen, flashBlue,
                      FlashStrength(), true);
}

// Update moves the tone in fractions, so reads round it: 100.5 gives 100 and 101.5 gives 102.
int32_t TLcfgScreen::TintRed() const { return RoundEven(tone[0]); }
int32_t TLcfgScreen::TintGreen() const { return RoundEven(tone[1]); }
int32_t TLcfgScreen::TintBlue() const { return RoundEven(tone[2]); }
int32_t TLcfgScreen::TintSaturation() const { return RoundEven(tone[3]); }
int32_t TLcfgScreen::FlashStrength() const { return RoundEven(flashStrength); }

void TLcfgScreen::StartTint(int32_t red, int32_t green, int32_t blue, int32_t saturation, int32_t frames) {
    toneTarget = {red, green, blue, saturation};
    toneFrames = frames;
    // With 0 frames the tone jumps at once; otherwise Update closes the gap a share per frame.
    if (frames == 0)
        for (size_t i = 0; i < 4; ++i) tone[i] = toneTarget[i];
}

void TLcfgScreen::StartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames,
                             int32_t mode) {
    flashRed = red;
    flashGreen = green;
    flashBlue = blue;
    flashStrength = strength;
    flashFrames = frames;
    flashMode = mode;
    // The strength and length are also kept aside so Update can restart a kFlashRepeat flash each
    // time it runs out.
    repeatStrength_ = strength;
    repeatFrames_ = frames;
}

void TLcfgScreen::StopFlash() {
    // kFlashStopped blocks the repeat refill. With flashFrames at 0, the next Update subtracts the
    // whole strength, so the flash is gone after one frame.
    flashMode = kFlashStopped;
    flashFrames = 0;
}

void TLcfgScreen::StartShake(int32_t strength, int32_t speed, int32_t frames, int32_t mode) {
    shakeStrength = strength;
    shakeSpeed = speed;
    shakeFrames = frames;
    shakeMode = mode;
}

// A mode-2 shake is refilled by Update, so this alone does not end it; the
// event command starts its endless shake in mode 1 with 65535 frames, which
// this does end.
void TLcfgScreen::StopShake() { shakeFrames = 0; }

void TLcfgScreen::SetWeather(int32_t kind, int32_t strength) {
    weatherKind = Clamp(kind, 0, 4);
    weatherStrength = Clamp(strength, 0, 2);
    SetMistColors();
}

// Only fog and sandstorm draw mist, so only they recolour it. Sand colours 4-7 are what DrawSand
// takes from rows 16-17. The tiled copy gets the same palette so both mist layers match.
void TLcfgScreen::SetMistColors() {
    TSorvoSheet& mist = *mistSheet_;
    if (weatherKind == kFog) {
        mist.SetPaletteEntry(1, 255, 255, 255);
        mist.SetPaletteEntry(2, 240, 240, 240);
        mist.SetPaletteEntry(3, 230, 230, 230);
    } else if (weatherKind == kSandstorm) {
        mist.SetPaletteEntry(1, 240, 240, 180);
        mist.SetPaletteEntry(2, 230, 230, 170);
        mist.SetPaletteEntry(3, 220, 220, 160);
        mist.SetPaletteEntry(4, 255, 255, 240);
        mist.SetPaletteEntry(5, 255, 255, 32);
        mist.SetPaletteEntry(6, 255, 180, 32);
        mist.SetPaletteEntry(7, 255, 32, 32);
    } else {
        // Other kinds return before the opacities change; DrawEffects draws no mist for them.
        return;
    }
    mist.UpdateColorTable();
    mistTiles_->Palette = mist.Palette;
    mistTiles_->UpdateColorTable();
    mistOpacity1_ = kMistOpacity1[size_t(weatherStrength)];
    mistOpacity2_ = kMistOpacity2[size_t(weatherStrength)];
}

void TLcfgScreen::ShowMapAnimation(int32_t id, int32_t mirrored, bool wholeMap, int32_t target) {
    // The id, target and counter are stored before the checks. animationRunning is set only after
    // the animation is found and the target exists, so a throw does not start it.
    animationId = id;
    animationTarget = target;
    animationCounter = 0;
    const TLcfAnimationItem* item = DbAnimation ? DbAnimation->FindAnimation(id) : nullptr;
    if (!item) throw Exception::FromId(65309);
    animation_->SetAnimation(item, mirrored, false);
    if (!GameMapAnimationTargets || !GameMapAnimationTargets->TargetExists(target))
        throw Exception::FromId(65281);
    animationRunning = 1;
    animationWholeMap = wholeMap ? 1 : 0;
}

void TLcfgScreen::ReloadMapAnimation() {
    // There is nothing to do unless the loaded save had an animation running with a positive id.
    if (!animationRunning || animationId <= 0) return;
    try {
        const TLcfAnimationItem* item = DbAnimation ? DbAnimation->FindAnimation(animationId) : nullptr;
        if (!item || !GameMapAnimationTargets || !GameMapAnimationTargets->TargetExists(animationTarget)) {
            StopMapAnimation();
            return;
        }
        // Mirroring is not among the saved fields, so the reload passes 0.
        animation_->SetAnimation(item, 0, false);
    } catch (const Exception&) {
        // The animation or its image went away with an edit of the game:
        // the save still loads, without the animation.
        StopMapAnimation();
    }
}

void TLcfgScreen::StopMapAnimation() { animationRunning = 0; }

void TLcfgScreen::MapRebuilt() {
    // The party and the vehicles are ids 10001-10004. Any other id is an event of the old map, so
    // its animation stops.
    if (animationTarget < IMapAnimationTargets::kParty || animationTarget > IMapAnimationTargets::kAirship)
        StopMapAnimation();
}

void TLcfgScreen::Update() {
    // The counters drop first, so the fades below divide by the frames still left after this one.
    if (toneFrames > 0) --toneFrames;
    if (flashFrames > 0) --flashFrames;
    if (shakeFrames > 0) --shakeFrames;

    // Each frame closes 1/(frames left + 1) of the gap, which lands exactly on the target when the
    // frames reach 0: tone 100 to 0 over 3 frames gives 66.7, 33.3, then 0.
    for (size_t i = 0; i < 4; ++i) tone[i] += (toneTarget[i] - tone[i]) / (double(toneFrames) + 1.0);

    // The flash fades toward 0 in the same way: strength 30 over 2 frames gives 15, then 0. A
    // repeating flash is then refilled from the values StartFlash kept.
    flashStrength -= flashStrength / (double(flashFrames) + 1.0);
    if (flashFrames == 0 && flashMode == kFlashRepeat) {
        flashStrength = repeatStrength_;
        flashFrames = repeatFrames_;
    }

    if (shakeFrames > 0) {
        // The phase grows with speed and remaining frames and is used mod 256 as a table angle.
        // The target scales the table sine by 2*strength+1, and each step toward it is capped at
        // strength*speed/4+1: strength 5 with speed 4 moves at most 6 px per frame. The 64-bit
        // math keeps large saved values from overflowing.
        const int64_t turn = int64_t(shakeFrames) * (int64_t(shakeSpeed) + 2) * 4;
        const int64_t target = int64_t(std::trunc(TableSin(uint8_t(turn & 255)) * (2.0 * shakeStrength + 1.0)));
        const int64_t limit = int64_t(shakeStrength) * shakeSpeed / 4 + 1;
        const int64_t step = std::clamp<int64_t>(target - shakeX, -std::abs(limit), std::abs(limit));
        shakeX = int32_t(Clamp<int64_t>(int64_t(shakeX) + step, -kShakeLimit, kShakeLimit));
        shakeY = 0;
    } else if (shakeMode == kShakeUntilStopped) {
        // An until-stopped shake that ran out is refilled here and swings again from the next
        // frame.
        shakeFrames = 65535;
    } else {
        // Any other finished shake snaps the offset back to 0.
        shakeX = shakeY = 0;
    }

    if (animationRunning) {
        // A save may hold any counter: it stops at the top instead of
        // wrapping round to a running animation.
        animationCounter = int32_t(std::min<int64_t>(int64_t(animationCounter) + 1, INT32_MAX));
        const TLcfAnimationItem* item = animation_->Animation();
        const int64_t frames = item ? item->FrameCount() : 0;
        // The counter is raised before use. With 3 frames, counters 1-5 show frames 0, 1, 1, 2, 2
        // and counter 6 stops it. Each frame's timing sounds play on an odd counter (1, 3, 5).
        if (animationCounter < frames * 2) {
            const int32_t frame = animationCounter / 2;
            const AnimationFlash screen = animation_->ScreenFlash(frame);
            // The screen flash starts with 0 frames in once mode, so the next Update clears it;
            // each step of the animation sets it again.
            StartFlash(screen.red, screen.green, screen.blue, screen.strength, 0, kFlashOnce);
            const AnimationFlash target = animation_->TargetFlash(frame);
            if (GameMapAnimationTargets && GameMapAnimationTargets->TargetExists(animationTarget))
                GameMapAnimationTargets->FlashTarget(animationTarget, target.red, target.green, target.blue,
                                                     target.strength);
            if (animationCounter % 2 == 1) animation_->PlayTimingSounds(frame);
        } else {
            StopMapAnimation();
        }
    }

    UpdateParticles();
}

void TLcfgScreen::UpdateParticles() {
    // Only rain and snow (particles 1-100) and sandstorm (3-255) move particles; fog has none.
    switch (weatherKind) {
    case kRain:
        // A live drop moves 4 down and 1 left per frame for 12 frames. A dead one respawns at a
        // random spot only when Random(10) returns 0, so drops restart at scattered times.
        for (int i = 1; i <= 100; ++i) {
            TLcfgWeatherParticle& p = particles_[size_t(i)];
            if (p.life > 0) {
                --p.life;
                p.x -= 1;
                p.y += 4;
            } else if (Random(10) == 0) {
                p.life = 12;
                p.x = Random(320);
                p.y = Random(160);
            }
        }
        break;
    case kSnow:
        // Snow flakes drift left and fall by random steps and live 30 frames, respawning only when
        // Random(20) returns 0.
        for (int i = 1; i <= 100; ++i) {
            TLcfgWeatherParticle& p = particles_[size_t(i)];
            if (p.life > 0) {
                --p.life;
                p.x -= Random(2);
                p.y += Random(2) + 2;
            } else if (Random(20) == 0) {
                p.life = 30;
                p.x = Random(320);
                p.y = Random(160);
            }
        }
        break;
    case kSandstorm:
        for (int i = 3; i <= kParticles; ++i) {
            TLcfgWeatherParticle& p = particles_[size_t(i)];
            if (p.life > 0) {
                --p.life;
                // The velocity is added to accX/accY each frame and their whole part to the
                // position, so a grain speeds up: with velX 2 it moves 2, 4, then 6 px across.
                // Opacity climbs 2 per frame from 180.
                p.accX += p.velX;
                p.accY += p.velY;
                p.x = ClampToInt32(int64_t(p.x) + int64_t(std::trunc(p.accX)));
                p.y = ClampToInt32(int64_t(p.y) + int64_t(std::trunc(p.accY)));
                p.opacity += 2;
            } else if (Random(10) == 0) {
                // A respawned grain takes random table angles and a radius of Random(80)+16. Its x
                // is stretched twice about column 160, and its velocity points the same way,
                // outward.
                const double c = TableCos(uint8_t(Random(127) + 1));
                const double s = TableSin(uint8_t(Random(127) + 1));
                const int32_t r = Random(80) + 16;
                p.life = 80;
                p.x = 160 + int32_t(std::trunc(r * c * 2));
                p.y = int32_t(std::trunc(r * s));
                p.opacity = 180;
                p.accX = p.accY = 0;
                p.velX = 2 * c;
                p.velY = 2 * s;
            }
        }
        break;
    default: break;
    }
}

// Each scroll wraps the weather offset (1/16 px) at one 320x160 screen: ScrollLeft(32) from
// weatherX 10 gives 5098.
void TLcfgScreen::ScrollDown(int32_t d) { weatherY = int32_t(FloorMod(int64_t(weatherY) - d, 2560)); }
void TLcfgScreen::ScrollUp(int32_t d) { weatherY = int32_t(FloorMod(int64_t(weatherY) + d, 2560)); }
void TLcfgScreen::ScrollRight(int32_t d) { weatherX = int32_t(FloorMod(int64_t(weatherX) + d, 5120)); }
void TLcfgScreen::ScrollLeft(int32_t d) { weatherX = int32_t(FloorMod(int64_t(weatherX) - d, 5120)); }
