#include "battle_effect_seeds.h"

#include <algorithm>
#include <functional>
#include <string>

#include "../../fuzz/scene_input.h"
#include "data/database/attrib.h"
#include "data/database/battle.h"
#include "data/database/database.h"
#include "data/database/ground.h"
#include "data/database/mon_group.h"
#include "data/database/monster.h"
#include "data/database/skill.h"
#include "data/database/status.h"
#include "game/battler/unit_act_item.h"
#include "scene_seeds.h"

namespace {

// The troop the seeds write: the fuzz target meets troops 1-8, the demo
// has six.
constexpr int32_t kTroop = 7;

// Command codes of the troop pages.
constexpr int32_t kForceFlee = 1006;
constexpr int32_t kDealDamage = 10500;
constexpr int32_t kChangeCondition = 10480;
constexpr int32_t kChangePartyMembers = 10330;
constexpr int32_t kStartBattle = 10710;
constexpr int32_t kGameOver = 12420;
constexpr int32_t kReturnToTitle = 12510;
constexpr int32_t kChangeMonsterHp = 13110;
constexpr int32_t kChangeMonsterCondition = 13130;
constexpr int32_t kShowHiddenMonster = 13150;
constexpr int32_t kChangeBattleBackground = 13210;
constexpr int32_t kShowBattleAnimation = 13260;
constexpr int32_t kEndBattle = 13410;

// Edits over the demo's records, with the section order of its tables.
class Edits {
public:
    Edits(TLcfDataBase& demo, std::vector<uint8_t> edits, size_t count)
        : demo_(demo), edits_(std::move(edits)), count_(count) {}

    // Every field of `record` (id `id` of the table of `section`) that
    // differs from a new record's.
    void Record(int32_t section, int32_t id, TCatalogBaseItem& record) {
        scene_input::EncodeRecord(edits_, count_, TableIndex(demo_, section), id, record);
    }

    // One field, `member` of `record` (id `id` of the table of `section`),
    // set to `value`.
    void Set(int32_t section, int32_t id, TCatalogBaseItem& record, const void* member, int32_t value) {
        scene_input::AppendEdit(edits_,
                                {TableIndex(demo_, section), uint8_t(id - 1), FieldOf(record, member), 0, 0, 0, value});
        ++count_;
    }

    // A line of page `page` of the seeds' troop; the edit's value and extra
    // byte give its parameters (fuzz/scene_input.h): p0 value % 8 (of its
    // low byte), p1 its second byte, p2 the value, p3 `extra` (whose
    // remainder by 3 is the line's indent).
    void Line(int32_t page, int32_t code, int32_t value, uint8_t extra = 0) {
        const std::vector<int32_t>& codes = scene_input::Codes();
        const auto it = std::find(codes.begin(), codes.end(), code);
        if (it == codes.end()) return;
        const uint32_t index = uint32_t(it - codes.begin());
        scene_input::AppendEdit(edits_, {scene_input::kScriptLine, uint8_t(kTroop - 1), uint8_t(index),
                                         uint8_t(page - 1), uint8_t(index >> 8), extra, value});
        ++count_;
    }

