// The battle's frame: set-up and start, the per-frame tick, the waits,
// the active-time gauges with the command queue and the ready list, and
// the end of the battle.

#include "scenes/battle/battle_scene.h"

#include <algorithm>
#include <cmath>

#include "data/database/battle.h"
#include "data/database/database.h"
#include "data/database/ground.h"
#include "data/database/item.h"
#include "data/database/status.h"
#include "data/database/system.h"
#include "data/database/vocabulary.h"
#include "game/actors/player.h"
#include "game/actors/player_item.h"
#include "game/enemies/monster.h"
#include "game/interpreter/battle_scripter.h"
#include "game/interpreter/scripter.h"
#include "game/party/party_info.h"
#include "game/screen/game_screen.h"
#include "game/system/game_system.h"
#include "graphics/graphics_files.h"
#include "graphics/system_graphic.h"
#include "media/input/multi_input.h"
#include "media/screen/sorvo_draw.h"
#include "media/sheet/sheet.h"
#include "scenes/debug/debug_scene.h"
#include "scenes/field/field_scene.h"
#include "scenes/game_main.h"
#include "scenes/startup.h"
#include "scenes/windows/message_window.h"

namespace {

// Gives back a reference to a static empty string when no vocabulary database is loaded. Callers
// can then test empty() and pass the text on without checking for null, and the reference stays
// valid after the call.
const std::string& Term(int id) {
    static const std::string empty;
    return DbVocabulary ? DbVocabulary->Get(id) : empty;
}

// These party and troop accessors give a count of 0 or a null pointer when their global is absent.
// Loops bounded by MemberCount() or EnemyCount() then run zero times, so they never reach Enemy()
// with no troop.
int MemberCount() { return GamePartyInfo ? GamePartyInfo->MemberCount() : 0; }
TLcfgPlayerItem* Member(int slot) { return GamePartyInfo ? GamePartyInfo->Member(slot) : nullptr; }
int EnemyCount() { return GameMonsters ? GameMonsters->Count() : 0; }
TLcfgMonsterItem* Enemy(int i) { return GameMonsters ? GameMonsters->Items(i) : nullptr; }

// Either side's battle animation.
bool AnimationRunning() {
    // True while either side plays a battle animation. RunGauges uses it to pause gauges and
    // queueing, and Tick uses it to hold back battle event pages.
    return (GameMonsters && GameMonsters->Animation().Active()) || (GamePlayers && GamePlayers->AnimationRunning());
}

// Plays the system sound stored at that index, and stays silent when no game system exists.
void Sound(int index) {
    if (GameSystem) GameSystem->PlaySound(GameSystem->Sound(index));
}

}  // namespace

// Sort key for drawing battlers: a lower depth sorts first, so it is drawn earlier and ends up
// underneath. Equal depths put the greater index first; for example, {depth 2, index 3} comes
// before {depth 2, index 0}.
bool CompareOrder(const TOrder& a, const TOrder& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.index > b.index;
}

// The status window's update hook drives the gauges, so RunGauges runs whenever Tick updates that
// window. The command window asks the scene whether escape is allowed. The scene registers itself
// as the battle link before resetting.
TLcfBattleScene::TLcfBattleScene() : backdrop_(std::make_unique<TSorvoSheet>()) {
    statusWindow.OnUpdate = [this] { RunGauges(); };
    commandWindow.EscapePossible = [this] { return EscapePossible(); };
    SetBattleLink(this);
    TLcfBattleScene::Reset();
}

TLcfBattleScene::~TLcfBattleScene() {
    // Unlinks only if the link still points here, so a scene that registered later stays linked.
    if (&BattleLink() == this) SetBattleLink(nullptr);
}

// Puts the scene back in its pre-battle state. Start calls it first, and EndBattle calls it before
// marking the battle as ended.
void TLcfBattleScene::Reset() {
    TLcfScene::Reset();
    // -1 marks a free queue entry. Every search over the queue stops at, or fills, the first -1.
    queue.fill(-1);
    // The field's windows follow this too: in layout 0 they are never
    // translucent once a battle scene exists.
    if (DbBattle && BattleLayout() == 0) DbBattle->translucentWindows = 0;
    // With started false, the next Update runs Start again.
    started = false;
    phase_ = kPartyCommand;
    backdrop_->FreePixels();
    for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&statusWindow, &partyCommandWindow, &commandWindow,
                                                            &skillWindow, &itemWindow, &targetWindow,
                                                            &monsterWindow, &messageWindow})
        w->CloseNow();
    statusWindow.backRequest = 0;
    commandingSlot = -1;
    itemTop = itemCursor = 0;
    escapeChance = 0;
    messageLinesUsed = 0;
    readyList.clear();
    targetingEnemies = 0;
    endState = kRunning;
    endCountdown = 0;
    defeatPending = victoryPending = 0;
    autoBattle = 0;
    lastTargetKind = 0;
    lastTargetIndex = -1;
    lastActorId = 0;
    chosenCommands.clear();
    // Enemy turns are on from the start, but events stay off until OpenPartyCommand switches them
    // on.
    enemyTurnsEnabled = 1;
    eventsEnabled = 0;
    holding = 0;
    if (GamePlayers) GamePlayers->ResetAnimation();
    if (GameMonsters) GameMonsters->Reset();
    if (GameBattleScripter) GameBattleScripter->Clear();
    for (TLcfgPanorama& layer : layers_) layer.Clear();
}

// --- Start ------------------------------------------------------------------------------

bool TLcfBattleScene::TerrainBackdrop() const {
    // True only for a positive terrain id whose ground entry has backdrop kind 1. Any other
    // terrain falls back to the named backdrop image.
    if (setup.terrainId <= 0 || !DbGround) return false;
    const TLcfGroundItem* terrain = DbGround->Find(setup.terrainId);
    return terrain && terrain->backdropKind == 1;
}

