/*
 * Reads and writes the packed command block of a move route and keeps a route record's command
 * list in step with it. ParseMoveCommands walks the bytes one command at a time until the reader
 * reaches the end of the block. It reads extra operands only for codes 32 to 35, and
 * PackMoveCommands writes the same layout back. TLcfMoveRoute holds both forms: loading and
 * SetData parse packed_ into commands_, and saving first repacks commands_ into packed_ and
 * packedLength_. Commands added with Add therefore reach a file only through SaveToStream.
 */
#include "data/database/move_route.h"

#include "data/record/var_int.h"

namespace {

// Reads the code, then only the operands its code carries; any other code leaves every other field
// at its default. A read past the end raises EReadError from the reader call itself.
TLcfMoveRouteItem ReadMoveCommand(ByteReader& r) {
    TLcfMoveRouteItem c;
    c.code = ReadVarInt(r);
    switch (c.code) {
    case kMoveSwitchOn:
    case kMoveSwitchOff:
        c.switchId = ReadVarInt(r);
        break;
    case kMoveChangeGraphic:
        c.graphicName = ReadVarString(r);
        c.graphicIndex = ReadVarInt(r);
        break;
    case kMovePlaySound:
        c.soundName = ReadVarString(r);
        c.soundVolume = ReadVarInt(r);
        c.soundTempo = ReadVarInt(r);
        c.soundBalance = ReadVarInt(r);
        break;
    }
    return c;
}

}  // namespace

// Example: a block holding code 32 but not its switch id raises EReadError, or with dropCutCommand
// answers an empty list; code 32, switch 5, then code 1 answers two commands.
std::vector<TLcfMoveRouteItem> ParseMoveCommands(std::span<const uint8_t> bytes, bool dropCutCommand) {
    std::vector<TLcfMoveRouteItem> commands;
    ByteReader r(bytes);
    while (!r.AtEnd()) {
        try {
            commands.push_back(ReadMoveCommand(r));
        } catch (const EReadError&) {
            // Without dropCutCommand the error goes on as it is, and the commands read so far are
            // discarded with the local list.
            if (!dropCutCommand) throw;
            // The cut command is the last bytes of the block, so the loop stops instead of reading
            // again.
            break;
        }
    }
    return commands;
}

// Operands go out in the order ReadMoveCommand takes them back. Fields a code does not use are not
// written, so they do not survive a save and load.
void PackMoveCommands(ByteWriter& w, const std::vector<TLcfMoveRouteItem>& commands) {
    for (const auto& c : commands) {
        WriteVarInt(w, c.code);
        switch (c.code) {
        case kMoveSwitchOn:
        case kMoveSwitchOff:
            WriteVarInt(w, c.switchId);
            break;
        case kMoveChangeGraphic:
            WriteVarString(w, c.graphicName);
            WriteVarInt(w, c.graphicIndex);
            break;
        case kMovePlaySound:
            WriteVarString(w, c.soundName);
            WriteVarInt(w, c.soundVolume);
            WriteVarInt(w, c.soundTempo);
            WriteVarInt(w, c.soundBalance);
            break;
        }
    }
}

// Chunks 11 and 12 point at the packed form, not at commands_; chunks 21 and 22 default to 1 and
// 0. Other ids are left undescribed.
void TLcfMoveRoute::DescribeField(int id, TCatalogVarData& d, bool) {
    switch (id) {
    case 11: d.SetInteger(&packedLength_, 0); break;
    case 12: d.SetBlock(&packed_); break;
    case 21: d.SetBoolean(&repeat, 1); break;
    case 22: d.SetBoolean(&skippable, 0); break;
    }
}

void TLcfMoveRoute::Clear() {
    TCatalogBaseItem::Clear();
    packed_.clear();
    commands_.clear();
}

// The base reads the chunks into packed_ first; Parse then rebuilds commands_ from those bytes.
void TLcfMoveRoute::LoadFromStream(ByteReader& r) {
    TCatalogBaseItem::LoadFromStream(r);
    // The block's own length counts, never the length chunk beside it.
    Parse();
}

// Pack comes first so that chunks 11 and 12 carry commands_ as it stands at save time.
void TLcfMoveRoute::SaveToStream(ByteWriter& w) {
    Pack();
    WriteFields(w);
}

const TLcfMoveRouteItem* TLcfMoveRoute::Commands(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &commands_[static_cast<size_t>(index)];
}

void TLcfMoveRoute::SetData(std::span<const uint8_t> bytes) {
    commands_.clear();
    packed_.assign(bytes.begin(), bytes.end());
    packedLength_ = static_cast<int32_t>(packed_.size());
    Parse();
}

// Only codes are compared: two routes differing only in switch ids or sound names count as the
// same.
bool TLcfMoveRoute::SameCommands(const TLcfMoveRoute& other) const {
    if (commands_.size() != other.commands_.size()) return false;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i].code != other.commands_[i].code) return false;
    return true;
}

// The strict parse: a cut block raises EReadError out of LoadFromStream or SetData.
void TLcfMoveRoute::Parse() { commands_ = ParseMoveCommands(packed_); }

void TLcfMoveRoute::Pack() {
    ByteWriter w;
    PackMoveCommands(w, commands_);
    packed_ = w.Take();
    packedLength_ = static_cast<int32_t>(packed_.size());
}
