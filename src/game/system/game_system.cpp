/*
 * Keeps the running game's system state (switches, variables, message and face settings, music,
 * system sounds, transitions and the window skin) and pushes its effects to an audio and a screen
 * interface. Music, sound, transition and skin settings are stored as overrides: while a setting
 * matches the database, its slot holds an empty name or a sentinel, and each getter then falls
 * back to the database record through Db(). Clear and LoadFromStream both reset the fields first.
 * They then reload the skin, lock the system sounds and load the face, so the screen and audio
 * follow the stored state. The sound roles from kSoundCursor to kSoundBuzzer stay locked in the
 * audio backend through a per-path reference count that HoldSound and ReleaseSound share.
 */
#include "game/system/game_system.h"

#include <algorithm>

#include "data/asset_lookup.h"
#include "data/database/database.h"
#include "data/folders.h"
#include "game/system/system_hooks.h"

TLcfgSystem* GameSystem = nullptr;

namespace {

// Database music record standing behind each override slot; -1 for the
// slots that are the state's own (current, before boarding and so on).
constexpr std::array<int, kGameMusicCount> kDbMusicOf = {
    kMusicTitle, kMusicBattle, kMusicVictory, kMusicInn, -1, -1, -1, -1,
    kMusicBoat, kMusicShip, kMusicAirship, kMusicGameOver,
};

bool IsOverrideSlot(int slot) { return kDbMusicOf[size_t(slot)] >= 0; }

}  // namespace

// A null audio or screen interface is replaced by a default one that this object owns; Clear runs
// last because it already calls into both.
TLcfgSystem::TLcfgSystem(ISystemAudio* audio, ISystemScreen* screen) : audio_(audio), screen_(screen) {
    if (!audio_) {
        ownAudio_ = std::make_unique<TCantrelSystemAudio>();
        audio_ = ownAudio_.get();
    }
    if (!screen_) {
        ownScreen_ = std::make_unique<TGameSystemScreen>(nullptr);
        screen_ = ownScreen_.get();
    }
    Clear();
}

// Drops this object's hold on each kept sound role, so every path these roles locked is unlocked
// once its count reaches zero.
TLcfgSystem::~TLcfgSystem() {
    ReleaseSystemSounds();
}

// Without a loaded database (DbSystem null), every fallback reads a default-constructed record, so
// the getters work before loading.
const TLcfSystem& TLcfgSystem::Db() const {
    static const TLcfSystem kBlank;
    return DbSystem ? *DbSystem : kBlank;
}

// Maps a catalogue field id to the member it reads or writes; an id that is neither listed nor
// inside the three ranges below describes nothing.
void TLcfgSystem::DescribeField(int id, TCatalogVarData& d, bool reading) {
    switch (id) {
    case 1: d.SetFixed(&scene, 1); return;
    case 11: d.SetInteger(&frameCount, 0); return;
    case 21: d.SetString(&graphicName_, true); return;
    case 22: d.SetInteger(&graphicTiling_, 0); return;
    case 23: d.SetInteger(&graphicFont_, 0); return;
    case 31: d.SetInteger(&switches_.count, 0); return;
    case 32: d.SetBlock(&switches_.bytes); return;
    case 33: d.SetInteger(&variables_.count, 0); return;
    case 34: d.SetBlock(&variables_.bytes); return;
    case 41: d.SetInteger(&messageTransparent, 0); return;
    case 42: d.SetInteger(&messagePosition, 2); return;
    case 43: d.SetBoolean(&messageAvoidsParty, 1); return;
    case 44: d.SetBoolean(&eventsMoveDuringMessages, 0); return;
    case 51: d.SetString(&faceName, true); return;
    case 52: d.SetInteger(&faceIndex, 0); return;
    case 53: d.SetInteger(&faceRight, 0); return;
    case 54: d.SetBoolean(&faceMirrored, 0); return;
    case 55: d.SetBoolean(&faceShown, 0); return;
    case 61: d.SetBoolean(&musicFaded, 0); return;
    case 121: d.SetBoolean(&teleportAllowed, 1); return;
    case 122: d.SetBoolean(&escapeAllowed, 1); return;
    case 123: d.SetBoolean(&saveAllowed, 1); return;
    case 124: d.SetBoolean(&mainMenuAllowed, 1); return;
    case 125: d.SetString(&mapBattleBackground, true); return;
    case 131: d.SetInteger(&saveCount, 0); return;
    case 132: d.SetInteger(&lastSaveSlot, 1); return;
    case 140: d.SetBoolean(&battleWaitMode, 0); return;
    }
    // Indexed ranges: id 71 + slot for music, 91 + index for sounds and 111 + index for
    // transitions; for example, id 73 describes music_[2].
    if (id >= 71 && id < 71 + kGameMusicCount) {
        d.SetRecord(&music_[size_t(id - 71)]);
    } else if (id >= 91 && id < 91 + kSystemSoundCount) {
        d.SetRecord(&sounds_[size_t(id - 91)]);
    } else if (id >= 111 && id < 111 + kSystemTransitionCount) {
        d.SetFixed(&transitions_[size_t(id - 111)], 1);
    }
    (void)reading;
}