// Either configures the terrain's scrolling layers or loads the named image, never both. The
// pixels are freed first, so a previous image does not stay when neither applies.
void TLcfBattleScene::LoadBackdrop() {
    backdrop_->AutoSize = true;
    backdrop_->FreePixels();
    if (TerrainBackdrop()) {
        // Two scrolling layers over a 20 x 15 tile area that does not loop.
        const TLcfGroundItem& t = *DbGround->Find(setup.terrainId);
        layers_[0].Configure(t.layer1Image, true, 15, 20, t.layer1SpeedV, t.layer1SpeedH, false, false, false, false,
                             t.layer1SpeedV != 0, t.layer1SpeedH != 0, t.layer1ScrollV != 0, t.layer1ScrollH != 0);
        layers_[0].LoadFrame(t.layer1Image);
        if (t.layer2Shown) {
            // The second layer is set up like the first except for its eighth argument. Each
            // trailing flag comes from whether the ground entry's matching speed or scroll value
            // is non-zero.
            layers_[1].Configure(t.layer2Image, true, 15, 20, t.layer2SpeedV, t.layer2SpeedH, false, true, false,
                                 false, t.layer2SpeedV != 0, t.layer2SpeedH != 0, t.layer2ScrollV != 0,
                                 t.layer2ScrollH != 0);
            layers_[1].LoadFrame(t.layer2Image);
        }
        return;
    }
    // An empty name leaves the backdrop without pixels, and Draw then skips it because its width
    // is 0.
    if (!setup.backdrop.empty()) backdrop_->LoadFromFile(FindGraphicsFile("Backdrop", setup.backdrop), false);
}

// Setting the terrain id to 0 makes TerrainBackdrop() false, so the named image replaces any
// terrain layers from now on. The layers are cleared before reloading.
void TLcfBattleScene::ChangeBackdrop(const std::string& name) {
    setup.backdrop = name;
    setup.terrainId = 0;
    for (TLcfgPanorama& layer : layers_) layer.Clear();
    LoadBackdrop();
}

// Looks up the command recorded for this actor's id, and gives 0 when none is recorded.
int32_t TLcfBattleScene::ExecutingCommandId(const TLcfgPlayerItem& actor) const {
    const auto it = chosenCommands.find(actor.Id());
    return it == chosenCommands.end() ? 0 : it->second;
}

// Each average is floored at 1 to avoid dividing by zero. Troop 40 against party 50 gives
// 100*40/50 = 80, so the chance is 150-80 = 70. Troop 20 gives 150-40 = 110, clamped to 100. Troop
// 200 gives 150-400, clamped to 0.
int32_t TLcfBattleScene::ComputeEscapeChance() const {
    const int32_t troop = GameMonsters ? std::max(1, GameMonsters->AverageAgility()) : 1;
    const int32_t party = GamePartyInfo ? std::max(1, GamePartyInfo->AverageAgility()) : 1;
    const double chance = 150.0 - std::nearbyint(100.0 * double(troop) / double(party));
    return int32_t(std::clamp(chance, 0.0, 100.0));
}

// Shows one line in the battle message window, then waits between the minimum and total frames
// through WaitFrames.
void TLcfBattleScene::ShowLine(const std::string& text, int minimum, int total) {
    messageWindow.SetUp();
    messageWindow.SetLine(0, text);
    WaitFrames(minimum, total);
}

// Order matters here. The troop must be set up before the escape chance is computed from its
// agility, and the screen is shown before any start message.
void TLcfBattleScene::Start() {
    Reset();
    started = true;
    LoadBackdrop();
    // A back attack or pincer start cancels first strike, so the message test below does not treat
    // it as a first strike.
    if (setup.startCondition == kStartBackAttack || setup.startCondition == kStartPincer) setup.firstStrike = false;
    if (GameMonsters) GameMonsters->SetupTroop(setup.troopId);
    if (GamePlayers) {
        GamePlayers->PlaceForBattle();
        GamePlayers->ResetTurnCounts();
    }
    if (GamePartyInfo) GamePartyInfo->ResetTurns();
    if (GameMonsters) GameMonsters->ResetTurnCounts();
    if (GameScreen) GameScreen->StopFlash();
    escapeChance = ComputeEscapeChance();

    // Without a start transition, the board is simply brought to full brightness.
    const int32_t show = GameSystem ? GameSystem->Transition(kTransitionBattleStartShow) : kNoTransition;
    if (show != kNoTransition)
        ShowScreen(show);
    else
        GameDraw->Board().Brightness = 100;

    // The second start line is shown for 10 to 80 frames and closed before the main start message
    // is considered.
    if (!Term(TLcfVocabulary::kBattleStart2).empty()) {
        ShowLine(Term(TLcfVocabulary::kBattleStart2), 10, 80);
        messageWindow.CloseNow();
    }
    const int c = setup.startCondition;
    // Initiative, surround, or a first strike in a normal start shows the start message. Any other
    // positive condition waits the same 30 to 70 frames without text, and the rest go straight on.
    if (c == kStartInitiative || c == kStartSurround || (setup.firstStrike && c == kStartNormal)) {
        ShowLine(Term(TLcfVocabulary::kBattleStart), 30, 70);
        messageWindow.CloseNow();
    } else if (c > 0) {
        WaitFrames(30, 70);
    }
    if (GamePlayers) GamePlayers->UpdateFacing();
    if (GameMonsters) GameMonsters->UpdateFacing();
    OpenPartyCommand();
}

// Switches events on and plays every page with trigger 3 before the party gets its command. Layout
// 0 has no party command window and uses the monster window beside the status window at x 104. The
// other layouts put the status window at x 76, next to the party command window.
void TLcfBattleScene::OpenPartyCommand() {
    eventsEnabled = 1;
    RunBattleEvents(nullptr, 3);
    messageWindow.CloseNow();
    commandWindow.SetCursorVisible(false);
    const int layout = BattleLayout();
    statusWindow.Layout(layout == 0 ? 104 : 76);
    if (layout == 0) {
        monsterWindow.Layout();
        monsterWindow.SetActive(false);
        monsterWindow.SetCursorVisible(false);
    } else {
        partyCommandWindow.Place(MayEscapeFromPartyCommand());
        partyCommandWindow.SetCursorVisible(true);
        partyCommandWindow.SetActive(true);
        partyCommandWindow.SetCursor(0);
    }
    SetPhase(kPartyCommand);
}

