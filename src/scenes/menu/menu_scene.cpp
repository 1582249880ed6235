/*
 * Runs the in-game menu as a state machine: Update calls Start on the first frame after a Reset,
 * then hands each frame to the handler for state_, and Draw shows only that state's windows over a
 * background fill. Every change of screen goes through ChangeScreen, which fades out, sets state_,
 * runs a setup step while the screen is dark, and fades back in. The main command list leads to a
 * member choice, the item and skill lists, target screens, the teleport list, equipment, status,
 * party order or the quit question. The chosen item or skill is kept in itemId_, skillId_ and
 * member_ across these screens; Pay consumes the item or the member's SP, and Leave and Travel
 * hand control back to the field.
 */
#include "scenes/menu/menu_scene.h"

#include <algorithm>

#include "data/database/database.h"
#include "data/database/item.h"
#include "data/database/skill.h"
#include "data/database/system.h"
#include "data/database/vocabulary.h"
#include "game/actors/player_item.h"
#include "game/battler/unit_world.h"
#include "game/party/party_info.h"
#include "game/system/game_system.h"
#include "game/teleport/teleport.h"
#include "graphics/system_graphic.h"
#include "media/input/multi_input.h"
#include "media/screen/sorvo_draw.h"
#include "scenes/field/field_scene.h"
#include "scenes/menu/menu_actions.h"
#include "scenes/system_sounds.h"
#include "scenes/windows/window_text.h"

// Hooks set from outside the menu and called only when non-empty: Start clears the menu-origin
// flag with false, and the Save command sets both to true before the scene switches to saving.
std::function<void(bool)> TLcfMenuScene::SetSaveMode;
std::function<void(bool)> TLcfMenuScene::SetSaveFromMenu;

namespace {

using namespace menu_actions;

// These wrappers give zero members, no member and no key press when the party or input object is
// absent, so the code below can call them without its own null checks.
int MemberCount() { return GamePartyInfo ? GamePartyInfo->MemberCount() : 0; }
TLcfgPlayerItem* Member(int slot) { return GamePartyInfo ? GamePartyInfo->Member(slot) : nullptr; }
bool Pressed(int button) { return GameInput && GameInput->IsPressed(button); }

// Maps a command code to the vocabulary entry for its label. Any code without its own case, such
// as kWaitMode, shows the wait-on or wait-off label, chosen by the current battleWaitMode, so the
// row's text changes when that mode is toggled.
int LabelOf(int32_t code) {
    switch (code) {
        case TLcfMenuScene::kItem: return TLcfVocabulary::kItems;
        case TLcfMenuScene::kSkill: return TLcfVocabulary::kSkills;
        case TLcfMenuScene::kEquipment: return TLcfVocabulary::kEquipment;
        case TLcfMenuScene::kSave: return TLcfVocabulary::kSave;
        case TLcfMenuScene::kStatus: return TLcfVocabulary::kStatus;
        case TLcfMenuScene::kRow: return TLcfVocabulary::kRow;
        case TLcfMenuScene::kOrder: return TLcfVocabulary::kOrder;
        default:
            return GameSystem && GameSystem->battleWaitMode ? TLcfVocabulary::kWaitOn : TLcfVocabulary::kWaitOff;
    }
}

// A teleport or escape that has nowhere to go: an empty teleport list, or
// an escape point on no map.
bool NowhereToGo(const TLcfSkillItem& skill) {
    // The teleport list counts as empty when it holds one entry or none, so a list with a single
    // entry still blocks the skill.
    if (skill.kind == TLcfSkillItem::kTeleport) return !GameTeleports || GameTeleports->Count() <= 1;
    if (skill.kind == TLcfSkillItem::kEscape) {
        const TLcfgTeleportItem* escape = GameTeleports ? GameTeleports->Find(0) : nullptr;
        return !escape || escape->mapId <= 0;
    }
    return false;
}

}  // namespace

// --- Commands ----------------------------------------------------------------------------