// Restores defaults without touching the screen or audio; callers follow it with the reload steps.
void TLcfgSystem::ResetFields() {
    TCatalogBaseItem::Clear();
    scene = kSceneField;
    switches_.Resize(0);
    variables_.Resize(0);
    for (int i = 0; i < kGameMusicCount; ++i) {
        music_[size_t(i)].Clear();
        // Overrides are absent while their name is empty; the state's own
        // records start as silence.
        if (IsOverrideSlot(i)) music_[size_t(i)].name.clear();
    }
    for (auto& s : sounds_) {
        s.Clear();
        s.name.clear();
    }
    // Every transition starts as the sentinel that means use the database value.
    transitions_.fill(kDatabaseTransition);
    mapBattleTerrain = 0;
}

// Order matters: the skin, sounds and face are loaded from the fields just reset.
void TLcfgSystem::Clear() {
    ResetFields();
    ReloadSkin();
    PreloadSystemSounds();
    LoadFace();
}

void TLcfgSystem::LoadFromStream(ByteReader& r) {
    ResetFields();
    ReadFields(r);
    // Counts from a file obey the same caps as the setters; the blocks are
    // brought to their counts, zero-filled, so count and block agree.
    switches_.Resize(std::clamp(switches_.count, 0, kMaxSwitchId));
    variables_.Resize(std::clamp(variables_.count, 0, kMaxVariableId));
    ReloadSkin();
    PreloadSystemSounds();
    LoadFace();
}

// --- Switches and variables ---------------------------------------------------

bool TLcfgSystem::GetSwitch(int32_t id) const {
    // Ids past the current length read as false, because the block only grows when a switch is
    // set.
    if (id < 1 || id > switches_.Length()) return false;
    return switches_.Get(id - 1) != 0;
}

void TLcfgSystem::SetSwitch(int32_t id, bool value) {
    if (id < 1 || id > kMaxSwitchId) return;
    // Grows on demand: setting switch 10 when the length is 3 resizes to 10 and writes index 9;
    // ids above kMaxSwitchId are dropped without notice.
    if (id > switches_.Length()) switches_.Resize(id);
    switches_.Set(id - 1, value ? 1 : 0);
}

int32_t TLcfgSystem::GetVariable(int32_t id) const {
    // Unset or out-of-range variables read as 0.
    if (id < 1 || id > variables_.Length()) return 0;
    return variables_.Get(id - 1);
}

void TLcfgSystem::SetVariable(int32_t id, int32_t value) {
    if (id < 1 || id > kMaxVariableId) return;
    if (id > variables_.Length()) variables_.Resize(id);
    variables_.Set(id - 1, value);
}

// --- Overrides -----------------------------------------------------------------

const TLcfMusic& TLcfgSystem::Music(TLcfgMusicSlot slot) const {
    // An override slot with an empty name is absent and yields the database record, so slot 1 then
    // reads Db().music[kMusicBattle]; the state's own slots always return their own record.
    const TLcfMusic& own = music_[size_t(slot)];
    if (!IsOverrideSlot(slot) || !own.name.empty()) return own;
    return Db().music[size_t(kDbMusicOf[size_t(slot)])];
}

void TLcfgSystem::SetMusic(TLcfgMusicSlot slot, const TLcfMusic& music) {
    TLcfMusic& own = music_[size_t(slot)];
    // Music equal to the database record is stored as absent (empty name) rather than as a copy;
    // the old record's other fields stay but Music ignores them.
    if (IsOverrideSlot(slot) && music.Equals(Db().music[size_t(kDbMusicOf[size_t(slot)])])) {
        own.name.clear();
        return;
    }
    own = music;
}

const TLcfSound& TLcfgSystem::Sound(int index) const {
    // Out-of-range indices read sound 0 instead of failing.
    if (index < 0 || index >= kSystemSoundCount) index = 0;
    const TLcfSound& own = sounds_[size_t(index)];
    return own.name.empty() ? Db().sounds[size_t(index)] : own;
}