// Escape from the party command is offered only while the party has taken no battle turn, the
// battle allows escape, and the start was a first strike, an initiative or a surround.
bool TLcfBattleScene::MayEscapeFromPartyCommand() const {
    if (!setup.escapeAllowed || (GamePartyInfo && GamePartyInfo->battleTurns != 0)) return false;
    const int c = setup.startCondition;
    return setup.firstStrike || c == kStartInitiative || c == kStartSurround;
}

bool TLcfBattleScene::EscapePossible() const {
    // The command window's escape needs escape allowed and a start condition from 0 to 3.
    return setup.escapeAllowed && setup.startCondition >= 0 && setup.startCondition <= 3;
}

bool TLcfBattleScene::BattleEventRunning() const { return GameBattleScripter && GameBattleScripter->IsRunning(); }

// --- Update -----------------------------------------------------------------------------

void TLcfBattleScene::Update() {
    // EndBattle, and RunBattleEvents on a game over, throw ELcfBattleEnd from inside nested frame
    // loops. The exception unwinds them all and is caught here, and the scene number set before
    // the throw decides the next scene.
    try {
        if (!started) Start();
        Tick();
        const int layout = BattleLayout();
        switch (phase_) {
            case kPartyCommand: {
                bool fight = false;
                if (layout == 0) {
                    // Layout 0 has no party command, so fighting starts at once.
                    fight = true;
                } else if (partyCommandWindow.Active() && GameInput && GameInput->IsPressed(TMultiInput::kDecision)) {
                    const int choice = partyCommandWindow.Cursor();
                    // Cursor 2 is escape. When it is refused, a buzzer plays and the phase stays
                    // at the party command.
                    if (choice == 2) {
                        if (MayEscapeFromPartyCommand()) {
                            Sound(kSoundDecision);
                            PartyFlee();
                        } else {
                            Sound(kSoundBuzzer);
                        }
                        break;
                    }
                    Sound(kSoundDecision);
                    // Cursor 1 is auto battle, and cursor 0 is fight.
                    autoBattle = choice == 1;
                    // This battle's flags: the actors' own settings stay as
                    // they are saved.
                    for (int i = 0; i < MemberCount(); ++i)
                        if (TLcfgPlayerItem* a = Member(i)) a->show.autoThisBattle = choice == 1 ? 1 : a->autoBattle;
                    fight = true;
                }
                // The windows slide out before the gauges start, so nothing is input during the
                // slide.
                if (fight) {
                    commandingSlot = -1;
                    SlideWindows(true);
                    StartGauges();
                }
                break;
            }
            case kGauges:
                // Only layouts 1 and 2 go back to the party command. The back request comes from
                // RunGauges seeing a cancel press, and it is cleared once the windows are back.
                if (layout != 0 && statusWindow.backRequest) {
                    Sound(kSoundCancel);
                    partyCommandWindow.SetEscapeEnabled(MayEscapeFromPartyCommand());
                    statusWindow.SetCursorVisible(false);
                    statusWindow.SetActive(false);
                    if (layout == 2) commandWindow.CloseNow();
                    SlideWindows(false);
                    partyCommandWindow.SetActive(true);
                    partyCommandWindow.SetCursorVisible(true);
                    phase_ = kPartyCommand;
                    statusWindow.backRequest = 0;
                } else {
                    // While the gauges run, turns already in the ready list keep being carried
                    // out.
                    ProcessReadyList();
                }
                break;
            case kActorCommand: ProcessReadyList(); break;
            case kFleeing: LeaveByFlight(); break;
            default: break;
        }
    } catch (const ELcfBattleEnd&) {
        // The battle is over; the scene number says where to go.
    }
}

// The status cursor points at the first queued actor, or at slot 0 when none is queued. Layout 1
// also places the commands beside it.
void TLcfBattleScene::StartGauges() {
    partyCommandWindow.SetActive(false);
    statusWindow.SetCursorVisible(false);
    statusWindow.SetActive(false);
    const int first = queue[0] >= 0 ? queue[0] : 0;
    statusWindow.PointAt(first);
    if (BattleLayout() == 1) PlaceCommandsFor(first);
    SetPhase(kGauges);
}

// One full frame run from inside a wait: input, battle logic, then drawing and the frame wait.
// WaitFrames and the event loop use it.
void TLcfBattleScene::NestedFrame() {
    if (GameInput) GameInput->Update();
    Tick();
    DrawAndWait();
}

// Nine frames of movement. Sliding out, k = 1 gives shift -12 and k = 9 gives -76, so the party
// command leaves the screen, the status window reaches x 0 and the commands reach x 244. Sliding
// back, k = 9 gives shift 0, which returns the status window to x 76. Input is flushed before and
// after, so presses made during the slide are dropped.
void TLcfBattleScene::SlideWindows(bool out) {
    if (BattleLayout() == 0) return;
    if (GameInput) GameInput->Flush();
    for (int k = 1; k <= 9; ++k) {
        const int32_t n = out ? k : 9 - k;
        const int32_t shift = out ? -8 * n - 4 : -8 * n;
        partyCommandWindow.MoveTo(shift, partyCommandWindow.Y());
        statusWindow.MoveTo(shift + 76, statusWindow.Y());
        commandWindow.MoveTo(shift + 320, commandWindow.Y());
        Tick();
        DrawAndWait();
    }
    if (GameInput) GameInput->Flush();
}

// --- Tick -------------------------------------------------------------------------------

