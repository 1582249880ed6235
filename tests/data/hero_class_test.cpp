// Heroes and job classes: curves, ranks with trimming, battle commands,
// experience and round trips.
#include <gtest/gtest.h>

#include "data/database/database.h"
#include "data/database/job.h"
#include "data/database/player.h"
#include "data/record/var_int.h"
#include "support/lcf_builder.h"

#include <optional>

using namespace lcf_builder;

namespace {

// The bytes of chunk `id` in a record written by our writer (the record's
// top level only), or nothing when it is absent.
std::optional<Bytes> ChunkOf(const Bytes& record, int32_t id) {
    // Each chunk is read as a variable-length id, a variable-length byte count and that many
    // bytes, and the first chunk with the wanted id is returned. An id of 0 ends the record, so an
    // absent chunk gives nothing.
    ByteReader r(record.data(), record.size());
    for (;;) {
        int32_t at = ReadVarInt(r);
        if (at == 0) return std::nullopt;
        size_t length = ReadVarLength(r);
        Bytes data = r.ReadVector(length);
        if (at == id) return data;
    }
}

}  // namespace

TEST(Hero, ClearedHeroHasItsDefaults) {
    TLcfPlayerItem h(1);
    for (int level = 1; level <= 99; ++level) {
        EXPECT_EQ(h.GetParameter(kParamMaxHp, level), 1);
        EXPECT_EQ(h.GetParameter(kParamMaxSp, level), 0);
        for (int kind = kParamAttack; kind <= kParamAgility; ++kind) EXPECT_EQ(h.GetParameter(kind, level), 1);
    }
    // Levels 0 and 100 fall outside 1 to 99, and kinds 6 and -1 outside the curves, so each reads
    // 0 instead of a default.
    EXPECT_EQ(h.GetParameter(0, 100), 0);
    EXPECT_EQ(h.GetParameter(0, 0), 0);
    EXPECT_EQ(h.GetParameter(6, 1), 0);
    EXPECT_EQ(h.GetParameter(-1, 1), 0);
    // The getter answers -1 for every slot from -2 to 7, past the array's ends included.
    for (int slot = -2; slot <= 7; ++slot) EXPECT_EQ(h.GetBattleCommand(slot), -1) << slot;
    EXPECT_EQ(h.battleCommands[6], -1);
    EXPECT_EQ(h.GetStatusRank(1), 2);
    EXPECT_EQ(h.GetAttribRank(0), 2);
    EXPECT_EQ(h.finalLevel, 99);
    EXPECT_EQ(h.criticalHits, 1);
    EXPECT_EQ(h.battleX, 220);
    EXPECT_EQ(h.GetInitialEquipment(5), 0);
}