std::vector<int32_t> TLcfMenuScene::MenuCommands() {
    // Keeps only codes from kItem through kWaitMode, in database order, and keeps duplicates.
    // Without DbSystem the list is empty and the window shows only the quit row.
    std::vector<int32_t> codes;
    for (int i = 0; DbSystem && i < DbSystem->MenuCommandCount(); ++i) {
        const int32_t code = DbSystem->GetMenuCommand(i);
        if (code >= kItem && code <= kWaitMode) codes.push_back(code);
    }
    return codes;
}

// Commands that act on one member need at least one member, Order needs two so there is something
// to swap, and Save needs a nonzero saveAllowed. Unknown codes are never enabled.
bool TLcfMenuScene::CommandEnabled(int32_t code) {
    switch (code) {
        case kItem:
        case kSkill:
        case kEquipment:
        case kStatus:
        case kRow: return MemberCount() > 0;
        case kSave: return GameSystem && GameSystem->saveAllowed != 0;
        case kOrder: return MemberCount() >= 2;
        case kWaitMode: return true;
        default: return false;
    }
}

// The window has one row more than codes, and that extra last row is Quit. Disabled commands are
// still drawn, in colour 3, and choosing one plays the buzzer in UpdateMain.
void TLcfMenuCommandWindow::DrawItem(int32_t x, int32_t y, int index) {
    if (index < 0) return;
    if (size_t(index) >= codes.size()) {
        DrawText(x, y, MenuTerm(TLcfVocabulary::kQuitGame), 0);
        return;
    }
    const int32_t code = codes[size_t(index)];
    DrawText(x, y, MenuTerm(LabelOf(code)), TLcfMenuScene::CommandEnabled(code) ? 0 : 3);
}

// --- Life cycle ----------------------------------------------------------------------------

TLcfMenuScene::TLcfMenuScene() {
    // The equipment and status windows keep a pointer back to this scene. The final Reset leaves
    // started_ false, so the first Update runs Start.
    equip_.scene = this;
    status_.scene = this;
    Reset();
}

// Clearing started_ makes the next Update rebuild the whole menu through Start. All windows close
// at once with no animation.
void TLcfMenuScene::Reset() {
    TLcfScene::Reset();
    started_ = false;
    state_ = kMain;
    for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&commands_, &gold_, &party_, &targets_, &items_, &skills_,
                                                           &teleports_, &equip_, &end_, &status_, &sort_})
        w->CloseNow();
}

// The command list is rebuilt on each entry, so a change to the database list or to the party
// shows the next time the menu opens.
void TLcfMenuScene::Start() {
    TLcfScene::Reset();
    GameDraw->Board().Clear();
    GameDraw->Flip();
    state_ = kMain;
    commands_.codes = MenuCommands();
    // One row per command plus the Quit row. For example, 6 commands give 7 rows and a window 7 ×
    // 16 + 16 = 128 pixels high.
    const int rows = int(commands_.codes.size()) + 1;
    // A list longer than the screen scrolls.
    commands_.Setup(0, 0, 88, std::min(rows * 16 + 16, kHeight), false);
    commands_.SetItemCount(rows);
    commands_.Refresh();
    NarrowGold();
    party_.SetupParty();
    commands_.SetActive(true);
    // Clears a menu-origin flag left by an earlier save from the menu.
    if (SetSaveFromMenu) SetSaveFromMenu(false);
    started_ = true;
    FadeIn(20);
}

// The setup step runs between the two fades, so window changes happen while the screen is dark and
// state_ already names the new screen, which tells Draw what to show.
void TLcfMenuScene::ChangeScreen(int state, const std::function<void()>& setup) {
    FadeOut(20);
    state_ = state;
    setup();
    FadeIn(20);
}