void TLcfBattleScene::Tick() {
    // One frame of battle logic without drawing. The screen and both sides are updated first, then
    // the end countdown, the windows, the messages, the events, the layers, the timers and the
    // debug key.
    if (GameScreen) GameScreen->Update();
    if (GamePlayers) GamePlayers->UpdateBattle();
    if (GameMonsters) GameMonsters->Update();

    const bool scriptWaits = GameBattleScripter && (GameBattleScripter->IsWaiting() ||
                                                    GameBattleScripter->waitingForKey || GameBattleScripter->waitingForAnyKey);
    const bool messageOpen = GameMessageWindow && GameMessageWindow->IsVisible();
    // A pending defeat counts down and then does nothing else that frame: no windows, messages or
    // events. A pending victory also skips the frame until its countdown reaches exactly 0.
    // CheckBattleEnd sets either countdown to 60 frames.
    if (endState == kRunning) {
        if (defeatPending) {
            if (--endCountdown < 1) Defeat();
            ++statusWindow.counter;
            return;
        }
        if (victoryPending) {
            if (--endCountdown == 0)
                Victory();
            else
                return;
        }
        CheckBattleEnd();
        // Windows, and through the status window the gauges, stand still while a script waits, a
        // message is shown or the cancel key holds a wait.
        if (!scriptWaits && !messageOpen && !holding) {
            // RunGauges reads this during the updates below. A cancel counts only when the phase
            // was already kGauges before them, so a press that moves the phase to kGauges in this
            // frame does not also ask for the party command.
            phaseBeforeWindows_ = phase_;
            monsterWindow.RefreshList();
            monsterWindow.Update();
            commandWindow.Update();
            if (phase_ == kActorCommand && commandWindow.IsOpen() && !inCommandInput_) {
                // Target and list choices tick the battle themselves; the
                // flag keeps them from starting a second input.
                struct Guard {
                    bool& flag;
                    // The flag is cleared in a destructor, so it is also cleared when
                    // ActorCommandInput leaves through the battle-end exception.
                    ~Guard() { flag = false; }
                } guard{inCommandInput_};
                inCommandInput_ = true;
                ActorCommandInput();
            }
            // This update runs RunGauges through the hook set in the constructor.
            statusWindow.Update();
            partyCommandWindow.Update();
            skillWindow.Update();
            itemWindow.Update();
            targetWindow.Update();
        }
    } else if (endState == kVictoryUnderWay) {
        // While a victory is under way, only the status window keeps updating.
        statusWindow.Update();
    }
    // The message windows stop advancing while the battle script waits.
    if (!scriptWaits) {
        messageWindow.Update();
        if (GameMessageWindow) GameMessageWindow->Update();
    }
    // Battle event pages run through the battle interpreter while events
    // are enabled and no animation runs.
    if (eventsEnabled && !AnimationRunning() && GameBattleScripter) GameBattleScripter->Update();

    // The terrain layers scroll every frame, whatever the battle's state.
    for (TLcfgPanorama& layer : layers_) layer.AutoScroll();
    if (GamePartyInfo && (GamePartyInfo->TimerState(0).inBattle || GamePartyInfo->TimerState(1).inBattle)) {
        // A timer stops itself when it reaches 0, so the flags are taken
        // before the count.
        const bool flagged[2] = {GamePartyInfo->TimerState(0).inBattle != 0, GamePartyInfo->TimerState(1).inBattle != 0};
        GamePartyInfo->TickTimers();
        // A battle that is ending is not ended again: the frames its end
        // waits tick on, and a timer started at 0 never stops itself.
        for (int t = 0; t < 2 && endState != kEnded; ++t)
            if (flagged[t] && GamePartyInfo->TimerState(t).frames / 60 == 0) EndBattle(kAbort);
    }
    // In test play, holding F9 opens the debug scene inside the battle frame. The check for
    // GameInput here covers the input calls in RunDebugScene.
    if (TestPlayMode && GameInput && platform::Sys().IsKeyHeld(platform::Key::F9)) RunDebugScene();
}

// Runs the debug scene in its own loop until the scene number changes. BattleInProgress reports
// true during that time and is restored afterwards. Drawing is skipped while the lag is at least
// half the maximum, but the frame wait always runs.
void TLcfBattleScene::RunDebugScene() {
    if (!GameSystem || !DebugScene) return;
    GameSystem->scene = kSceneDebug;
    auto saved = DebugScene->BattleInProgress;
    DebugScene->BattleInProgress = [] { return true; };
    while (GameSystem->scene == kSceneDebug) {
        GameInput->Update();
        DebugScene->Update();
        if (GameDraw->GetLag() < GameDraw->MaxLag() / 2) {
            DebugScene->Draw();
            GameDraw->Flip();
        }
        GameDraw->WaitFrame();
    }
    DebugScene->BattleInProgress = saved;
}

// Runs between minimum+1 and total frames. For example, (10, 80) can be ended by decision or shift
// after 11 frames and otherwise ends after 80. While cancel is held, frames go on with holding
// set, which Tick uses to freeze the windows.
void TLcfBattleScene::WaitFrames(int minimum, int total) {
    holding = 0;
    if (GameInput) GameInput->Flush();
    for (int i = 0; i < total; ++i) {
        NestedFrame();
        if (i >= minimum && GameInput &&
            (GameInput->IsHeld(TMultiInput::kDecision) || GameInput->IsHeld(TMultiInput::kShift)))
            break;
    }
    while (GameInput && GameInput->IsHeld(TMultiInput::kCancel)) {
        holding = 1;
        NestedFrame();
    }
    holding = 0;
    // The flush keeps the key press that ended the wait from being read again by the next input
    // check.
    if (GameInput) GameInput->Flush();
}

// --- Gauges, queue and ready list -------------------------------------------------------

void TLcfBattleScene::SetQueuedActor(int i, int32_t slot) {
    // Only the first kQueue-1 entries can be written. The last entry stays -1 and ends every
    // search.
    if (i >= 0 && i < kQueue - 1) queue[size_t(i)] = slot;
}

// Out-of-range indexes read as -1, the empty entry.
int32_t TLcfBattleScene::QueuedActor(int i) const { return i >= 0 && i < kQueue ? queue[size_t(i)] : -1; }

// Removes only the first entry equal to the slot, moves the later entries down one and refills the
// last with -1. For example, [2, 0, -1, ...] without 2 becomes [0, -1, ...]. A slot that is not
// queued changes nothing.
void TLcfBattleScene::RemoveFromQueue(int slot) {
    for (int i = 0; i < kQueue - 1; ++i) {
        if (queue[size_t(i)] != slot) continue;
        for (int j = i; j < kQueue - 1; ++j) queue[size_t(j)] = queue[size_t(j + 1)];
        queue[kQueue - 1] = -1;
        return;
    }
}