    const std::vector<uint8_t>& bytes() const { return edits_; }
    size_t count() const { return count_; }

private:
    TLcfDataBase& demo_;
    std::vector<uint8_t> edits_;
    size_t count_;
};

// The ids the seeds' own records take: the first after the demo's.
struct Ids {
    int32_t condition, attribute, skill, monster;
};

// Conditions (after the demo's): a blow that burns each turn and may be
// knocked off, a reflection, berserk and confusion, regeneration, and a
// weakness of every parameter.
enum ConditionKind { kBurn, kMirror, kRage, kDaze, kRegen, kFrail, kConditionKinds };

void AddConditions(Edits& e, const Ids& ids) {
    for (int k = 0; k < kConditionKinds; ++k) {
        TLcfStatusItem c(ids.condition + k);
        c.name = "Effect";
        c.messageHero = c.messageEnemy = " is struck!";
        c.messageAlready = " is already struck.";
        c.messageEachTurn = " suffers.";
        c.messageRecovery = " recovers.";
        c.priority = 40 + k;
        // A blow knocks each off (but the reflection).
        c.recoveryByDamage = k == kMirror ? 0 : 100;
        switch (k) {
            case kBurn:
                c.battleHpPoints = 6;
                c.battleHpPercent = 2;
                c.battleSpPoints = 2;
                c.recoveryChance = 40;
                c.minimumTurns = 1;
                break;
            case kMirror:
                c.flagB = 1;
                break;
            case kRage:
                c.restriction = TLcfStatusItem::kAttacksEnemies;
                break;
            case kDaze:
                c.restriction = TLcfStatusItem::kAttacksAllies;
                c.recoveryChance = 50;
                break;
            case kRegen:
                c.hpDirection = c.spDirection = 1;
                c.battleHpPoints = 8;
                c.battleSpPoints = 3;
                c.recoveryChance = 30;
                break;
            case kFrail:
                c.affectsAttack = c.affectsDefense = c.affectsSpirit = c.affectsAgility = 1;
                c.hitRate = 60;
                break;
            default:
                break;
        }
        e.Record(18, c.Id(), c);
    }
}

// Skills (after the demo's), each the one action of a monster of its own.
enum SkillKind { kHex, kSap, kWither, kRust, kMend, kCurse, kBalm, kLunge, kAlarm, kPurge, kRaise, kSkillKinds };

void AddSkills(Edits& e, const Ids& ids, int32_t demoConditions, int32_t demoAttributes) {
    for (int k = 0; k < kSkillKinds && ids.skill + k <= scene_input::kMaxRecord; ++k) {
        TLcfSkillItem s(ids.skill + k);
        s.name = "Effect";
        s.message1 = " tries a trick!";
        s.usableInBattle = 1;
        s.baseEffect = 20;
        s.attackInfluence = 0;
        s.spiritInfluence = 0;
        s.variance = 0;
        s.battleAnimation = 1;
        // Every condition but the fallen state and the reflection.
        auto conditions = [&] {
            for (int32_t c = 2; c <= demoConditions; ++c) s.conditionSet.SetEntry(c, 1);
            for (int c = 0; c < kConditionKinds; ++c)
                if (c != kMirror) s.conditionSet.SetEntry(ids.condition + c, 1);
        };
        auto attributes = [&] {
            s.attributeDefenseShift = 1;
            for (int32_t a = 1; a <= demoAttributes; ++a) s.attributeSet.SetEntry(a, 1);
        };
        switch (k) {
            case kHex:  // harms the party and inflicts every condition
                s.scope = TLcfSkillItem::kAllEnemies;
                s.affectsHp = 1;
                s.baseEffect = 5;
                conditions();
                break;
            case kSap:  // absorbs HP and SP
                s.affectsHp = s.affectsSp = s.absorb = 1;
                break;
            case kWither:  // lowers SP and every parameter
                s.affectsSp = s.affectsAttack = s.affectsDefense = s.affectsSpirit = s.affectsAgility = 1;
                break;
            case kRust:  // shifts the party's attribute defense down
                s.scope = TLcfSkillItem::kAllEnemies;
                attributes();
                break;
            case kMend:  // heals, raises every parameter, shifts up, cures
                s.scope = TLcfSkillItem::kAllAllies;
                s.affectsHp = s.affectsSp = s.affectsAttack = s.affectsDefense = s.affectsSpirit = s.affectsAgility = 1;
                attributes();
                conditions();
                break;
            case kCurse:  // its setting turned round: inflicts on its own troop
                s.scope = TLcfSkillItem::kAllAllies;
                s.battleSetting = 1;
                s.affectsSp = 1;
                conditions();
                break;
            case kBalm:  // an attribute every rank heals by
                s.scope = TLcfSkillItem::kAllEnemies;
                s.affectsHp = 1;
                s.attributeSet.SetEntry(ids.attribute, 1);
                break;
            case kLunge:  // dodged like an attack, knocks conditions off
                s.failureMessage = 3;
                s.affectsHp = 1;
                s.attackInfluence = 10;
                s.successRate = 90;
                break;
            case kAlarm:
                s.kind = TLcfSkillItem::kSwitch;
                s.switchId = 2;
                break;
            case kPurge:  // its setting turned round: cures the party
                s.scope = TLcfSkillItem::kAllEnemies;
                s.battleSetting = 1;
                conditions();
                break;
            case kRaise:  // revives a fallen member of its troop
                s.scope = TLcfSkillItem::kOneAlly;
                s.conditionSet.SetEntry(1, 1);
                break;
            default:
                break;
        }
        e.Record(12, s.Id(), s);
    }
}

// Monsters (after the demo's): one casting each skill; one of each basic
// action but the plain attack (double attack to doing nothing; the double
// attacker strikes critical hits); one that turns into the first; one
// without any action, weak, that drops a potion.
constexpr int kBasicActions = 7;

int32_t SkillMonster(const Ids& ids, int k) {
    return ids.monster + k;
}
int32_t BasicMonster(const Ids& ids, int k) {
    return ids.monster + kSkillKinds + k;
}
int32_t ShiftingMonster(const Ids& ids) {
    return ids.monster + kSkillKinds + kBasicActions;
}
int32_t IdleMonster(const Ids& ids) {
    return ShiftingMonster(ids) + 1;
}

void AddMonsters(Edits& e, const Ids& ids) {
    auto add = [&](int32_t id, const std::function<void(TLcfMonsterItem&)>& adjust) {
        if (id > scene_input::kMaxRecord) return;
        TLcfMonsterItem m(id);
        m.name = "Effect";
        m.picture = "Slime";
        m.maxHp = 400;
        m.maxSp = 200;
        m.attack = 30;
        m.defense = m.spirit = 20;
        m.agility = 40;
        m.experience = 3;
        m.gold = 4;
        adjust(m);
        e.Record(14, id, m);
    };
    for (int k = 0; k < kSkillKinds && ids.skill + k <= scene_input::kMaxRecord; ++k)
        add(SkillMonster(ids, k), [&](TLcfMonsterItem& m) {
            TLcfMonsterActItem& a = *m.actions.Add();
            a.kind = TLcfMonsterActItem::kSkill;
            a.skillId = ids.skill + k;
        });
    for (int k = 0; k < kBasicActions; ++k)
        add(BasicMonster(ids, k), [&](TLcfMonsterItem& m) {
            m.actions.Add()->basicAction = uint8_t(1 + k);
            if (1 + k == TLcfgUnitActItem::kDoubleAttack) {
                m.criticalHits = 1;
                m.criticalRate = 1;
            }
        });
    add(ShiftingMonster(ids), [&](TLcfMonsterItem& m) {
        TLcfMonsterActItem& a = *m.actions.Add();
        a.kind = TLcfMonsterActItem::kTransform;
        a.transformInto = SkillMonster(ids, kHex);
    });
    add(IdleMonster(ids), [](TLcfMonsterItem& m) {
        m.maxHp = 5;
        m.defense = 0;
        m.agility = 1;
        m.dropItem = 1;
    });
}

// The seeds' troop of `monsters` (none past the table's reach), the last
// hidden when `hidden`.
void AddTroop(Edits& e, const std::vector<int32_t>& monsters, bool hidden = false) {
    TLcfMonGroupItem troop(kTroop);
    troop.name = "Effects";
    for (size_t i = 0; i < monsters.size(); ++i) {
        if (monsters[i] > scene_input::kMaxRecord) continue;
        TLcfMonGroupMonsterItem* m = troop.members.Add();
        m->monsterId = monsters[i];
        m->x = 60 + int32_t(i % 4) * 50;
        m->y = 70 + int32_t(i / 4) * 60 + int32_t(i % 2) * 15;
        m->hidden = hidden && i + 1 == monsters.size();
    }
    // Page 1 runs once the battle looks at its pages (any exhaustion).
    troop.pages.Items(0)->trigger.SetFlags(TLcfBattleEventTrigger::kExhaustion);
    e.Record(15, kTroop, troop);
}

}  // namespace