void TLcfgSystem::SetSound(int index, const TLcfSound& sound) {
    if (index < 0 || index >= kSystemSoundCount) return;
    // Only roles up to kSoundBuzzer are kept locked: the old path is released before the change
    // and the effective new path is held after it, so the per-path count stays balanced.
    const bool kept = index <= kSoundBuzzer;
    if (kept) ReleaseSound(index);
    TLcfSound& own = sounds_[size_t(index)];
    if (sound.Equals(Db().sounds[size_t(index)]))
        own.name.clear();
    else
        own = sound;
    // Holds the resolved sound, which is the database one when the override was just cleared.
    if (kept) HoldSound(index, SoundPath(Sound(index).name));
}

int32_t TLcfgSystem::Transition(int index) const {
    if (index < 0 || index >= kSystemTransitionCount) return 0;
    // kDatabaseTransition marks an absent override; whichever value is chosen passes through
    // TransitionType before it is returned.
    uint8_t own = transitions_[size_t(index)];
    return TransitionType(own != kDatabaseTransition ? own : Db().transitions[size_t(index)]);
}

void TLcfgSystem::SetTransition(int index, int32_t value) {
    if (index < 0 || index >= kSystemTransitionCount) return;
    // The value is normalised first, so a value that equals the database's after normalising is
    // stored as the sentinel.
    const uint8_t stored = uint8_t(TransitionType(value));
    transitions_[size_t(index)] =
        stored == TransitionType(Db().transitions[size_t(index)]) ? kDatabaseTransition : stored;
}

std::string TLcfgSystem::SystemGraphicName() const {
    return graphicName_.empty() ? Db().systemSkin : graphicName_;
}

// Tiling and font overrides count only while an override name is set.
int32_t TLcfgSystem::WindowTiling() const {
    return graphicName_.empty() ? Db().windowBackgroundMode : graphicTiling_;
}

int32_t TLcfgSystem::MessageFont() const { return graphicName_.empty() ? Db().font : graphicFont_; }

void TLcfgSystem::SetSystemGraphic(const std::string& name, int32_t tiling, int32_t font) {
    const TLcfSystem& db = Db();
    // If any one of the three differs from the database, all three are kept as an override; if all
    // three match, the override is cleared back to the database.
    if (name != db.systemSkin || tiling != db.windowBackgroundMode || font != db.font) {
        graphicName_ = name;
        graphicTiling_ = tiling;
        graphicFont_ = font;
    } else {
        graphicName_.clear();
        graphicTiling_ = 0;
        graphicFont_ = 0;
    }
    // The screen reloads in every case, even when nothing changed.
    ReloadSkin();
}

void TLcfgSystem::ReloadSkin() {
    const TLcfSystem& db = Db();
    // The frame image is passed only when the database enables the overlay; otherwise the name
    // passed is empty.
    screen_->LoadSkin(SystemGraphicName(), db.systemImage2, db.frameOverlay ? db.frameImage : std::string(),
                      WindowTiling(), MessageFont());
}

// --- Music and sound ---------------------------------------------------------------

void TLcfgSystem::PlayMusic(const TLcfMusic& music, bool force) {
    TLcfMusic& current = music_[kGameMusicCurrent];
    // The stream restarts only when forced, after a fade or stop, or when the name changes. If the
    // same tune is already playing, it keeps its position and only takes the new volume, tempo and
    // balance below.
    if (force || musicFaded || current.name != music.name) {
        // A tune that no file answers (or no name at all) still ends the
        // music that was playing: a map whose tune is missing is silent.
        const std::string path = MusicPath(music.name);
        if (path.empty()) audio_->StopMusic();
        else audio_->PlayMusic(path, music.fadeIn);
    }
    audio_->SetMusicVolume(music.volume);
    audio_->SetMusicTempo(music.tempo);
    audio_->SetMusicBalance(music.balance);
    // Recorded as current and unfaded whether or not a file was found.
    current = music;
    musicFaded = 0;
    screen_->RestartFrameClock();
}

void TLcfgSystem::FadeOutMusic(int32_t milliseconds) {
    // A second fade while already faded or stopped is ignored.
    if (musicFaded) return;
    audio_->FadeOutMusic(milliseconds);
    musicFaded = 1;
}

void TLcfgSystem::StopMusic() {
    audio_->StopMusic();
    // Marked faded so that the next PlayMusic restarts even the same tune.
    musicFaded = 1;
}