void TLcfMenuScene::ReturnToMain() {
    // Closes every sub-screen window but leaves the command, gold and party windows open, and
    // makes the command list active again.
    ChangeScreen(kMain, [this] {
        for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&targets_, &items_, &skills_, &teleports_, &equip_,
                                                               &end_, &status_, &sort_})
            w->CloseNow();
        party_.SetupParty();
        commands_.SetActive(true);
    });
}

// Puts the gold box back to 88 wide, the width of the command column. The status page widens it to
// 124, and UpdateStatusPage calls this to undo that.
void TLcfMenuScene::NarrowGold() {
    gold_.Setup(0, 208, 88, 32, false);
    gold_.Refresh();
}

// Fades out with the given step, blanks the board and resets the menu, so the next visit starts
// from Start. It then sets the field as the current scene.
void TLcfMenuScene::Leave(double step) {
    FadeOut(step);
    GameDraw->Board().Clear();
    GameDraw->Flip();
    Reset();
    if (GameSystem) GameSystem->scene = kSceneField;
}

void TLcfMenuScene::Travel(TLcfgTeleportItem& target) {
    // Uses a fade step of 4, quicker than the 20 used elsewhere. The teleport runs only after the
    // menu is gone.
    Leave(4);
    target.Execute();
    if (!FieldScene || !GameSystem) return;
    // The field takes one step at the destination (its events start) and
    // then shows slowly; it does not fade in on its own.
    FieldScene->started = true;
    FieldScene->Update();
    if (GameSystem->scene == kSceneField) FieldScene->FadeIn(2);
}

// The first frame after a Reset builds the menu. Equipment and party order give no cancel signal
// of their own: the menu returns to the main screen when the equipment window hides itself or the
// order window reports that it is done.
void TLcfMenuScene::Update() {
    if (!started_) Start();
    switch (state_) {
        case kMain: UpdateMain(); break;
        case kItemList: UpdateItemList(); break;
        case kItemTarget:
        case kSkillTarget: UpdateTarget(); break;
        case kSkillList: UpdateSkillList(); break;
        case kTeleport: UpdateTeleport(); break;
        case kEquip:
            equip_.Update();
            if (!equip_.IsVisible()) ReturnToMain();
            break;
        case kQuit: UpdateQuit(); break;
        case kStatusPage: UpdateStatusPage(); break;
        case kOrderPage:
            sort_.Update();
            if (sort_.Done()) {
                party_.CloseNow();
                sort_.CloseNow();
                ReturnToMain();
            }
            break;
        default: break;
    }
}

// Draws nothing until Start has run. The whole screen is filled with the system graphic's
// background colour, or 0 when there is none, and then only the windows of the current state are
// drawn; the status page also shows the wider gold box.
void TLcfMenuScene::Draw() {
    if (!started_) return;
    uint32_t background = 0;
    if (GameSystemGraphic) {
        RgbTriple c = GameSystemGraphic->BackgroundColor();
        background = RgbColor(c.red, c.green, c.blue);
    }
    GameDraw->Board().FillRect(RectOfSize(0, 0, kWidth, kHeight), background);
    switch (state_) {
        case kMain:
            commands_.Draw();
            gold_.Draw();
            party_.Draw();
            break;
        case kItemList: items_.Draw(); break;
        case kItemTarget:
        case kSkillTarget: targets_.Draw(); break;
        case kSkillList: skills_.Draw(); break;
        case kTeleport: teleports_.Draw(); break;
        case kEquip: equip_.Draw(); break;
        case kQuit: end_.Draw(); break;
        case kStatusPage:
            status_.Draw();
            gold_.Draw();
            break;
        case kOrderPage: sort_.Draw(); break;
        default: break;
    }
}

// --- Main screen -----------------------------------------------------------------------------