void WriteBattleEffectSeeds(const std::filesystem::path& dir, TLcfDataBase& demo, const std::vector<uint8_t>& edits,
                            size_t count, const std::vector<uint8_t>& sweepKeys) {
    const Ids ids{DbStatus->Count() + 1, DbAttrib->Count() + 1, DbSkill->Count() + 1, DbMonster->Count() + 1};
    if (ids.condition + kConditionKinds - 1 > scene_input::kMaxRecord || ids.attribute > scene_input::kMaxRecord ||
        ids.monster > scene_input::kMaxRecord)
        return;
    Edits base(demo, edits, count);
    AddConditions(base, ids);
    // An attribute every rank of which heals.
    TLcfAttribItem life(ids.attribute);
    life.name = "Life";
    life.kind = TLcfAttribItem::kMagical;
    std::fill(std::begin(life.rates), std::end(life.rates), -100);
    base.Record(17, life.Id(), life);
    AddSkills(base, ids, DbStatus->Count(), DbAttrib->Count());
    AddMonsters(base, ids);

    // The whole party (byte 3), the troop, escape allowed; the enemies'
    // gauges start full (a back attack). Decision every other frame. A
    // seed's frames see about two actions, so each troop is mostly one
    // monster, and its page (run as the battle starts) sets the stage.
    // The layouts take turns (a seed in each would triple the time the
    // fuzzer takes to load them).
    int seeds = 0;
    auto write = [&](const std::string& name, const Edits& e, uint8_t condition = 2, uint8_t extra = 0,
                     const std::vector<uint8_t>& keys = {8, 0}, uint8_t party = 3) {
        const int layout = seeds++ % 3;
        Write(dir / (name + "_layout" + std::to_string(layout)),
              {uint8_t(condition | 16 | layout << 5), party, kTroop - 1, extra}, 239, e.bytes(), e.count(), keys);
    };
    auto troop = [&](std::initializer_list<int> kinds) {
        std::vector<int32_t> monsters;
        for (int k : kinds) monsters.push_back(SkillMonster(ids, k));
        return monsters;
    };
    // Page lines that afflict the whole party or an enemy (p0 is the
    // enemy's index: the condition's remainder by 8). The line's extra byte
    // is both the condition and the indent (its remainder by 3).
    auto afflictParty = [](Edits& e, int32_t condition) { e.Line(1, kChangeCondition, 0, uint8_t(condition)); };
    auto afflictEnemy = [](Edits& e, int32_t condition) { e.Line(1, kChangeMonsterCondition, condition, 0); };
    const int32_t burn = ids.condition + kBurn, mirror = ids.condition + kMirror, rage = ids.condition + kRage,
                  daze = ids.condition + kDaze, regen = ids.condition + kRegen;

    const struct {
        const char* name;
        int skill;
        int32_t partyCondition, enemyCondition;
    } casters[] = {
        {"inflict", kHex, 0, 0},
        // A blow that knocks conditions off, dodged like an attack.
        {"blow", kLunge, regen, 0},
        {"absorb", kSap, 0, 0},
        {"wither", kWither, 0, 0},
        {"rust", kRust, 0, 0},
        {"balm", kBalm, 0, 0},
        {"mend", kMend, 0, burn},
        {"curse", kCurse, 0, 0},
        {"purge", kPurge, regen, 0},
        {"alarm", kAlarm, 0, 0},
        // The party reflects: the skills come back to the caster, or to
        // the troop.
        {"reflected_one", kSap, mirror, 0},
        {"reflected_all", kRust, mirror, 0},
    };
    for (const auto& c : casters) {
        Edits e = base;
        // Two casters of harm: the second finds the conditions there.
        AddTroop(e, c.skill == kHex ? troop({kHex, kHex}) : troop({c.skill}));
        if (c.partyCondition) afflictParty(e, c.partyCondition);
        if (c.enemyCondition % 8 == 0 && c.enemyCondition) afflictEnemy(e, c.enemyCondition);
        write(std::string("effects_") + c.name, e);
    }
    {
        // The second enemy falls (condition 1 inflicted on enemy 1), and the
        // first revives it.
        Edits e = base;
        AddTroop(e, troop({kRaise, kAlarm}));
        afflictEnemy(e, 1);
        write("effects_revive", e);
    }
    if (mirror % 8 == 1 && !sweepKeys.empty()) {
        // The second enemy reflects: the party's first hero, alone, casts
        // a skill on the troop.
        Edits e = base;
        AddTroop(e, troop({kSap, kWither}));
        afflictEnemy(e, mirror);
        write("effects_reflecting_troop", e, 8, 0, sweepKeys, 0);
    }
    // Each basic action but the attack, a transformation; the party
    // surrounding the troop, whose enemies then may not run.
    for (int k = 0; k <= kBasicActions; ++k) {
        Edits e = base;
        AddTroop(e, {k < kBasicActions ? BasicMonster(ids, k) : ShiftingMonster(ids)});
        const std::string name = "basic_action" + std::to_string(k + 1);
        write(name, e);
        if (1 + k == TLcfgUnitActItem::kEscape) write(name + "_surrounding", e, 3);
    }
    {
        // Enemies that attack in a rage and confused (p0 of their lines),
        // and a confused party.
        Edits e = base;
        AddTroop(e, std::vector<int32_t>(4, BasicMonster(ids, 0)));
        if (rage % 8 < 4) afflictEnemy(e, rage);
        if (daze % 8 < 4) afflictEnemy(e, daze);
        afflictParty(e, daze);
        write("confusion", e);
    }
    {
        // The first enemy defends; the party reflects the second's harm
        // onto the troop, the defender too.
        Edits e = base;
        AddTroop(e, {BasicMonster(ids, TLcfgUnitActItem::kDefend - 1), SkillMonster(ids, kHex)});
        afflictParty(e, mirror);
        write("reflected_on_guard", e);
    }
    {
        // A weak enemy without actions: the party's first strike wins and
        // finds its potion.
        Edits e = base;
        AddTroop(e, {IdleMonster(ids)});
        write("idle_enemy", e, 1);
    }
    {
        // The terrain's two scrolling layers instead of the backdrop.
        Edits e = base;
        TLcfGroundItem ground(1);
        e.Set(16, 1, ground, &ground.backdropKind, 1);
        e.Set(16, 1, ground, &ground.layer1Image, 1);
        e.Set(16, 1, ground, &ground.layer1SpeedH, 2);
        e.Set(16, 1, ground, &ground.layer2Shown, 1);
        e.Set(16, 1, ground, &ground.layer2Image, 1);
        e.Set(16, 1, ground, &ground.layer2SpeedV, -3);
        AddTroop(e, troop({kHex}));
        write("terrain_layers", e, 2, 1);
    }

    // Pages of battle commands, then one of each way to end: the battle,
    // the game, back to the title, the party or the troop or one enemy
    // made to flee, a member leaving, the party beaten, and a battle
    // started from the battle.
    {
        Edits e = base;
        AddTroop(e, troop({kHex, kWither, kMend}), true);
        e.Line(1, kShowBattleAnimation, 1, 0);
        e.Line(1, kChangeBattleBackground, 0, 0x81);
        e.Line(1, kShowHiddenMonster, 2, 0);
        afflictEnemy(e, burn);
        e.Line(1, kChangeMonsterHp, 0, 30);
        write("troop_commands", e);
    }
    const struct {
        const char* name;
        int32_t code, value;
    } endings[] = {
        {"end_battle", kEndBattle, 0},
        {"game_over", kGameOver, 0},
        {"return_to_title", kReturnToTitle, 0},
        {"party_flees", kForceFlee, 0},
        {"troop_flees", kForceFlee, 1},
        {"enemy_flees", kForceFlee, 2},
        {"member_leaves", kChangePartyMembers, 1},
        {"party_beaten", kDealDamage, 0x2700},
        {"start_battle", kStartBattle, 0x0100},  // troop 1
    };
    for (const auto& end : endings) {
        Edits e = base;
        AddTroop(e, troop({kSap, kWither}));
        e.Line(1, end.code, end.value, 0);
        write(std::string("troop_") + end.name, e);
    }
    {
        // Beaten in the battle test; beaten where a defeat goes on, to a
        // teleport and the first common event.
        Edits e = base;
        AddTroop(e, troop({kSap, kWither}));
        e.Line(1, kDealDamage, 0x2700, 0);
        write("troop_party_beaten_battle_test", e, 2, 64);
        TLcfBattle battle;
        e.Set(29, 1, battle, &battle.defeatContinues, 1);
        e.Set(29, 1, battle, &battle.defeatTeleport, 1);
        e.Set(29, 1, battle, &battle.defeatCommonEvent, 1);
        write("troop_party_beaten_goes_on", e);
    }
}