std::string TLcfgSystem::MusicPath(const std::string& name) {
    // An empty result means silence: the off marker, no name, or no matching file in the folder.
    if (name == kAudioOff || name.empty()) return {};
    auto path = FindAudioFile(name, "Music", kMusicExtensions);
    return path ? *path : std::string();
}

std::string TLcfgSystem::SoundPath(const std::string& name) {
    if (name == kAudioOff || name.empty()) return {};
    auto path = FindAudioFile(name, "Sound", kSoundExtensions);
    return path ? *path : std::string();
}

void TLcfgSystem::PlaySound(const TLcfSound& sound) {
    std::string path = SoundPath(sound.name);
    // A missing file is skipped without an error.
    if (path.empty()) return;
    audio_->PlaySound(path, sound.volume, sound.tempo, sound.balance);
}

void TLcfgSystem::StopAllSounds() { audio_->StopAllSounds(); }

void TLcfgSystem::HoldSound(int role, const std::string& path) {
    // Callers release the role first, because the role's previous path is overwritten here, not
    // released.
    heldSound_[size_t(role)] = path;
    if (path.empty()) return;
    int& holders = soundHolders_[path];
    ++holders;
    // The backend lock is taken for the first holder of a path, or again when the backend reports
    // that it no longer holds the path.
    if (holders == 1 || !audio_->SoundReallyLocked(path)) {
        // A slot still marked locked but emptied (a movie closes the wave
        // player) is let go first, so relocking does not take a second slot.
        audio_->UnlockSound(path);
        audio_->LockSound(path);
    }
}

void TLcfgSystem::ReleaseSound(int role) {
    // The role is cleared before anything else, so a second release of the same role finds an
    // empty path and returns.
    std::string path = std::move(heldSound_[size_t(role)]);
    heldSound_[size_t(role)].clear();
    if (path.empty()) return;
    auto it = soundHolders_.find(path);
    if (it == soundHolders_.end()) return;
    // Unlocks only when the last role holding this path lets go; two roles that share one file
    // unlock it on the second release.
    if (--it->second > 0) return;
    soundHolders_.erase(it);
    audio_->UnlockSound(path);
}

void TLcfgSystem::PreloadSystemSounds() {
    for (int role = kSoundCursor; role <= kSoundBuzzer; ++role) {
        std::string path = SoundPath(Sound(role).name);
        // Already kept in a slot that really holds it: nothing to do.
        if (!path.empty() && heldSound_[size_t(role)] == path && audio_->SoundReallyLocked(path)) continue;
        // Otherwise the old hold is dropped before the new one, so the counts stay right even when
        // the path is unchanged but no longer locked.
        ReleaseSound(role);
        HoldSound(role, path);
    }
}

void TLcfgSystem::PlayMovie(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Wave music is faded at once (and so marked faded): the replay below
    // then starts it afresh on the reopened player. Other music is not
    // touched, and the replay only sets its volume, tempo and balance.
    const std::string musicPath = MusicPath(music_[kGameMusicCurrent].name);
    if (!musicPath.empty() && IsRiffFile(musicPath)) FadeOutMusic(0);
    // The wave player stays closed for the whole movie. Reopen's destructor reopens it and relocks
    // the system sounds even if the movie throws, but in that case the music replay below does not
    // run.
    audio_->CloseWave();
    {
        struct Reopen {
            TLcfgSystem* self;
            ~Reopen() {
                self->audio_->OpenWave();
                self->PreloadSystemSounds();
            }
        } reopen{this};
        screen_->PlayMovie(RequireAssetFile(name, "Movie", kMovieExtensions), x, y, width, height);
    }
    TLcfMusic& current = music_[kGameMusicCurrent];
    current.fadeIn = 0;
    // Passed as a copy because PlayMusic assigns its argument to this same record; fadeIn was
    // zeroed so the replay starts without a fade-in.
    PlayMusic(TLcfMusic(current));
}

void TLcfgSystem::ReleaseSystemSounds() {
    for (int role = kSoundCursor; role <= kSoundBuzzer; ++role) ReleaseSound(role);
}

// --- Face -------------------------------------------------------------------------------

void TLcfgSystem::LoadFace() { screen_->LoadFace(faceName, faceIndex, faceMirrored != 0); }

void TLcfgSystem::ClearFace() {
    // Only the name is cleared; index, side and mirroring stay for the next face.
    faceName.clear();
    LoadFace();
}
