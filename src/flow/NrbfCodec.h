// Reads and writes the two save records (manager file, grid file) in the MS-NRBF binary format.
#pragma once

// Each file holds exactly one object graph, laid out as the standard .NET binary formatter lays it
// out, so any conforming decoder reads it (ids in write order; one counter for objects and
// libraries; value types nested in an array get negative ids). LPS = 7-bit-length-prefixed UTF-8,
// MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
// numbers little-endian, int32 unless marked.
//
//   header      00 | root id 1 | header id -1 | major 1 | minor 0
//   library     0C | id 2 | LPS "Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
//
// Manager file:
//   05 ClassWithMembersAndTypes | id 1 | "Tovik.Common.PlayerData" | 6 | level resource playCounter
//      progressStartLevel progressEndLevel prices | types 01 00 00 00 00 03
//      | extra 0B 08 08 08, LPS "System.Collections.Generic.List`1[[System.Single, MSCORLIB]]"
//      | library 2 | values: 06 BinaryObjectString (id 3, LPS level), float32, int32 x3, 09 ref 4
//   04 SystemClassWithMembersAndTypes | id 4 | the List`1 name | 3 | _items _size _version
//      | types 07 00 00 | extra 0B 08 08 | values: 09 ref 5, count, version
//   0F ArraySinglePrimitive | id 5 | length = capacity | 0B | float32 x length (slots >= count: 0)
//   0B MessageEnd
//
// Grid file:
//   05 | id 1 | "Tovik.Common.GridData" | 1 | currentGrid | types 03
//      | extra "System.Collections.Generic.Dictionary`2[[System.Int32, MSCORLIB],[System.Int32,
//      MSCORLIB]]" | library 2 | values: 09 ref 3
//   04 | id 3 | the Dictionary`2 name | 4 | Version Comparer HashSize KeyValuePairs
//      | types 00 03 00 03 | extra 08, "System.Collections.Generic.GenericEqualityComparer`1[[
//      System.Int32, MSCORLIB]]", 08, "System.Collections.Generic.KeyValuePair`2[[System.Int32,
//      MSCORLIB],[System.Int32, MSCORLIB]][]" | values: version, 09 ref 4, hash size, 09 ref 5
//      (a dictionary that never held an entry: hash size 0 and only the first three members)
//   04 | id 4 | the GenericEqualityComparer`1 name | 0 members
//   07 BinaryArray | id 5 | 00 single | rank 1 | length n | 03 | the KeyValuePair`2 name (no [])
//      elements: first 04 | id -6 | the KeyValuePair`2 name | 2 | key value | 00 00 | 08 08 | key,
//      value; each later one 01 ClassWithId | next negative id | metadata -6 | key, value
//   0B MessageEnd
//
// Reading is strict and bounded: only these records and classes, exactly these member lists,
// every length and count checked against the bytes left and small caps, no duplicate, dangling or
// unreferenced ids, nothing after the message end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flow/GridData.h"
#include "flow/PlayerData.h"

namespace Tovik::Common {

enum class SaveReadStatus {
    Ok,          // `record` holds the file's record
    WrongClass,  // a sound save file, but its root is another record class; treat as no file
    Unreadable,  // corrupt or foreign bytes; `error` says why
};

template <typename Record>
struct SaveReadResult {
    SaveReadStatus status = SaveReadStatus::Unreadable;
    std::optional<Record> record;
    std::string error;
};

class NrbfCodec {
  public:
    static constexpr std::string_view kLibraryName =
        "Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Caps on what a file may declare; far above what the game writes (a few prices, one entry
    // per board cell), far below what could hurt. The reader refuses what passes them and the
    // writer refuses to write it, so a save the game wrote always loads again.
    static constexpr std::size_t kMaxStringBytes = 4096;
    static constexpr std::size_t kMaxMembers = 16;
    static constexpr std::size_t kMaxElements = 65536;
    // A size of the prime series the dictionary grows through: a file's hash size is rounded up
    // through the series when read, and the rounding must not carry it past the cap.
    static constexpr std::int32_t kMaxHashSize = 1162687;

    // Throw std::invalid_argument when the record's list or dictionary pointer is null, or when
    // the record holds what the reader would refuse (a number that is not finite, a level name
    // that is not UTF-8 or too long, more elements or a larger hash size than the caps).
    static std::vector<std::uint8_t> WritePlayerData(const PlayerData& data);
    static std::vector<std::uint8_t> WriteGridData(const GridData& data);

    // Never throw; any bytes give a result.
    static SaveReadResult<PlayerData> ReadPlayerData(std::span<const std::uint8_t> bytes);
    static SaveReadResult<GridData> ReadGridData(std::span<const std::uint8_t> bytes);
};

}  // namespace Tovik::Common