// Runs each frame from the status window's update. It checks for the cancel that asks for the
// party command, grows the gauges, queues full actors, gives at most one enemy its turn, and in
// the gauge phase opens commands for the queue.
void TLcfBattleScene::RunGauges() {
    // Cancel while the gauges run asks for the party command again.
    if (BattleLayout() != 0 && phase_ == kGauges && phaseBeforeWindows_ == kGauges && GameInput &&
        GameInput->IsPressed(TMultiInput::kCancel))
        statusWindow.backRequest = 1;
    // Gauges stand still after the battle ends, while the status window is closed or while an
    // event page runs.
    if (endState != kRunning || !statusWindow.IsOpen() || BattleEventRunning()) return;
    if (phase_ != kPartyCommand && statusWindow.backRequest) return;
    bool someoneStands = false;
    for (int i = 0; i < MemberCount(); ++i)
        if (TLcfgPlayerItem* a = Member(i); a && !a->IsIncapacitated()) someoneStands = true;
    // With every member incapacitated, no gauge moves.
    if (!someoneStands) return;

    int64_t sum = 0;
    for (int i = 0; i < MemberCount(); ++i)
        if (TLcfgPlayerItem* a = Member(i); a && a->present) sum += a->EffectiveAgility();
    for (int i = 0; i < EnemyCount(); ++i)
        if (Enemy(i)->present) sum += Enemy(i)->EffectiveAgility();
    // A battle of agility 0 everywhere still moves (the divisor stays at
    // least 1).
    auto gain = [sum](const TLcfgUnitItem& b) {
        // Per-frame gain shrinks as total agility grows and rises with the battler's own agility.
        // With sum 300, agility 99 gives divisor 30000/100 = 300, so the gain is kFullGauge/300.
        // Agility 49 gives divisor 600, half that gain.
        const int64_t divisor = std::max<int64_t>(1, (sum * 100) / (int64_t(b.EffectiveAgility()) + 1));
        return kFullGauge / divisor;
    };
    const bool animation = AnimationRunning();
    const bool waitRule = !GameSystem || GameSystem->battleWaitMode == 0 || phase_ == kGauges;

    for (int i = 0; i < MemberCount(); ++i) {
        TLcfgPlayerItem* a = Member(i);
        if (!a || !a->CanAct()) continue;
        // An actor's gauge grows only while it has no turn under way (marker 0), outside the party
        // command, with no animation running and when the wait rule allows.
        if (a->actionMarker == 0 && phase_ != kPartyCommand && !animation && waitRule)
            a->gauge = int32_t(std::min<int64_t>(INT32_MAX, a->gauge + gain(*a)));
        // A full gauge is clamped to exactly full, and the slot is queued once in the first free
        // entry. During an animation the clamp still happens but queueing does not, so the actor
        // is queued only when a later gain pushes it over full again.
        if (a->gauge > kFullGauge) {
            a->gauge = kFullGauge;
            if (!animation) {
                for (int q = 0; q < kQueue - 1; ++q) {
                    if (queue[size_t(q)] == i) break;
                    if (queue[size_t(q)] == -1) {
                        queue[size_t(q)] = i;
                        break;
                    }
                }
            }
        }
    }
    // The first enemy found past full takes its turn with its gauge reset to 0 at once, and the
    // loop stops. At most one enemy becomes ready per frame, and the enemies after it do not gain
    // that frame.
    for (int i = 0; i < EnemyCount(); ++i) {
        TLcfgMonsterItem* e = Enemy(i);
        // Dead enemies never gain, and during an animation no enemy gains or acts.
        if (!e->IsAlive() || animation) continue;
        if (e->gauge > kFullGauge && enemyTurnsEnabled) {
            e->gauge = 0;
            e->actionMarker = 1;
            lastActorId = -1;
            EnemyReady(*e);
            break;
        }
        if (phase_ != kPartyCommand && e->actionMarker == 0 && waitRule)
            e->gauge = int32_t(std::min<int64_t>(INT32_MAX, e->gauge + gain(*e)));
    }
    // Only in the gauge phase, the first queued actor that can no longer act is dropped, at most
    // one per frame. Commands are then offered to the queue.
    if (phase_ != kGauges) return;
    for (int q = 0; q < kQueue - 1; ++q) {
        TLcfgPlayerItem* a = Member(queue[size_t(q)]);
        if (queue[size_t(q)] >= 0 && (!a || !a->CanAct())) {
            RemoveFromQueue(queue[size_t(q)]);
            break;
        }
    }
    CommandInputStart();
}

// Layout 0 opens the head of the queue's commands by itself. The other layouts work through the
// status window's cursor.
void TLcfBattleScene::CommandInputStart() {
    const int layout = BattleLayout();
    if (layout == 0) {
        // While an actor picks its target or list (the party changed under
        // it), no other actor's commands open before its choice is settled.
        if (commandWindow.Active()) {
            SetPhase(kActorCommand);
        } else if (queue[0] >= 0 && !inCommandInput_) {
            commandingSlot = queue[0];
            OpenActorCommands(queue[0]);
        }
        return;
    }
    // With the cursor shown, a queued actor that decides by itself is opened first. Otherwise a
    // decision press opens the actor under the cursor if its gauge is full.
    if (statusWindow.CursorVisible()) {
        for (int q = 0; q < kQueue - 1; ++q) {
            TLcfgPlayerItem* a = Member(queue[size_t(q)]);
            if (a && a->IsAlive() && DecidesByItself(*a)) {
                statusWindow.PointAt(queue[size_t(q)]);
                commandingSlot = queue[size_t(q)];
                OpenActorCommands(commandingSlot);
                return;
            }
        }
        TLcfgPlayerItem* a = Member(statusWindow.Cursor());
        if (a && a->gauge >= kFullGauge && GameInput && GameInput->IsPressed(TMultiInput::kDecision)) {
            Sound(kSoundDecision);
            commandingSlot = statusWindow.Cursor();
            OpenActorCommands(commandingSlot);
            return;
        }
        // The commands beside the status follow its cursor. Commands closed
        // by a cancel stay closed until the cursor moves on.
        TLcfgPlayerItem* under = Member(statusWindow.Cursor());
        if (under && !commandWindow.Active() && commandWindow.ActorId() != under->Id())
            PlaceCommandsFor(statusWindow.Cursor());
        return;
    }
    // With no cursor shown, the first queued actor brings the cursor up and gets its commands
    // placed beside the status window.
    if (queue[0] >= 0) {
        statusWindow.PointAt(queue[0]);
        statusWindow.SetCursorVisible(true);
        statusWindow.SetActive(true);
        PlaceCommandsFor(queue[0]);
    }
}