void TLcfMenuScene::UpdateMain() {
    // All three main windows update first. While the party list is active it owns the input, which
    // is how a member is picked for skill, equipment, status or row.
    commands_.Update();
    gold_.Update();
    party_.Update();
    if (party_.Active()) {
        UpdateMemberChoice();
        return;
    }
    if (Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(kSystemSoundCancel);
        Leave(20);
        return;
    }
    // Decision counts only while the command list is active. A cursor past the last code is the
    // Quit row.
    if (!Pressed(TMultiInput::kDecision) || !commands_.Active()) return;
    const int row = commands_.Cursor();
    if (row < 0) return;
    if (size_t(row) >= commands_.codes.size()) {
        PlaySystemSound(kSystemSoundDecision);
        ChangeScreen(kQuit, [this] { end_.SetupQuestion(); });
        return;
    }
    const int32_t code = commands_.codes[size_t(row)];
    if (!CommandEnabled(code)) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    PlaySystemSound(kSystemSoundDecision);
    switch (code) {
        case kItem: OpenItemList(); break;
        case kSave:
            // Leave sets the scene to the field, and the assignment below then changes it to the
            // save scene. Before that, the hooks are told it is a save made from the menu.
            Leave(20);
            if (SetSaveMode) SetSaveMode(true);
            if (SetSaveFromMenu) SetSaveFromMenu(true);
            GameSystem->scene = kSceneSave;
            break;
        case kOrder: ChangeScreen(kOrderPage, [this] { sort_.Enter(); }); break;
        case kWaitMode:
            // Any nonzero value becomes 0 and 0 becomes 1. Refresh redraws the row, so LabelOf
            // shows the new wait label.
            GameSystem->battleWaitMode = GameSystem->battleWaitMode ? 0 : 1;
            commands_.Refresh();
            break;
        default:
            // Skill, equipment, status and row go on with a member.
            command_ = code;
            // Remembers which command is waiting for a member and passes input to the party list,
            // starting on the first member. UpdateMemberChoice then handles the next frames.
            commands_.SetActive(false);
            party_.SetActive(true);
            party_.SetCursor(0);
            break;
    }
}

// Decision on an empty slot, or on Skill for a member who cannot act, plays the buzzer and leaves
// the party list waiting. Otherwise either key hides the party cursor and makes the command list
// active again; cancel stops there and decision goes on with the member.
void TLcfMenuScene::UpdateMemberChoice() {
    const bool decision = Pressed(TMultiInput::kDecision);
    if (!decision && !Pressed(TMultiInput::kCancel)) return;
    const int slot = party_.Cursor();
    TLcfgPlayerItem* actor = Member(slot);
    if (decision && (!actor || (command_ == kSkill && !actor->CanAct()))) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    PlaySystemSound(decision ? kSystemSoundDecision : kSystemSoundCancel);
    party_.SetCursorVisible(false);
    commands_.SetActive(true);
    if (!decision) return;
    member_ = slot;
    switch (command_) {
        case kSkill: OpenSkillList(); break;
        // The lambda runs inside ChangeScreen before it returns, so the captured actor pointer is
        // used while the party is unchanged.
        case kEquipment: ChangeScreen(kEquip, [this, actor] { equip_.SetupFor(actor->Id()); }); break;
        case kStatus:
            ChangeScreen(kStatusPage, [this, actor] {
                gold_.Setup(0, 208, 124, 32, false);
                gold_.Refresh();
                status_.SetupFor(actor->Id());
            });
            break;
        case kRow: {
            // The party always keeps someone in front.
            int front = 0;
            // Counts front-row members. With more than one in front, the chosen member switches
            // rows. Otherwise the member ends up in front: if front is 1 and the actor is at the
            // back (row 1), the actor moves to 0; if the actor is the only front member, it stays
            // at 0.
            for (int i = 0; i < MemberCount(); ++i)
                if (Member(i) && Member(i)->row == 0) ++front;
            actor->row = front > 1 ? (actor->row == 0 ? 1 : 0) : 0;
            party_.Refresh();
            break;
        }
        default: break;
    }
}

// --- Items and skills ----------------------------------------------------------------------

const TLcfItemItem* TLcfMenuScene::Item() const { return DbItem && itemId_ > 0 ? DbItem->Find(itemId_) : nullptr; }

