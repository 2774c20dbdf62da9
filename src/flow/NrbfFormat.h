// The layout both halves of the save codec share: record and type codes, and the exact classes
// a save file may hold with their member lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Tovik::Common::nrbf {

// Record types of the format that these two graphs use.
inline constexpr std::uint8_t kHeader = 0x00;
inline constexpr std::uint8_t kClassWithId = 0x01;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 0x04;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
inline constexpr std::uint8_t kBinaryObjectString = 0x06;
inline constexpr std::uint8_t kBinaryArray = 0x07;
inline constexpr std::uint8_t kMemberReference = 0x09;
inline constexpr std::uint8_t kMessageEnd = 0x0B;
inline constexpr std::uint8_t kBinaryLibrary = 0x0C;
inline constexpr std::uint8_t kArraySinglePrimitive = 0x0F;

// Binary type codes of members, and the primitive type codes we use.
inline constexpr std::uint8_t kTypePrimitive = 0;
inline constexpr std::uint8_t kTypeString = 1;
inline constexpr std::uint8_t kTypeSystemClass = 3;
inline constexpr std::uint8_t kTypeClass = 4;
inline constexpr std::uint8_t kTypePrimitiveArray = 7;
inline constexpr std::uint8_t kInt32 = 0x08;
inline constexpr std::uint8_t kSingle = 0x0B;

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;

#define HOLDFAST_MSCORLIB \
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define HOLDFAST_INT32 "[System.Int32, " HOLDFAST_MSCORLIB "]"
inline constexpr std::string_view kPlayerDataName = "Tovik.Common.PlayerData";
inline constexpr std::string_view kGridDataName = "Tovik.Common.GridData";
inline constexpr std::string_view kListName =
    "System.Collections.Generic.List`1[[System.Single, " HOLDFAST_MSCORLIB "]]";
inline constexpr std::string_view kDictionaryName =
    "System.Collections.Generic.Dictionary`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "]";
inline constexpr std::string_view kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[" HOLDFAST_INT32 "]";
inline constexpr std::string_view kPairName =
    "System.Collections.Generic.KeyValuePair`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "]";
inline constexpr std::string_view kPairArrayName =
    "System.Collections.Generic.KeyValuePair`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "][]";
#undef HOLDFAST_INT32
#undef HOLDFAST_MSCORLIB

// ---------------------------------------------------------------------------------------------
// The classes a save file may hold, with their exact member lists.

enum class ClassKind { PlayerData, GridData, List, Dictionary, Comparer, Pair };

struct MemberShape {
    std::string_view name;
    std::uint8_t type = 0;       // binary type code
    std::uint8_t primitive = 0;  // for primitives and primitive arrays
    std::string_view className;  // for system classes
    bool operator==(const MemberShape&) const = default;
};

struct ClassShape {
    ClassKind kind;
    std::string_view name;
    bool system;  // written as a system class (mscorlib), without a library id
    std::vector<MemberShape> members;
};

const std::vector<ClassShape>& KnownClasses();
const ClassShape& ShapeOf(ClassKind kind, std::size_t memberCount);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace Tovik::Common::nrbf
