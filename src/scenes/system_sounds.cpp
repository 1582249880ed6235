/*
 * Plays the database's system sounds and slot music through GameSystem, and does nothing while
 * GameSystem is null; music starts with its fade-in zeroed.
 */
#include "scenes/system_sounds.h"

#include "game/system/game_system.h"

void PlaySystemSound(int role) {
    if (GameSystem) GameSystem->PlaySound(GameSystem->Sound(role));
}

void PlayMusicWithoutFade(TLcfgMusicSlot slot) {
    if (!GameSystem) return;
    TLcfMusic music = GameSystem->Music(slot);
    music.fadeIn = 0;
    GameSystem->PlayMusic(music);
}

void PlayTitleMusic() { PlayMusicWithoutFade(kGameMusicTitle); }