// When the command window is already active, only the phase is set, so a choice in progress is
// kept. New commands go to (28,160) in layout 0, (244,160) in layout 1 and (0,80) in layout 2.
void TLcfBattleScene::OpenActorCommands(int slot) {
    TLcfgPlayerItem* a = Member(slot);
    if (!a) return;
    if (!commandWindow.Active()) {
        partyCommandWindow.SetActive(false);
        statusWindow.SetActive(false);
        const int layout = BattleLayout();
        if (layout == 0) {
            statusWindow.SetCursorVisible(true);
            statusWindow.PointAt(slot);
        }
        const int32_t x = layout == 0 ? 28 : layout == 1 ? 244 : 0;
        const int32_t y = layout == 2 ? 80 : 160;
        commandWindow.PlaceFor(a->Id(), x, y, false);
        commandWindow.SetCursorVisible(true);
        commandWindow.SetActive(true);
    }
    SetPhase(kActorCommand);
}

// Counts a turn for the party and the actor. The actor joins the ready list only if its action has
// a target, is a basic action without one, or is chosen at the time of the turn.
void TLcfBattleScene::ActorReady(int slot) {
    TLcfgPlayerItem* a = Member(slot);
    if (!a) return;
    if (GamePartyInfo) GamePartyInfo->CountTurn();
    a->CountTurn();
    a->choosingAgain = false;
    const TLcfgUnitActItem& act = a->action;
    const bool basicWithoutTarget = act.basic == 0 || act.basic == 2 || act.basic == 6 || act.basic == 7 || act.basic == 8;
    if (act.targetKind != 0 || basicWithoutTarget || act.kind == TLcfgUnitActItem::kChooseAtTurn) {
        // An actor whose action was dropped chooses again while its entry
        // still stands at the head of the list: that entry carries the new
        // action. A second entry would give it a second turn (a defence,
        // whose action outlives the turn, would run twice).
        if (std::find(readyList.begin(), readyList.end(), a) == readyList.end()) readyList.push_back(a);
        if (act.kind == TLcfgUnitActItem::kChooseAtTurn) a->DecideAction();
    }
    commandWindow.SetCursorVisible(false);
    bool queued = false;
    // Whether the slot was queued must be read before RemoveFromQueue drops it. Only an actor that
    // was queued has its gauge emptied.
    for (int q = 0; q < kQueue - 1; ++q) queued = queued || queue[size_t(q)] == slot;
    RemoveFromQueue(slot);
    if (queued) {
        a->gauge = 0;
        // Its gauge stands until the turn is over. An actor left out of the
        // ready list has no turn to wait for.
        if (std::find(readyList.begin(), readyList.end(), a) != readyList.end()) a->actionMarker = 1;
    }
    if (GameBattleScripter) GameBattleScripter->ClearPageFlags();
}

// Counts a turn for the party and the enemy. An enemy that is present joins the end of the ready
// list.
void TLcfBattleScene::EnemyReady(TLcfgUnitItem& enemy) {
    if (GamePartyInfo) GamePartyInfo->CountTurn();
    enemy.CountTurn();
    if (enemy.present) readyList.push_back(&enemy);
    if (!readyList.empty()) readyList.back()->DecideAction();
    if (GameBattleScripter) GameBattleScripter->ClearPageFlags();
}

// Carries out only the head of the list. Trigger-1 pages play first. When ExecuteAction gives
// false, the head stays and is tried again on a later frame.
void TLcfBattleScene::ProcessReadyList() {
    if (victoryPending || defeatPending || readyList.empty()) return;
    TLcfgUnitItem* head = readyList.front();
    RunBattleEvents(head, 1);
    if (!ExecuteAction(*head)) return;
    if (head->IsEnemy()) RunBattleEvents(head, 2);
    // A defence keeps its action past the turn, and any other action is cleared.
    if (head->action.basic != TLcfgUnitActItem::kDefend) head->action.kind = TLcfgUnitActItem::kNone;
    if (head->IsEnemy()) {
        head->actionMarker = 0;
        eventsEnabled = 1;
    } else if (head->actionMarker == 1) {
        // An actor whose turn never began (it fell or left the party
        // meanwhile) is idle again; one that acts ends with its motion.
        head->actionMarker = 0;
    }
    // The head is erased by value, and only if it is still in the list, since the events and the
    // action may have changed the list.
    auto it = std::find(readyList.begin(), readyList.end(), head);
    if (it != readyList.end()) readyList.erase(it);
    CheckBattleEnd();
}

// Trigger-2 pages wait while a message is shown or the script waits. The other triggers always
// play.
void TLcfBattleScene::RunBattleEvents(TLcfgUnitItem* battler, int trigger) {
    const bool scriptWaits = GameBattleScripter && (GameBattleScripter->IsWaiting() ||
                                                    GameBattleScripter->waitingForKey || GameBattleScripter->waitingForAnyKey);
    if (trigger == 2 && (messageWindow.IsVisible() || (GameMessageWindow && GameMessageWindow->IsVisible()) || scriptWaits))
        return;
    CheckBattleEnd();
    // Every page that comes due now is played out before the turn goes on;
    // one page may make the next one's conditions hold.
    for (;;) {
        while (BattleEventRunning()) {
            // A page that stalls (a message on screen) switches events off;
            // here nothing else would switch them on again, so the page
            // would never finish.
            eventsEnabled = 1;
            if (GameInput) GameInput->Update();
            Tick();
            if (BattleEventRunning()) DrawAndWait();
        }
        // A page that ends the game ends the battle through the exception, without EndBattle.
        if (GameSystem && GameSystem->scene == kSceneGameOver) throw ELcfBattleEnd();
        CheckBattleEnd();
        if (!GameBattleScripter || !GameMonsters ||
            !GameBattleScripter->FindTriggeredPage(GameMonsters->GroupId(), trigger, battler))
            break;
    }
}