// An id of 0 or less, or an absent database, gives no skill. Item() works the same way, which is
// why itemId_ set to 0 marks a skill paid with SP.
const TLcfSkillItem* TLcfMenuScene::Skill() const {
    return DbSkill && skillId_ > 0 ? DbSkill->Find(skillId_) : nullptr;
}

// Uses the same test as UpdateItemList: the item either performs a skill or is of the skill-item
// kind.
bool TLcfMenuScene::ItemInvokesSkill() const {
    const TLcfItemItem* item = Item();
    return item && (item->performsSkill || item->kind == TLcfItemItem::kSkillItem);
}

// The saved top row and cursor come back only when a target screen was cancelled and the list is
// not empty. The flag is cleared every time, so any other way in starts the list at its top.
void TLcfMenuScene::OpenItemList() {
    ChangeScreen(kItemList, [this] {
        targets_.CloseNow();
        teleports_.CloseNow();
        items_.SetupFor(0);
        if (returnToList_ && items_.ItemCount() > 0) {
            items_.SetTopRow(itemTop_);
            items_.SetCursor(itemCursor_);
        }
        returnToList_ = false;
    });
}

void TLcfMenuScene::OpenSkillList() {
    ChangeScreen(kSkillList, [this] {
        targets_.CloseNow();
        teleports_.CloseNow();
        const TLcfgPlayerItem* actor = Member(member_);
        // A missing member gives actor id 0 to the list setup.
        skills_.SetupFor(actor ? actor->Id() : 0, 0);
        if (returnToList_ && skills_.ItemCount() > 0) {
            skills_.SetTopRow(skillTop_);
            skills_.SetCursor(skillCursor_);
        }
        returnToList_ = false;
    });
}

void TLcfMenuScene::UpdateItemList() {
    items_.Update();
    if (Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(kSystemSoundCancel);
        items_.CloseNow();
        ReturnToMain();
        return;
    }
    if (!Pressed(TMultiInput::kDecision)) return;
    const int32_t id = items_.SelectedItem();
    // The item must be selectable in the list and usable by the party; otherwise the buzzer plays
    // and the list stays.
    if (!items_.IsSelectable(id) || !GamePartyInfo || !GamePartyInfo->ItemUsable(id)) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    const TLcfItemItem& item = *DbItem->FindItem(id);
    const bool invokes = item.performsSkill || item.kind == TLcfItemItem::kSkillItem;
    const TLcfSkillItem* skill = invokes ? DbSkill->FindSkill(item.skillId) : nullptr;
    // An item's skill may be let through on its scope alone: a teleport or
    // escape with nowhere to go stops here, before anything is paid.
    if (skill && NowhereToGo(*skill)) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    // itemId_ is set only after every check has passed. A skill of normal kind goes to the target
    // screen, and teleport, escape and switch skills go to DispatchSkill. Medicine, skill books
    // and seeds pick a member. A switch item is used up at once, turns its switch on, refreshes
    // map events and closes the menu.
    itemId_ = id;
    PlaySystemSound(kSystemSoundDecision);
    if (skill) {
        skillId_ = item.skillId;
        if (skill->IsNormalKind())
            EnterTarget(kItemTarget);
        else
            DispatchSkill();
    } else if (item.kind == TLcfItemItem::kMedicine || item.kind == TLcfItemItem::kSkillBook ||
               item.kind == TLcfItemItem::kSeed) {
        EnterTarget(kItemTarget);
    } else if (item.kind == TLcfItemItem::kSwitchItem) {
        GamePartyInfo->UseItem(id);
        GameSystem->SetSwitch(item.switchId, true);
        UnitWorld().RefreshMapEvents();
        Leave(20);
    }
}