TEST(Hero, CurvesAreKindMajorAndCommandsSigned32Bit) {
    TLcfPlayerItem h(1);
    h.SetParameter(kParamAttack, 5, 0x1234);
    h.SetParameter(kParamAttack, 100, 7);  // ignored
    h.SetParameter(7, 1, 7);               // ignored
    h.battleCommands[1] = 0x01020304;
    Bytes saved = SaveRecord(h);
    Bytes curves = *ChunkOf(saved, 31);
    // 1188 bytes are 6 kinds of 99 levels at 2 bytes each.
    ASSERT_EQ(curves.size(), 1188u);
    // Attack's curve follows two kinds of 99 entries, and level 5 is its fifth entry: 2 * (198 +
    // 4) = 404, where the low byte 0x34 comes first.
    size_t at = 2 * (99 * 2 + 5 - 1);
    EXPECT_EQ(curves[at], 0x34);
    EXPECT_EQ(curves[at + 1], 0x12);
    EXPECT_EQ(curves[2 * 99], 0);  // SP at level 1
    Bytes commands = *ChunkOf(saved, 80);
    ASSERT_EQ(commands.size(), 28u);
    // Seven 4-byte commands: the cleared -1 of slot 0 is FF FF FF FF, and 0x01020304 is stored low
    // byte first.
    EXPECT_EQ((Bytes(commands.begin(), commands.begin() + 8)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    // A curve block of the wrong length keeps the defaults.
    TLcfPlayerItem back(1);
    // The 27-byte command block is one byte short of seven values, so the commands keep their -1
    // too.
    LoadRecord(back, Chunks().Data(31, Bytes(1187, 9)).Data(80, Bytes(27, 0)).End());
    EXPECT_EQ(back.GetParameter(kParamAttack, 1), 1);
    EXPECT_EQ(back.GetBattleCommand(0), -1);
}

TEST(Hero, RanksAllCWriteCountZeroAndAnEmptyBlock) {
    TLcfPlayerItem h(1);
    for (int id = 1; id <= 5; ++id) h.statusRanks.SetEntry(id, 2);
    Bytes saved = SaveRecord(h);
    // With every entry at the default 2 the trimmed length is zero: the count chunk 71 is left
    // out, while the block 72 is still written, empty.
    EXPECT_FALSE(ChunkOf(saved, 71).has_value());
    EXPECT_EQ(*ChunkOf(saved, 72), Bytes{});
    TLcfPlayerItem back(1);
    LoadRecord(back, saved);
    EXPECT_EQ(back.GetStatusRank(3), 2);
    // An empty block loads as an empty array, and the getter falls back to 2 for any id.
    EXPECT_EQ(back.statusRanks.Length(), 0);
}

TEST(Hero, RanksAreTrimmedToTheDatabasesConditionsAndAttributes) {
    TLcfDataBase db;
    DbStatus->SetCount(10);
    DbAttrib->SetCount(3);
    TLcfPlayerItem h(1);
    for (int id = 1; id <= 12; ++id) h.statusRanks.SetEntry(id, 0);
    h.attribRanks.SetEntry(2, 4);  // trailing default entries go
    h.attribRanks.SetEntry(3, 2);
    Bytes saved = SaveRecord(h);
    EXPECT_EQ(*ChunkOf(saved, 71), Bytes{10});
    EXPECT_EQ(ChunkOf(saved, 72)->size(), 10u);
    // Attribute entry 3 holds the default and is last, so it is dropped; entry 1, never set, goes
    // out as 2 ahead of entry 2's 4.
    EXPECT_EQ(*ChunkOf(saved, 73), Bytes{2});
    EXPECT_EQ(*ChunkOf(saved, 74), (Bytes{2, 4}));
    TLcfPlayerItem back(1);
    LoadRecord(back, saved);
    EXPECT_EQ(back.GetStatusRank(10), 0);
    // Condition 11 was cut on save, so it reads the default 2 after loading.
    EXPECT_EQ(back.GetStatusRank(11), 2);
    EXPECT_EQ(back.GetAttribRank(2), 4);
    EXPECT_EQ(back.GetAttribRank(1), 2);
    // The cut is the smaller of the conditions and the last entry that is
    // not C in the whole array: C entries below it are written.
    TLcfPlayerItem c(1);
    c.statusRanks.SetEntry(1, 0);
    for (int id = 2; id <= 11; ++id) c.statusRanks.SetEntry(id, 2);
    c.statusRanks.SetEntry(12, 1);
    saved = SaveRecord(c);
    // Entry 12 is the last non-C one, but the 10 conditions are fewer, so entries 1 to 10 go out,
    // the nine C entries among them.
    EXPECT_EQ(*ChunkOf(saved, 71), Bytes{10});
    EXPECT_EQ(*ChunkOf(saved, 72), (Bytes{0, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(Hero, CountAndBlockDisagreeingGiveTheShorter) {
    TLcfPlayerItem h(1);
    LoadRecord(h, Chunks().Int(71, 5).Data(72, {0, 1, 4}).Int(73, 1).Data(74, {3, 3, 3}).End());
    // Count 5 with a 3-byte block loads 3 entries, so condition 4 reads the default 2; count 1
    // with 3 bytes loads only attribute 1.
    EXPECT_EQ(h.GetStatusRank(3), 4);
    EXPECT_EQ(h.GetStatusRank(4), 2);
    EXPECT_EQ(h.GetAttribRank(1), 3);
    EXPECT_EQ(h.GetAttribRank(2), 2);
    // A negative count loads no entry even with a byte in the block, and the earlier condition 1
    // of 0 is gone, reading 2 again.
    LoadRecord(h, Chunks().Int(71, -7).Data(72, {0}).End());
    EXPECT_EQ(h.GetStatusRank(1), 2);
}

TEST(Hero, FullHeroRoundTrips) {
    TLcfPlayerItem h(3);
    h.name = "Alex";
    h.title = "Knight";
    h.sprite = "Hero1";
    h.spriteIndex = 2;
    h.initialLevel = 5;
    h.criticalHits = 0;
    h.face = "Face1";
    h.SetInitialEquipment(0, 7);
    h.SetInitialEquipment(4, 300);
    h.jobClass = 2;
    h.battleX = -10;
    h.twoWeapons = 1;
    h.expCorrection = -4;
    h.SetParameter(kParamMaxHp, 99, 9999);
    h.battleCommands = {1, 2, 3, -1, -1, -1, 9};
    h.skills.Add()->skillId = 4;
    h.skills.Add()->level = 10;
    h.statusRanks.SetEntry(2, 0);
    h.reserved67 = "x";
    Bytes saved = SaveRecord(h);
    TLcfPlayerItem back(3);
    LoadRecord(back, saved);
    EXPECT_EQ(back.title, "Knight");
    EXPECT_EQ(back.GetInitialEquipment(4), 300);
    EXPECT_EQ(back.GetParameter(kParamMaxHp, 99), 9999);
    EXPECT_EQ(back.GetBattleCommand(2), 3);
    EXPECT_EQ(back.GetBattleCommand(6), -1);  // stored, never read
    EXPECT_EQ(back.battleCommands[6], 9);
    EXPECT_EQ(back.skills.Items(1)->level, 10);
    EXPECT_EQ(back.GetStatusRank(2), 0);
    EXPECT_EQ(SaveRecord(back), saved);
}

TEST(JobClass, DefaultCommandsCoverSlots0To5AndRoundTrip) {
    TLcfJobItem j(1);
    // Unlike a hero's, a job's seventh command slot clears to 0 while slots 0 to 5 clear to -1.
    EXPECT_EQ(j.battleCommands[5], -1);
    EXPECT_EQ(j.battleCommands[6], 0);
    EXPECT_EQ(j.GetParameter(kParamMaxSp, 50), 0);
    EXPECT_EQ(j.GetParameter(kParamSpirit, 50), 1);
    j.name = "Mage";
    j.autoBattle = 1;
    j.expBase = 10;
    j.skills.Add()->skillId = 12;
    j.attribRanks.SetEntry(1, 0);
    Bytes saved = SaveRecord(j);
    TLcfJobItem back(1);
    LoadRecord(back, saved);
    EXPECT_EQ(back.skills.Items(0)->skillId, 12);
    EXPECT_EQ(back.GetAttribRank(1), 0);
    // Level 2 is one step of the curve: the base of 10 plus 300 from the job's other defaults.
    EXPECT_EQ(back.ExpForLevel(2), 10 + 300);
    EXPECT_EQ(SaveRecord(back), saved);
    TLcfJob table;
    table.SetCount(1);
    EXPECT_THROW(table.FindJob(2), Exception);
}

TEST(HeroGrowth, ExperienceCurveIn64BitsAndCriticalChance) {
    EXPECT_EQ(ExperienceForLevel(300, 300, 0, 1), 0);
    EXPECT_EQ(ExperienceForLevel(300, 300, 0, -5), 0);
    EXPECT_EQ(ExperienceForLevel(300, 300, 0, 2), 600);
    EXPECT_EQ(ExperienceForLevel(300, 300, 0, 3), 600 + 300 * 3);
    // Each level from 2 to 4 adds the first and third arguments once and the second times the
    // levels already climbed, 1 + 2 + 3 = 6: 30 + 15 + 120.
    EXPECT_EQ(ExperienceForLevel(10, 20, 5, 4), 3 * 10 + 3 * 5 + 20 * 6);
    EXPECT_EQ(ExperienceForLevel(0, 0, 0, 99), 0);
    // Above 9999999 counts as 10000000; products that would overflow 32 bits too.
    EXPECT_EQ(ExperienceForLevel(9999999, 0, 1, 2), 10000000);
    EXPECT_EQ(ExperienceForLevel(INT32_MAX, INT32_MAX, INT32_MAX, 99), 10000000);
    EXPECT_EQ(ExperienceForLevel(0, INT32_MAX, 0, INT32_MAX), 10000000);
    // Negative sums stop at INT32_MIN instead of wrapping, while small ones such as -10 over two
    // steps come out exact at -20.
    EXPECT_EQ(ExperienceForLevel(INT32_MIN, 0, INT32_MIN, 99), INT32_MIN);
    EXPECT_EQ(ExperienceForLevel(-10, 0, 0, 3), -20);
    EXPECT_DOUBLE_EQ(CriticalChancePercent(1, 30), 100.0 / 30);
    EXPECT_EQ(CriticalChancePercent(1, 0), 0);
    EXPECT_EQ(CriticalChancePercent(1, -3), 0);
    EXPECT_EQ(CriticalChancePercent(0, 30), 0);
    TLcfPlayerItem h(1);
    h.criticalRate = 4;
    // A rate of 4 with the default criticalHits of 1 gives 100 / 4 percent.
    EXPECT_DOUBLE_EQ(h.CriticalChance(), 25.0);
}