// Keeps the queued slots that are still below the member count, in their order, and packs them to
// the front. For example, [3, 1, -1, ...] with two members becomes [1, -1, ...]. Slot numbers are
// kept as they were.
void TLcfBattleScene::PartyShrank() {
    int w = 0;
    std::array<int32_t, kQueue> packed;
    packed.fill(-1);
    for (int q = 0; q < kQueue - 1; ++q)
        if (queue[size_t(q)] >= 0 && queue[size_t(q)] < MemberCount()) packed[size_t(w++)] = queue[size_t(q)];
    queue = packed;
    // Commands open (or a target or list being chosen from them) stay with
    // the actor they were opened for, at its new slot; an actor who left
    // has none.
    if (phase_ == kActorCommand) {
        commandingSlot = -1;
        for (int i = 0; i < MemberCount(); ++i)
            if (const TLcfgPlayerItem* m = Member(i); m && m->Id() == commandWindow.ActorId()) commandingSlot = i;
    }
    // The status window is rebuilt at its current x. Layouts 1 and 2 then get back the cursor's
    // visibility and activity, with the cursor on slot 0.
    const bool cursorShown = statusWindow.CursorVisible(), cursorActive = statusWindow.Active();
    statusWindow.CloseNow();
    statusWindow.Layout(statusWindow.X());
    // Layout 0 drops any open commands and returns to the gauges.
    if (BattleLayout() == 0) {
        SetPhase(kGauges);
        statusWindow.SetCursorVisible(false);
        commandWindow.CloseNow();
        return;
    }
    statusWindow.PointAt(0);
    statusWindow.SetCursorVisible(cursorShown);
    statusWindow.SetActive(cursorActive);
}

void TLcfBattleScene::RebuildBattleSprites(int32_t actorId) {
    // Rebuilds the battle sprites of the actor with that id.
    if (GamePlayers) GamePlayers->Get(actorId)->BuildBattleSprites();
}

// --- End --------------------------------------------------------------------------------

void TLcfBattleScene::CheckBattleEnd() {
    // An empty party ends the battle as an escape. EndBattle ends by throwing in every case, so
    // nothing below runs then.
    if (MemberCount() == 0) EndBattle(kEscape);
    bool allDown = true;
    for (int i = 0; i < MemberCount(); ++i)
        if (TLcfgPlayerItem* a = Member(i); a && !a->IsIncapacitated()) allDown = false;
    // A defeat is pending when every member present is incapacitated. The 60-frame countdown lets
    // Tick show the last frames before Defeat.
    defeatPending = allDown;
    if (defeatPending) {
        endCountdown = 60;
        return;
    }
    // Victory is pending when no monster is alive, and also when there is no monster list at all.
    const bool anyAlive = GameMonsters && GameMonsters->AliveCount() > 0;
    victoryPending = !anyAlive;
    if (victoryPending) {
        endCountdown = 60;
        monsterWindow.RefreshList();
    }
}

// Records the result kind, then resets the scene. endState is set to kEnded only after Reset,
// which sets it back to kRunning, so the timer check in Tick does not end the battle twice.
void TLcfBattleScene::EndBattle(int kind) {
    resultTarget.Write(uint8_t(kind));
    resultTarget.Reset();
    if (GamePlayers)
        for (int i = 0; i < GamePlayers->Count(); ++i) GamePlayers->Items(i)->EndBattle();
    const int32_t erase = GameSystem ? GameSystem->Transition(kTransitionBattleEndErase) : kNoTransition;
    // Without an erase the last battle picture stays for the field's show.
    if (erase != kNoTransition) EraseScreen(erase);
    Reset();
    endState = kEnded;
    if (GameScreen) GameScreen->StopFlash();

    // In battle test mode, 30 frames are shown and the program goes to game over, whatever the
    // result.
    if (BattleTestMode) {
        WaitFrames(30, 30);
        GameSystem->scene = kSceneGameOver;
        throw ELcfBattleEnd();
    }
    const bool defeatContinues = DbBattle && DbBattle->defeatContinues != 0;
    // A defeat goes to game over unless the caller handles it. It also requires that the battle
    // was started by an event or that the battle settings do not let play continue after a defeat.
    if (kind == kDefeat && !setup.defeatHandledByCaller && (setup.startedByEvent || !defeatContinues)) {
        GameSystem->scene = kSceneGameOver;
        throw ELcfBattleEnd();
    }
    if (GamePartyInfo) {
        GamePartyInfo->CountBattle();
        if (kind == kVictory) GamePartyInfo->CountVictory();
        if (kind == kEscape) GamePartyInfo->CountEscape();
        if (kind == kDefeat) GamePartyInfo->CountDefeat();
    }
    if (GameInterpreterHooks.map) GameInterpreterHooks.map->RefreshAll();
    GameSystem->scene = kSceneField;
    // Armour that guards against conditions cures them after the battle.
    for (int i = 0; i < MemberCount(); ++i) {
        TLcfgPlayerItem* a = Member(i);
        if (!a || !DbItem) continue;
        // Equipment slots 1 to 4 are checked. Items of kind 2 to 5 with condition mode 1 cure each
        // condition they list whose persistence is 0.
        for (int slot = 1; slot <= 4; ++slot) {
            const int32_t id = a->Equipment(slot);
            if (id <= 0) continue;
            const TLcfItemItem* item = DbItem->FindItem(id);
            if (item->kind < 2 || item->kind > 5 || item->conditionMode != 1) continue;
            for (int32_t c = 1; c <= (DbStatus ? DbStatus->Count() : 0); ++c)
                if (item->HasCondition(c) && DbStatus->FindStatus(c)->persistence == 0) a->CureCondition(c);
        }
    }
    // Only a defeat in a battle not started by an event teleports the party and starts the defeat
    // common event.
    if (kind == kDefeat && !setup.startedByEvent && DbBattle) {
        if (DbBattle->defeatTeleport && GameInterpreterHooks.field) {
            GameInterpreterHooks.field->RequestTeleport(DbBattle->teleportMap, DbBattle->teleportX,
                                                        DbBattle->teleportY, DbBattle->teleportDirection);
            GameInterpreterHooks.field->PerformTeleport();
        }
        if (GameScripter && DbBattle->defeatCommonEvent > 0) GameScripter->StartCommonEvent(DbBattle->defeatCommonEvent);
    }
    GameSystem->PlayMusic(GameSystem->MusicRecord(kGameMusicBeforeBattle));
    // The field's screen is shown only when it was not black before the battle, and the field
    // scene is marked as started so it does not set itself up again.
    if (FieldScene) {
        if (!screenWasBlack) {
            const int32_t show = GameSystem->Transition(kTransitionBattleEndShow);
            if (show != kNoTransition) FieldScene->ShowScreen(show);
            else GameDraw->Board().Brightness = 100;
        }
        FieldScene->started = true;
    }
    throw ELcfBattleEnd();
}