void TLcfMenuScene::UpdateSkillList() {
    skills_.Update();
    if (Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(kSystemSoundCancel);
        skills_.CloseNow();
        ReturnToMain();
        return;
    }
    if (!Pressed(TMultiInput::kDecision)) return;
    // Setting itemId_ to 0 below marks this as a skill paid with the member's SP. Pay, the target
    // header and cancelling the teleport list all depend on that.
    const int32_t id = skills_.SelectedSkill();
    const TLcfgPlayerItem* actor = Member(member_);
    const TLcfSkillItem* skill = DbSkill && id > 0 ? DbSkill->Find(id) : nullptr;
    if (!skill || !actor || !actor->CanUseSkill(id) || NowhereToGo(*skill)) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    itemId_ = 0;
    skillId_ = id;
    PlaySystemSound(kSystemSoundDecision);
    DispatchSkill();
}

// Teleport opens the destination list and pays nothing yet. Escape and switch skills pay and act
// at once, then leave the menu. Every other kind goes to a target screen, where the cost is paid
// only when the skill succeeds.
void TLcfMenuScene::DispatchSkill() {
    const TLcfSkillItem* skill = Skill();
    if (!skill) return;
    switch (skill->kind) {
        case TLcfSkillItem::kTeleport:
            // Unlike a target screen, the teleport list keeps no place in
            // the list it came from: cancelling sets that list up anew.
            ChangeScreen(kTeleport, [this] {
                // Both lists are closed here, so the teleport screen is the only one drawn.
                items_.CloseNow();
                skills_.CloseNow();
                teleports_.SetupList();
            });
            break;
        case TLcfSkillItem::kEscape:
            if (GameSystem) GameSystem->PlaySound(skill->sound);
            Pay();
            if (GameTeleports) Travel(*GameTeleports->EscapePoint());
            break;
        case TLcfSkillItem::kSwitch:
            if (GameSystem) {
                GameSystem->PlaySound(skill->sound);
                Pay();
                GameSystem->SetSwitch(skill->switchId, true);
            }
            UnitWorld().RefreshMapEvents();
            Leave(20);
            break;
        default: EnterTarget(kSkillTarget); break;
    }
}

// An item use takes one item from the party; a skill from the list takes the member's SP cost as
// given by SkillCost. Nothing is paid when the member or the skill cannot be found.
void TLcfMenuScene::Pay() {
    const TLcfSkillItem* skill = Skill();
    if (itemId_) {
        if (GamePartyInfo) GamePartyInfo->UseItem(itemId_);
    } else if (TLcfgPlayerItem* user = Member(member_); user && skill) {
        user->LoseSp(SkillCost(*user, *skill));
    }
}

void TLcfMenuScene::UpdateTeleport() {
    // Cancel goes back to the list the skill came from, which itemId_ tells apart. Decision pays
    // before Travel, because Travel leaves the menu and resets it.
    teleports_.Update();
    if (Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(kSystemSoundCancel);
        teleports_.CloseNow();
        if (itemId_)
            OpenItemList();
        else
            OpenSkillList();
        return;
    }
    if (!Pressed(TMultiInput::kDecision)) return;
    const TLcfSkillItem* skill = Skill();
    if (!skill || !GameTeleports || teleports_.Cursor() < 0 || teleports_.Cursor() >= teleports_.ItemCount()) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    if (GameSystem) GameSystem->PlaySound(skill->sound);
    Pay();
    Travel(*GameTeleports->ByIndex(teleports_.TargetIndex()));
}

// --- Target screens ------------------------------------------------------------------------

