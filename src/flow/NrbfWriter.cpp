// Writing the two save records in the MS-NRBF binary format; never a file the reader refuses.
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "flow/NrbfCodec.h"
#include "flow/NrbfFormat.h"

namespace Tovik::Common {

using namespace nrbf;

namespace {

// Appends to a growing buffer in the encodings that ByteReader reads back. It checks nothing
// itself; CheckPlayerData and CheckGridData have to run before it.
class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }

    // Goes lowest byte first whatever the machine's own byte order: 513 becomes 01 02 00 00.
    void I32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(bits >> shift));
    }

    void F32(float value) { I32(std::bit_cast<std::int32_t>(value)); }

    // Writes the length seven bits at a time, lowest first, with the high bit meaning more to
    // come. For 300 the first byte is AC and the rest, 300 >> 7 = 2, follows as 02. The length
    // counts bytes, not characters.
    void Text(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    void Reference(std::int32_t id) {
        U8(kMemberReference);
        I32(id);
    }

    // The class's name, members and member types, as the *WithMembersAndTypes records carry them.
    void ClassMetadata(std::int32_t id, const ClassShape& shape) {
        // Three separate passes, because the format stores names, type codes and extra info as
        // columns. String members add no extra info. The library id of a non-system class is not
        // written here; the caller adds it.
        I32(id);
        Text(shape.name);
        I32(static_cast<std::int32_t>(shape.members.size()));
        for (const MemberShape& member : shape.members) Text(member.name);
        for (const MemberShape& member : shape.members) U8(member.type);
        for (const MemberShape& member : shape.members) {
            if (member.type == kTypePrimitive || member.type == kTypePrimitiveArray)
                U8(member.primitive);
            if (member.type == kTypeSystemClass) Text(member.className);
        }
    }

    // Must come first: the header opens the file, and the reader accepts a game class only once
    // the library it names has been read.
    void Preamble() {
        U8(kHeader);
        I32(kRootId);
        I32(-1);
        I32(1);
        I32(0);
        U8(kBinaryLibrary);
        I32(kLibraryId);
        Text(NrbfCodec::kLibraryName);
    }

    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

namespace {

void Refuse(const std::string& what) {
    throw std::invalid_argument("not saved: " + what);
}

void CheckFinite(float value, const char* what) {
    if (!std::isfinite(value)) Refuse(std::string(what) + " is not a finite number");
}

// Applies the reader's limits before a byte is written, so a refusal leaves no partial output. The
// null test stands first because the later ones follow the pointer.
void CheckPlayerData(const PlayerData& data) {
    if (!data.prices) throw std::invalid_argument("PlayerData.prices is null");
    if (data.level.size() > NrbfCodec::kMaxStringBytes)
        Refuse("the level name is longer than " + std::to_string(NrbfCodec::kMaxStringBytes) +
               " bytes");
    if (!IsValidUtf8(data.level)) Refuse("the level name is not UTF-8");
    CheckFinite(data.resource, "the resource");
    // Capacity rather than count is limited, since every slot goes into the file.
    if (data.prices->Capacity() > NrbfCodec::kMaxElements)
        Refuse("the price list holds more than " + std::to_string(NrbfCodec::kMaxElements) +
               " slots");
    for (float price : data.prices->Items()) CheckFinite(price, "a price");
}

void CheckGridData(const GridData& data) {
    if (!data.currentGrid) throw std::invalid_argument("GridData.currentGrid is null");
    // Compared as size_t, before WriteGridData narrows the value to int32; the cap makes that cast
    // lossless.
    if (data.currentGrid->HashSize() > static_cast<std::size_t>(NrbfCodec::kMaxHashSize))
        Refuse("the grid's hash size " + std::to_string(data.currentGrid->HashSize()) +
               " is over " + std::to_string(NrbfCodec::kMaxHashSize));
    if (data.currentGrid->Count() > NrbfCodec::kMaxElements)
        Refuse("the grid holds more than " + std::to_string(NrbfCodec::kMaxElements) + " entries");
}

}  // namespace

// Ids follow write order: root 1, library 2, level string 3, list 4, array 5. The values must come
// in the order of the shape's members, as nothing in the file labels them.
std::vector<std::uint8_t> NrbfCodec::WritePlayerData(const PlayerData& data) {
    CheckPlayerData(data);
    const ManagedList& prices = *data.prices;
    ByteWriter out;
    out.Preamble();
    out.U8(kClassWithMembersAndTypes);
    out.ClassMetadata(kRootId, ShapeOf(ClassKind::PlayerData, 6));
    out.I32(kLibraryId);
    out.U8(kBinaryObjectString);
    out.I32(3);
    out.Text(data.level);
    out.F32(data.resource);
    out.I32(data.playCounter);
    out.I32(data.progressStartLevel);
    out.I32(data.progressEndLevel);
    // Points ahead to the list written next. The reader resolves ids only after parsing, so the
    // order is fine.
    out.Reference(4);

    out.U8(kSystemClassWithMembersAndTypes);
    out.ClassMetadata(4, ShapeOf(ClassKind::List, 3));
    out.Reference(5);
    out.I32(static_cast<std::int32_t>(prices.Count()));
    out.I32(prices.Version());

    out.U8(kArraySinglePrimitive);
    out.I32(5);
    // The length is the capacity, while the count above tells how many slots are used: 3 prices in
    // 4 slots give count 3, length 4 and four floats. Items has to yield exactly this many, or the
    // records after it would be misread.
    out.I32(static_cast<std::int32_t>(prices.Capacity()));
    out.U8(kSingle);
    for (float item : prices.Items()) out.F32(item);
    out.U8(kMessageEnd);
    return out.Take();
}

std::vector<std::uint8_t> NrbfCodec::WriteGridData(const GridData& data) {
    CheckGridData(data);
    const ManagedDictionary& grid = *data.currentGrid;
    // The one switch between the two dictionary layouts. It sets the member count, the reference
    // to the pairs and the array itself, and these must agree or the reader refuses the file.
    const bool hasPairs = grid.HashSize() > 0;
    ByteWriter out;
    out.Preamble();
    out.U8(kClassWithMembersAndTypes);
    out.ClassMetadata(kRootId, ShapeOf(ClassKind::GridData, 1));
    out.I32(kLibraryId);
    out.Reference(3);

    out.U8(kSystemClassWithMembersAndTypes);
    out.ClassMetadata(3, ShapeOf(ClassKind::Dictionary, hasPairs ? 4 : 3));
    out.I32(grid.Version());
    out.Reference(4);
    out.I32(static_cast<std::int32_t>(grid.HashSize()));
    if (hasPairs) out.Reference(5);

    out.U8(kSystemClassWithMembersAndTypes);
    out.ClassMetadata(4, ShapeOf(ClassKind::Comparer, 0));

    // Follows the hash size, not the number of entries. A dictionary with a positive hash size but
    // no entries still gets an array, of length 0 and without pair metadata.
    if (hasPairs) {
        const std::vector<ManagedDictionary::Entry> entries = grid.Entries();
        out.U8(kBinaryArray);
        out.I32(5);
        out.U8(0);  // single-dimensional
        out.I32(1);
        out.I32(static_cast<std::int32_t>(entries.size()));
        out.U8(kTypeSystemClass);
        out.Text(kPairName);
        // The pairs are value types nested in the array: negative ids continuing the counter,
        // and every pair after the first points back to the first one's metadata.
        constexpr std::int32_t kFirstPairId = -6;
        std::int32_t nextId = kFirstPairId;
        for (const auto& [key, value] : entries) {
            // Three entries get the ids -6, -7 and -8. Only -6 spells out the class; the other two
            // take 17 bytes each and name -6 for their layout.
            if (nextId == kFirstPairId) {
                out.U8(kSystemClassWithMembersAndTypes);
                out.ClassMetadata(nextId, ShapeOf(ClassKind::Pair, 2));
            } else {
                out.U8(kClassWithId);
                out.I32(nextId);
                out.I32(kFirstPairId);
            }
            out.I32(key);
            out.I32(value);
            --nextId;
        }
    }
    out.U8(kMessageEnd);
    return out.Take();
}

}  // namespace Tovik::Common