// --- Draw -------------------------------------------------------------------------------

void TLcfBattleScene::DrawBattlers() {
    // Enemies are keyed by troop index and actors by actor id. The battler lambda resolves each
    // kind from its own list.
    std::vector<TOrder> order;
    for (int i = 0; i < EnemyCount(); ++i)
        if (Enemy(i)->IsShown()) order.push_back({i, Enemy(i)->DrawOrder(), false});
    for (int i = 0; i < MemberCount(); ++i)
        if (TLcfgPlayerItem* a = Member(i)) order.push_back({a->Id(), a->DrawOrder(), true});
    std::sort(order.begin(), order.end(), CompareOrder);
    TSorvoBoard& board = GameDraw->Board();
    auto battler = [](const TOrder& o) -> TLcfgUnitItem* {
        if (o.isActor) return GamePlayers ? GamePlayers->Get(o.index) : nullptr;
        return Enemy(o.index);
    };
    for (const TOrder& o : order) {
        if (o.isActor)
            static_cast<TLcfgPlayerItem*>(battler(o))->DrawBattler(board);
        else
            Enemy(o.index)->Draw(board);
    }
    // An animation on a whole side goes over its battlers in drawing order.
    std::vector<int32_t> enemies, actors;
    // The index lists keep the sorted order, so each side's animation is drawn over its battlers
    // in the same order.
    for (const TOrder& o : order) (o.isActor ? actors : enemies).push_back(o.index);
    if (GameMonsters) GameMonsters->DrawAnimation(board, enemies);
    if (GamePlayers) GamePlayers->DrawAnimation(board, actors);
    const int32_t sy = GameScreen ? GameScreen->shakeY : 0;
    // Damage popups go over everything, shifted only by the vertical shake.
    for (const TOrder& o : order)
        if (TLcfgUnitItem* b = battler(o)) b->DrawPopup(board, 0, sy);
}

bool TLcfBattleScene::CommandWindowShown() const {
    // Only layout 2 hides the commands, and only when the actor under the status cursor fights
    // automatically in this battle.
    if (BattleLayout() != 2) return true;
    const TLcfgPlayerItem* under = Member(statusWindow.Cursor());
    return !(under && under->show.autoThisBattle);
}

// Drawing follows the painter's order: backdrop, battlers, screen effects, windows, messages,
// target marker, timers, then the frame overlay.
void TLcfBattleScene::Draw() {
    TSorvoBoard& board = GameDraw->Board();
    board.Clear();
    const int32_t shakeX = GameScreen ? GameScreen->shakeX : 0, shakeY = GameScreen ? GameScreen->shakeY : 0;
    if (TerrainBackdrop()) {
        const bool second = DbGround->Find(setup.terrainId)->layer2Shown != 0;
        // Rows -1 to 15 and columns -1 to 20 give 17 by 22 cells. They cover x from -16 to 336 and
        // y from -16 to 256.
        for (int n = 0; n < (second ? 2 : 1); ++n) {
            if (GameScreen) GameScreen->ApplyTone(layers_[size_t(n)].Sheet().ColorControl2);
            // Cells of 16 pixels from one beyond each edge, so that a shaken
            // screen shows no gap.
            for (int32_t row = -1; row <= 15; ++row)
                for (int32_t column = -1; column <= 20; ++column)
                    layers_[size_t(n)].DrawTile(board, 16 * column, 16 * row, shakeY, shakeX);
        }
    } else if (backdrop_->Width() > 0) {
        if (GameScreen) GameScreen->ApplyTone(backdrop_->ColorControl2);
        // The image is shifted only horizontally and is cut to 320 pixels wide at its own height.
        board.Draw(shakeX, 0, *backdrop_, RectOfSize(0, 0, 320, backdrop_->Height()));
    }
    DrawBattlers();
    if (GameScreen) GameScreen->DrawEffects(board);
    statusWindow.Draw();
    partyCommandWindow.Draw();
    skillWindow.Draw();
    itemWindow.Draw();
    targetWindow.Draw();
    monsterWindow.Draw();
    if (CommandWindowShown()) commandWindow.Draw();
    // While enemies are targeted and the monster window has conditions to show, its condition line
    // takes the place of the message window.
    if (!(targetingEnemies && monsterWindow.HasConditions())) messageWindow.Draw();
    if (GameMessageWindow) GameMessageWindow->Draw();
    if (targetingEnemies && GameSystemGraphic) {
        monsterWindow.ConditionLine().Draw();
        // The marker is centred horizontally over the selected enemy's picture, at its battle y.
        if (TLcfgMonsterItem* e = Enemy(monsterWindow.SelectedEnemy()))
            GameSystemGraphic->DrawAnimIcon0(e->battleX + e->PictureWidth() / 2, e->battleY,
                                             monsterWindow.FrameCounter());
    }
    if (GamePartyInfo && GameSystemGraphic) {
        for (int t = 0; t < 2; ++t) {
            const auto& timer = GamePartyInfo->TimerState(t);
            // A timer is drawn only when it runs in battle and is visible, at x 4 for the first
            // timer and x 276 for the second.
            if (timer.inBattle && timer.visible && timer.running)
                GameSystemGraphic->DrawTimer(t == 0 ? 4 : 276, 140, timer.frames);
        }
    }
    if (DbSystem && DbSystem->frameOverlay == 1 && GameSystemGraphic) GameSystemGraphic->DrawFrameOverlay();
}