void TLcfMenuScene::EnterTarget(int state) {
    // Saves the source list's top row and cursor before that list is closed, so a cancel on the
    // target screen can put the list back as it was.
    ChangeScreen(state, [this, state] {
        if (state == kItemTarget) {
            itemTop_ = items_.TopRow();
            itemCursor_ = items_.Cursor();
        } else {
            skillTop_ = skills_.TopRow();
            skillCursor_ = skills_.Cursor();
        }
        items_.CloseNow();
        skills_.CloseNow();
        targets_.SetupParty();
        const TLcfItemItem* item = Item();
        const TLcfSkillItem* skill = Skill();
        // The cursor takes the skill's aim only for a skill from the list
        // or a type-9 item; any other item that performs a skill keeps
        // the moving one-member cursor (its effect still follows the
        // skill's scope).
        const bool aimsLikeSkill = state == kSkillTarget || (item && item->kind == TLcfItemItem::kSkillItem);
        // A scope of -1 means neither the whole-party nor the fixed-member layout applies, so the
        // cursor moves freely over the members.
        const int scope = aimsLikeSkill && skill ? skill->scope : -1;
        const bool wholeParty =
            scope == TLcfSkillItem::kAllAllies ||
            (state == kItemTarget && item && item->kind == TLcfItemItem::kMedicine && item->scope == 1);
        if (wholeParty) {
            targets_.CoverWholeParty();
        } else if (scope == TLcfSkillItem::kSelf) {
            // The row under the party list's cursor, for a scroll too (its
            // skill is still performed by the member it picks). Setting the
            // list up anew puts that cursor back on the first member.
            targets_.FixOnMember(std::max(0, party_.Cursor()));
        }
        // The header shows the item's name when there is an item, otherwise the skill's name,
        // otherwise an empty string.
        const std::string name = item ? item->name : skill ? skill->name : std::string();
        targets_.Header1().DrawText(8, 8, name, 0);
        DrawTargetHeader();
        targets_.SetActive(true);
    });
}

// Header2 is redrawn after each successful use, so the item count or SP cost on screen stays
// current while the target screen stays open.
void TLcfMenuScene::DrawTargetHeader() {
    TLcfWindow& h = targets_.Header2();
    h.Refresh();
    if (itemId_) {
        h.DrawText(8, 8, MenuTerm(TLcfVocabulary::kItemCountLabel), 1);
        h.DrawText(116, 8, FormatNumber("%2d", GamePartyInfo ? GamePartyInfo->ItemCount(itemId_) : 0), 0);
        return;
    }
    h.DrawText(8, 8, MenuTerm(TLcfVocabulary::kStatusLineLabel), 1);
    const TLcfSkillItem* skill = Skill();
    const TLcfgPlayerItem* user = Member(member_);
    if (!skill || !user) return;
    // For example, spPercent 100 prints the cost in three digits at x 104, spPercent 50 in two
    // digits at x 110, and a fixed SP cost in three digits at x 110.
    const int32_t cost = SkillCost(*user, *skill);
    // The column depends on how wide a share of the SP can be, not on the
    // amount; the amount shows without a percent sign.
    if (skill->spByPercent != 0 && skill->spPercent >= 100)
        h.DrawText(104, 8, FormatNumber("%3d", cost), 0);
    else if (skill->spByPercent != 0)
        h.DrawText(110, 8, FormatNumber("%2d", cost), 0);
    else
        h.DrawText(110, 8, FormatNumber("%3d", cost), 0);
}

// Cancel sets returnToList_, so the list reopens at the row saved by EnterTarget. A successful use
// keeps the target screen open, so the player can use the item or skill again.
void TLcfMenuScene::UpdateTarget() {
    targets_.Update();
    if (Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(kSystemSoundCancel);
        returnToList_ = true;
        if (state_ == kItemTarget)
            OpenItemList();
        else
            OpenSkillList();
        return;
    }
    if (!Pressed(TMultiInput::kDecision)) return;
    const bool used = state_ == kItemTarget ? UseItemOnTarget() : UseSkillOnTarget();
    if (!used) {
        PlaySystemSound(kSystemSoundBuzzer);
        return;
    }
    DrawTargetHeader();
    targets_.Refresh();
}

// Needs at least one of the item in the party. Items that invoke a skill take the skill path.
// Medicine with scope 0 acts on the member under the cursor; any other scope tries every member
// and succeeds if at least one was helped. The item is used up only on success.
bool TLcfMenuScene::UseItemOnTarget() {
    const TLcfItemItem* item = Item();
    if (!item || !GamePartyInfo || GamePartyInfo->ItemCount(itemId_) <= 0) return false;
    if (ItemInvokesSkill()) return UseSkillOnTarget();
    TLcfgPlayerItem* target = Member(targets_.Cursor());
    bool success = false;
    switch (item->kind) {
        case TLcfItemItem::kMedicine:
            if (item->scope == 0) {
                success = target && ApplyMedicine(*item, *target);
            } else {
                for (int i = 0; i < MemberCount(); ++i)
                    if (TLcfgPlayerItem* m = Member(i)) success |= ApplyMedicine(*item, *m);
            }
            break;
        case TLcfItemItem::kSkillBook: success = target && ApplySkillBook(*item, *target); break;
        case TLcfItemItem::kSeed: success = target && ApplyParameterItem(*item, *target); break;
        default: break;
    }
    if (!success) return false;
    if (GameSystem) GameSystem->PlaySound(GameSystem->Sound(kSoundItemUse));
    GamePartyInfo->UseItem(itemId_);
    return true;
}

bool TLcfMenuScene::UseSkillOnTarget() {
    const TLcfSkillItem* skill = Skill();
    if (!skill) return false;
    TLcfgPlayerItem* user = nullptr;
    // An item's skill is performed by the member that ItemSkillUserSlot picks. A skill from the
    // list is performed by member_, which must still be able to use it, since repeated uses on
    // this screen can drain its SP. If itemId_ is set but the item is not found, no user is chosen
    // and the use fails.
    if (const TLcfItemItem* item = itemId_ ? Item() : nullptr) {
        user = Member(ItemSkillUserSlot(*item));
    } else if (!itemId_) {
        user = Member(member_);
        if (user && !user->CanUseSkill(skillId_)) user = nullptr;
    }
    if (!user) return false;
    bool success = false;
    switch (skill->scope) {
        // A self-scope skill always acts on the user, whatever row the target cursor is on.
        case TLcfSkillItem::kSelf: success = ApplySkill(*user, *skill, *user); break;
        case TLcfSkillItem::kOneAlly:
            if (TLcfgPlayerItem* target = Member(targets_.Cursor())) success = ApplySkill(*user, *skill, *target);
            break;
        case TLcfSkillItem::kAllAllies:
            for (int i = 0; i < MemberCount(); ++i)
                if (TLcfgPlayerItem* m = Member(i)) success |= ApplySkill(*user, *skill, *m);
            break;
        default: break;
    }
    if (!success) return false;
    // Payment follows the animation sound and happens only after at least one target was affected.
    PlaySkillAnimationSound(*skill);
    Pay();
    return true;
}

// --- Quit and status --------------------------------------------------------------------------

void TLcfMenuScene::UpdateQuit() {
    // Cursor 0 is the row that restarts the game. It fades the music over 400, fades the screen
    // and sets the field scene before GameDraw->Restart. Any decision, and cancel, then plays its
    // sound and returns to the main screen.
    end_.Update();
    const bool decision = Pressed(TMultiInput::kDecision);
    if (decision && end_.Cursor() == 0) {
        PlaySystemSound(kSystemSoundDecision);
        if (GameSystem) GameSystem->FadeOutMusic(400);
        FadeOut(4);
        if (GameSystem) GameSystem->scene = kSceneField;
        GameDraw->Restart();
    }
    if (decision || Pressed(TMultiInput::kCancel)) {
        PlaySystemSound(decision ? kSystemSoundDecision : kSystemSoundCancel);
        ReturnToMain();
    }
}

// Only cancel leaves this page. NarrowGold puts the gold box back to 88 wide before the main
// screen, which expects that width.
void TLcfMenuScene::UpdateStatusPage() {
    status_.Update();
    if (!Pressed(TMultiInput::kCancel)) return;
    PlaySystemSound(kSystemSoundCancel);
    status_.CloseNow();
    NarrowGold();
    ReturnToMain();
}
