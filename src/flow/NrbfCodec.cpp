// Reads and writes the two save records (manager file, grid file) in the MS-NRBF binary format.
#include "flow/NrbfCodec.h"

#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace Tovik::Common {
namespace {

// Record types of the format that these two graphs use.
constexpr std::uint8_t kHeader = 0x00;
constexpr std::uint8_t kClassWithId = 0x01;
// The two full class records differ at the end: a system class stops after its member types, while
// kClassWithMembersAndTypes adds the id of the library that defines the class.
constexpr std::uint8_t kSystemClassWithMembersAndTypes = 0x04;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kBinaryObjectString = 0x06;
constexpr std::uint8_t kBinaryArray = 0x07;
constexpr std::uint8_t kMemberReference = 0x09;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
constexpr std::uint8_t kArraySinglePrimitive = 0x0F;

// Binary type codes of members, and the primitive type codes we use.
constexpr std::uint8_t kTypePrimitive = 0;
constexpr std::uint8_t kTypeString = 1;
constexpr std::uint8_t kTypeSystemClass = 3;
constexpr std::uint8_t kTypeClass = 4;
constexpr std::uint8_t kTypePrimitiveArray = 7;
constexpr std::uint8_t kInt32 = 0x08;
constexpr std::uint8_t kSingle = 0x0B;

// Ids the writer gives to the root object and the library record. Other written objects count on
// from 3. The reader doesn't expect these numbers; it takes the root id from the header and the
// library id from the library record.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Macros rather than constants, because the type names below are joined from string literals at
// compile time, which works only with literals.
#define HOLDFAST_MSCORLIB \
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define HOLDFAST_INT32 "[System.Int32, " HOLDFAST_MSCORLIB "]"
// ReadMetadata compares these names with the file's text character by character, assembly version
// included, so changing one makes existing saves unreadable.
constexpr std::string_view kPlayerDataName = "Tovik.Common.PlayerData";
constexpr std::string_view kGridDataName = "Tovik.Common.GridData";
constexpr std::string_view kListName =
    "System.Collections.Generic.List`1[[System.Single, " HOLDFAST_MSCORLIB "]]";
constexpr std::string_view kDictionaryName =
    "System.Collections.Generic.Dictionary`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "]";
constexpr std::string_view kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[" HOLDFAST_INT32 "]";
constexpr std::string_view kPairName =
    "System.Collections.Generic.KeyValuePair`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "]";
constexpr std::string_view kPairArrayName =
    "System.Collections.Generic.KeyValuePair`2[" HOLDFAST_INT32 "," HOLDFAST_INT32 "][]";
#undef HOLDFAST_INT32
#undef HOLDFAST_MSCORLIB

// ---------------------------------------------------------------------------------------------
// The classes a save file may hold, with their exact member lists.

enum class ClassKind { PlayerData, GridData, List, Dictionary, Comparer, Pair };

// One member as class metadata describes it. The defaulted comparison covers all four fields, so a
// field that doesn't apply to the member's type has to stay at 0 or empty on both sides for a
// match.
struct MemberShape {
    std::string_view name;
    std::uint8_t type = 0;       // binary type code
    std::uint8_t primitive = 0;  // for primitives and primitive arrays
    std::string_view className;  // for system classes
    bool operator==(const MemberShape&) const = default;
};

MemberShape Primitive(std::string_view name, std::uint8_t primitive) {
    return {name, kTypePrimitive, primitive, {}};
}
MemberShape SystemClass(std::string_view name, std::string_view className) {
    return {name, kTypeSystemClass, 0, className};
}

// A class layout the codec accepts. The order of members is also the order of their values in the
// file, and the binder picks values by that position, so reordering a list here means changing the
// Bind methods and the writers too.
struct ClassShape {
    ClassKind kind;
    std::string_view name;
    bool system;  // written as a system class (mscorlib), without a library id
    std::vector<MemberShape> members;
};

// The table is a function-local static that is never changed, so pointers to its entries stay
// valid for the rest of the program. The parser relies on this when it keeps ClassShape pointers
// in its objects and metadata map.
const std::vector<ClassShape>& KnownClasses() {
    static const std::vector<ClassShape> classes = {
        {ClassKind::PlayerData,
         kPlayerDataName,
         false,
         {{"level", kTypeString, 0, {}},
          Primitive("resource", kSingle),
          Primitive("playCounter", kInt32),
          Primitive("progressStartLevel", kInt32),
          Primitive("progressEndLevel", kInt32),
          SystemClass("prices", kListName)}},
        {ClassKind::GridData, kGridDataName, false, {SystemClass("currentGrid", kDictionaryName)}},
        {ClassKind::List,
         kListName,
         true,
         {{"_items", kTypePrimitiveArray, kSingle, {}},
          Primitive("_size", kInt32),
          Primitive("_version", kInt32)}},
        // A dictionary that held entries at some time: four members.
        {ClassKind::Dictionary,
         kDictionaryName,
         true,
         {Primitive("Version", kInt32), SystemClass("Comparer", kComparerName),
          Primitive("HashSize", kInt32), SystemClass("KeyValuePairs", kPairArrayName)}},
        // One that never did: no KeyValuePairs.
        {ClassKind::Dictionary,
         kDictionaryName,
         true,
         {Primitive("Version", kInt32), SystemClass("Comparer", kComparerName),
          Primitive("HashSize", kInt32)}},
        {ClassKind::Comparer, kComparerName, true, {}},
        {ClassKind::Pair, kPairName, true, {Primitive("key", kInt32), Primitive("value", kInt32)}},
    };
    return classes;
}

// The member count is part of the key because Dictionary has two shapes, with 4 and 3 members. A
// failed lookup is a programming error in a writer, hence logic_error and not Malformed.
const ClassShape& ShapeOf(ClassKind kind, std::size_t memberCount) {
    for (const ClassShape& shape : KnownClasses()) {
        if (shape.kind == kind && shape.members.size() == memberCount) return shape;
    }
    throw std::logic_error("no such class shape");
}

// ---------------------------------------------------------------------------------------------
// Writing

class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }

    // Writes the low byte first whatever the host's byte order: 258 (0x0102) becomes 02 01 00 00.
    // The shifts work on the unsigned bits, so -1 comes out as FF FF FF FF.
    void I32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(bits >> shift));
    }

    // Stores the IEEE bit pattern, not a converted number: 1.0f is 0x3F800000 and is written as 00
    // 00 80 3F.
    void F32(float value) { I32(std::bit_cast<std::int32_t>(value)); }

    // The prefix counts bytes, not characters, in groups of 7 bits with the low group first; a set
    // top bit means another group follows. A length of 300 gives AC, then 300 >> 7 = 2 gives 02.
    // Lengths below 128 take one byte.
    void Text(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Stands in for an object written elsewhere in the stream. The target may come later, as it
    // does for the references in both writers.
    void Reference(std::int32_t id) {
        U8(kMemberReference);
        I32(id);
    }

    // The class's name, members and member types, as the *WithMembersAndTypes records carry them.
    void ClassMetadata(std::int32_t id, const ClassShape& shape) {
        // The format groups this data by kind, so names, type codes and extra type data each need
        // their own pass over the members. Strings have no extra data. The library id isn't
        // written here; the caller adds it after a kClassWithMembersAndTypes record.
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

    // Header record with root id, header id -1 and version 1.0, followed by the library record.
    // The library has to come before the root class, because ReadMetadata checks the root's
    // library id against one it has already read.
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

// ---------------------------------------------------------------------------------------------
// Reading: a strict parse of the records into an object table, then a walk from the root that
// checks every reference and builds the record.

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over bytes it doesn't own; the buffer has to outlive it. Each read checks the remaining
// length first, which keeps offset_ at or below the size and so keeps Remaining() from wrapping
// around.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }

    std::uint8_t U8() {
        Need(1);
        return bytes_[offset_++];
    }

    std::int32_t I32() {
        Need(4);
        std::uint32_t bits = 0;
        // The cast to uint32_t comes before the shift, so a top byte of 0x80 or more doesn't shift
        // into the sign bit of an int.
        for (int shift = 0; shift < 32; shift += 8)
            bits |= std::uint32_t{bytes_[offset_++]} << shift;
        return static_cast<std::int32_t>(bits);
    }

    float F32() { return std::bit_cast<float>(I32()); }

    // Reverses ByteWriter::Text: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. The bytes are
    // returned unchecked as to encoding; BindPlayerData tests the level name later.
    std::string Text() {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t byte = U8();
            // Four groups supply 28 bits, so the fifth may add just 3 more. The test also rejects
            // a fifth byte with its continuation bit set, which is what bounds this loop to five
            // bytes.
            if (group == 4 && byte > 0x07) Fail("string length does not fit 31 bits");
            length |= std::uint32_t{byte & 0x7Fu} << (7 * group);
            if ((byte & 0x80) == 0) break;
        }
        // Both the cap and the remaining length are checked before the string is built, so a false
        // length can't cause a large allocation.
        if (length > NrbfCodec::kMaxStringBytes)
            Fail("string of " + std::to_string(length) + " bytes");
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return text;
    }

    // The offset is where reading stopped, which is usually just past the field being rejected.
    // Being noreturn lets ReadMetadata end with this call instead of a return statement.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Malformed("at byte " + std::to_string(offset_) + ": " + what);
    }

  private:
    void Need(std::size_t count) const {
        // Compares with what is left rather than adding count to offset_, a sum that could
        // overflow.
        if (count > Remaining()) Fail("file ends early");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// Holds one member's value without saying which field is in use; the MemberShape at the same index
// tells that. The other fields stay at zero.
struct Value {
    std::int32_t int32 = 0;
    float single = 0.0f;
    std::int32_t reference = 0;  // for strings, classes and arrays
};

// The values run parallel to shape->members, one for each, so the member count of the shape is
// also the number of indexes that may be used.
struct ClassObject {
    const ClassShape* shape;
    std::vector<Value> values;
};
struct StringObject {
    std::string text;
};
struct FloatArray {
    std::vector<float> items;
};
// The pairs themselves sit in the object table like other objects, which lets the binder count
// them as visited.
struct PairArray {
    std::vector<std::int32_t> elements;  // ids of the inline pair records
};
using Object = std::variant<ClassObject, StringObject, FloatArray, PairArray>;

// Strict check by lead byte. C0 and C1 could start only overlong two-byte forms and F5 upwards
// would pass U+10FFFF, so those leads are refused at once. An empty string is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, point = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, point = lead & 0x07u;
        } else {
            return false;
        }
        // The lead byte itself counts among the remaining bytes, hence <= and not <: a three-byte
        // sequence (extra = 2) with only 2 bytes left is cut off.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3Fu);
        }
        // A longer form than the value needs is refused, such as E0 80 80 for 0. Two-byte forms
        // need no test, since their lead starts at C2. The next line also drops surrogates (ED A0
        // 80 is 0xD800) and values past the Unicode range (F4 90 80 80 is 0x110000).
        const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// One forward pass that stores objects by id and leaves references as plain ids, because a target
// may follow the object that refers to it. Whether the ids resolve is GraphBinder's business. The
// object table belongs to the parser, so the parser has to outlive the binder.
class GraphParser {
  public:
    explicit GraphParser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    // Parses the whole file; gives the root's id.
    std::int32_t Parse() {
        if (in_.U8() != kHeader) in_.Fail("not a serialization header");
        // Not checked here: the root object hasn't been read yet. GraphBinder::Take fails later if
        // no object has this id.
        const std::int32_t rootId = in_.I32();
        in_.I32();  // header id: not used by readers
        const std::int32_t major = in_.I32();
        const std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0) in_.Fail("format version is not 1.0");
        // Records may come in any order that meets the parser's own needs: metadata before a
        // ClassWithId that uses it, and the library before a class that names it. Running out of
        // bytes before the end record fails inside U8.
        for (;;) {
            const std::uint8_t type = in_.U8();
            if (type == kMessageEnd) break;
            switch (type) {
                case kBinaryLibrary:
                    ReadLibrary();
                    break;
                case kClassWithId:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    ReadClass(type);
                    break;
                case kArraySinglePrimitive:
                    ReadFloatArray();
                    break;
                case kBinaryArray:
                    ReadPairArray();
                    break;
                default:
                    in_.Fail("unexpected record type " + std::to_string(type));
            }
        }
        if (in_.Remaining() != 0) in_.Fail("bytes after the message end");
        return rootId;
    }

    std::map<std::int32_t, Object>& Objects() { return objects_; }

  private:
    // Call this directly before adding to objects_. std::map::emplace leaves an existing entry
    // alone without complaint, so a repeated id would otherwise lose the second object. Negative
    // ids are allowed, since inline pairs use them.
    void ClaimId(std::int32_t id) {
        if (id == 0) in_.Fail("object id 0");
        if (objects_.contains(id) || libraryId_ == id)
            in_.Fail("duplicate id " + std::to_string(id));
        // Every object takes at least a few bytes, so the file size already bounds this; the cap
        // only keeps the table small for a file full of tiny records.
        if (objects_.size() >= NrbfCodec::kMaxElements + 16) in_.Fail("too many objects");
    }

    void ReadLibrary() {
        const std::int32_t id = in_.I32();
        const std::string name = in_.Text();
        // The optional also serves as the "already seen" flag. The id is compared with objects_
        // too, because a system class needs no library and may have been read before this record.
        if (libraryId_) in_.Fail("more than one library record");
        if (id == 0 || objects_.contains(id)) in_.Fail("duplicate id " + std::to_string(id));
        // Matched by simple name, as a binder would, so a later game version still reads it.
        if (name.substr(0, name.find(',')) != NrbfCodec::kLibraryName.substr(0, 8)) {
            in_.Fail("library '" + name + "' is not the game's");
        }
        libraryId_ = id;
    }

    // Reads a class record whose type byte is already consumed; gives its id.
    std::int32_t ReadClass(std::uint8_t type) {
        const std::int32_t id = in_.I32();
        const ClassShape* shape = nullptr;
        // The short form carries no member list and borrows the shape from an earlier full record.
        // That record's id is looked up in metadata_, which holds only ids of records that brought
        // their own metadata.
        if (type == kClassWithId) {
            const std::int32_t metadataId = in_.I32();
            auto found = metadata_.find(metadataId);
            if (found == metadata_.end())
                in_.Fail("no class metadata under id " + std::to_string(metadataId));
            shape = found->second;
        } else {
            shape = ReadMetadata(type == kSystemClassWithMembersAndTypes);
            metadata_[id] = shape;
        }
        // The values follow in member order with no names or lengths between them, so one misread
        // member would shift all the later ones. The class claims its id after them; an inline
        // string that used the same id has then already taken it, and the claim fails.
        ClassObject object{shape, {}};
        object.values.reserve(shape->members.size());
        for (const MemberShape& member : shape->members) object.values.push_back(ReadValue(member));
        ClaimId(id);
        objects_.emplace(id, std::move(object));
        return id;
    }

    // Reads a class description and returns the equal entry of KnownClasses. The shapes built here
    // are used only for the comparison, as their string_views point into local strings.
    const ClassShape* ReadMetadata(bool system) {
        const std::string name = in_.Text();
        const std::int32_t count = in_.I32();
        // Checked before the count sizes the vectors below; a negative count would turn into a
        // huge size_t.
        if (count < 0 || static_cast<std::size_t>(count) > NrbfCodec::kMaxMembers) {
            in_.Fail("class " + name + " declares " + std::to_string(count) + " members");
        }
        std::vector<MemberShape> members(static_cast<std::size_t>(count));
        std::vector<std::string> names;  // owns the texts the shapes point at
        std::vector<std::string> classNames(members.size());
        // Reserving keeps the strings in place. If names grew by reallocation, the views already
        // stored in members could dangle, because short strings keep their text inside the object.
        // classNames has its full size from the start for the same reason.
        names.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) names.push_back(in_.Text());
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i].name = names[i];
            members[i].type = in_.U8();
        }
        // A separate pass, since the extra data starts only after the last type code. Fields left
        // untouched keep their defaults and so equal those in KnownClasses.
        for (std::size_t i = 0; i < members.size(); ++i) {
            switch (members[i].type) {
                case kTypePrimitive:
                case kTypePrimitiveArray:
                    members[i].primitive = in_.U8();
                    break;
                case kTypeString:
                    break;
                case kTypeSystemClass:
                    classNames[i] = in_.Text();
                    members[i].className = classNames[i];
                    break;
                case kTypeClass:
                    in_.Fail("class " + name + " has a member of a game class");
                default:
                    in_.Fail("class " + name + " has a member of type " +
                             std::to_string(members[i].type));
            }
        }
        // Only the non-system record ends with a library id. It has to match the library record
        // already read; without one, libraryId_ is empty and the class is refused.
        if (!system) {
            const std::int32_t library = in_.I32();
            if (!libraryId_ || library != *libraryId_)
                in_.Fail("class " + name + " names no library record");
        }
        bool known = false;
        // The search goes on after a name match with different members: a dictionary with 3
        // members fails against the first Dictionary shape and matches the second. The known flag
        // only selects the error message.
        for (const ClassShape& shape : KnownClasses()) {
            if (shape.name != name) continue;
            known = true;
            if (shape.system == system && shape.members == members) return &shape;
        }
        in_.Fail(known ? "class " + name + " has the wrong members" : "unknown class " + name);
    }

    Value ReadValue(const MemberShape& member) {
        Value value;
        // Shapes come from KnownClasses, where primitives are Int32 or Single, so the else branch
        // means Single. A new primitive type in that table needs a branch here.
        if (member.type == kTypePrimitive) {
            if (member.primitive == kInt32)
                value.int32 = in_.I32();
            else
                value.single = in_.F32();
            return value;
        }
        const std::uint8_t record = in_.U8();
        // A string is written in place of the member, unlike lists and arrays. It goes into the
        // object table and only its id is kept, so the binder handles inline and referenced
        // strings alike.
        if (member.type == kTypeString && record == kBinaryObjectString) {
            value.reference = in_.I32();
            std::string text = in_.Text();
            ClaimId(value.reference);
            objects_.emplace(value.reference, StringObject{std::move(text)});
            return value;
        }
        // For non-primitive members just a reference is left as valid, so a null record is refused
        // too and a bound member always names some object.
        if (record != kMemberReference) {
            in_.Fail("member " + std::string(member.name) + " holds record type " +
                     std::to_string(record));
        }
        value.reference = in_.I32();
        return value;
    }

    void ReadFloatArray() {
        const std::int32_t id = in_.I32();
        const std::int32_t length = in_.I32();
        // The length is tested against the bytes at hand before reserve: 4 bytes for each float
        // plus 1 for the type code, so 4 floats need 17 bytes. The cap comes first, which keeps
        // the product small.
        if (length < 0 || static_cast<std::size_t>(length) > NrbfCodec::kMaxElements ||
            static_cast<std::size_t>(length) * 4 + 1 > in_.Remaining()) {
            in_.Fail("array of " + std::to_string(length) + " floats");
        }
        if (in_.U8() != kSingle) in_.Fail("primitive array is not of singles");
        FloatArray array;
        array.items.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) array.items.push_back(in_.F32());
        ClaimId(id);
        objects_.emplace(id, std::move(array));
    }

    void ReadPairArray() {
        const std::int32_t id = in_.I32();
        if (in_.U8() != 0) in_.Fail("array is not single-dimensional");
        if (in_.I32() != 1) in_.Fail("array rank is not 1");
        const std::int32_t length = in_.I32();
        // The smallest element is a ClassWithId record: type, id, metadata id, key, value.
        constexpr std::size_t kSmallestPair = 17;
        if (length < 0 || static_cast<std::size_t>(length) > NrbfCodec::kMaxElements ||
            static_cast<std::size_t>(length) * kSmallestPair > in_.Remaining()) {
            in_.Fail("array of " + std::to_string(length) + " pairs");
        }
        // The left side consumes the type code and the right side the class name, in that order.
        // If the code is wrong, the name isn't read, but the parse fails anyway.
        if (in_.U8() != kTypeSystemClass || in_.Text() != kPairName)
            in_.Fail("array is not of key/value pairs");
        PairArray array;
        array.elements.reserve(static_cast<std::size_t>(length));
        // Elements are whole class records nested inside the array. The first normally brings the
        // pair metadata and the later ones refer to it through ClassWithId.
        for (std::int32_t i = 0; i < length; ++i) {
            const std::uint8_t type = in_.U8();
            if (type != kClassWithId && type != kSystemClassWithMembersAndTypes) {
                in_.Fail("array element is record type " + std::to_string(type));
            }
            const std::int32_t element = ReadClass(type);
            // ReadClass accepts any known class, so the kind needs its own test. The lookup can't
            // miss, as ReadClass has just stored the element under this id.
            if (std::get<ClassObject>(objects_.at(element)).shape->kind != ClassKind::Pair) {
                in_.Fail("array element is not a key/value pair");
            }
            array.elements.push_back(element);
        }
        ClaimId(id);
        objects_.emplace(id, std::move(array));
    }

    ByteReader in_;
    // Keyed by object id. Map nodes don't move, so the references that GraphBinder::Take hands out
    // stay valid while the map lives.
    std::map<std::int32_t, Object> objects_;
    // Shapes by the id of the class record that introduced them; the pointers lead into
    // KnownClasses and own nothing.
    std::map<std::int32_t, const ClassShape*> metadata_;
    std::optional<std::int32_t> libraryId_;
};

// Walks the parsed objects from the root, each object exactly once.
class GraphBinder {
  public:
    explicit GraphBinder(std::map<std::int32_t, Object>& objects) : objects_(objects) {}

    template <typename T>
    T& Take(std::int32_t id, const char* what) {
        auto found = objects_.find(id);
        if (found == objects_.end())
            throw Malformed("reference to missing object " + std::to_string(id));
        // Refusing a second visit rules out shared objects and cycles, and it lets CheckAllVisited
        // compare plain counts. It also means that calling Take again for an object already in
        // hand throws.
        if (!visited_.insert(id).second)
            throw Malformed("object " + std::to_string(id) + " is referenced twice");
        T* object = std::get_if<T>(&found->second);
        if (!object) throw Malformed("object " + std::to_string(id) + " is not " + what);
        return *object;
    }

    // Take only proves that the object is a class record; lists, dictionaries, comparers and pairs
    // all share that type, so the kind is compared as well.
    ClassObject& TakeClass(std::int32_t id, ClassKind kind, const char* what) {
        ClassObject& object = Take<ClassObject>(id, what);
        if (object.shape->kind != kind)
            throw Malformed("object " + std::to_string(id) + " is not " + what);
        return object;
    }

    // Checks that the walk met every object: a stray record means a foreign or damaged file.
    void CheckAllVisited() const {
        // Equal sizes are enough, because visited_ receives only ids that were found in objects_.
        if (visited_.size() != objects_.size())
            throw Malformed("the file holds objects nothing refers to");
    }

    // Expects a root already taken with the PlayerData kind; the indexes 0 to 5 follow its list in
    // KnownClasses. The three integers are accepted as they are, while text and floats are
    // checked.
    PlayerData BindPlayerData(const ClassObject& root) {
        PlayerData data;
        data.level = Take<StringObject>(root.values[0].reference, "a string").text;
        if (!IsValidUtf8(data.level)) throw Malformed("level name is not UTF-8");
        data.resource = Finite(root.values[1].single, "resource");
        data.playCounter = root.values[2].int32;
        data.progressStartLevel = root.values[3].int32;
        data.progressEndLevel = root.values[4].int32;
        data.prices = std::make_shared<ManagedList>(BindList(root.values[5].reference));
        return data;
    }

    ManagedList BindList(std::int32_t id) {
        const ClassObject& list = TakeClass(id, ClassKind::List, "a list");
        std::vector<float> items =
            Take<FloatArray>(list.values[0].reference, "an array of singles").items;
        // Covers the whole backing array, not just the first _size items, so a NaN in an unused
        // slot also makes the file malformed.
        for (float item : items) Finite(item, "a price");
        auto built =
            ManagedList::FromParts(std::move(items), list.values[1].int32, list.values[2].int32);
        if (!built)
            throw Malformed("list count " + std::to_string(list.values[1].int32) +
                            " does not fit its array");
        return std::move(*built);
    }

    GridData BindGridData(const ClassObject& root) {
        return GridData(
            std::make_shared<ManagedDictionary>(BindDictionary(root.values[0].reference)));
    }

    ManagedDictionary BindDictionary(std::int32_t id) {
        const ClassObject& dictionary = TakeClass(id, ClassKind::Dictionary, "a dictionary");
        // Nothing is read from the comparer, but it has to be taken: this checks its kind and
        // marks it visited, without which CheckAllVisited would reject the file.
        TakeClass(dictionary.values[1].reference, ClassKind::Comparer, "an equality comparer");
        const std::int32_t hashSize = dictionary.values[2].int32;
        const bool hasPairs = dictionary.values.size() == 4;
        // A positive hash size and the KeyValuePairs member go together, as in WriteGridData. Size
        // 0 with 4 members is refused, and so is size 3 with 3 members. Size 3 with an empty pair
        // array passes this test.
        if (hashSize < 0 || hashSize > NrbfCodec::kMaxHashSize || (hashSize > 0) != hasPairs) {
            throw Malformed("dictionary hash size " + std::to_string(hashSize) +
                            " does not fit its members");
        }
        std::vector<ManagedDictionary::Entry> pairs;
        if (hasPairs) {
            const PairArray& array =
                Take<PairArray>(dictionary.values[3].reference, "an array of pairs");
            pairs.reserve(array.elements.size());
            for (std::int32_t element : array.elements) {
                const ClassObject& pair = TakeClass(element, ClassKind::Pair, "a key/value pair");
                pairs.emplace_back(pair.values[0].int32, pair.values[1].int32);
            }
        }
        auto built = ManagedDictionary::FromParts(dictionary.values[0].int32, hashSize, pairs);
        if (!built) throw Malformed("dictionary holds a key twice");
        return std::move(*built);
    }

    // Validates a root that is some other class of ours, so that a sound file of the wrong kind
    // can be told from a damaged one.
    void BindOther(std::int32_t id, const ClassObject& root) {
        // Runs the full binding for its checks and drops the result. Lists, dictionaries,
        // comparers and pairs are valid inside a save but not as its root.
        switch (root.shape->kind) {
            case ClassKind::PlayerData:
                BindPlayerData(root);
                break;
            case ClassKind::GridData:
                BindGridData(root);
                break;
            default:
                throw Malformed("root object " + std::to_string(id) + " is not a save record");
        }
    }

  private:
    // Returns the value unchanged so that a check can wrap an assignment; NaN and both infinities
    // throw.
    static float Finite(float value, const char* what) {
        if (!std::isfinite(value)) throw Malformed(std::string(what) + " is not a finite number");
        return value;
    }

    std::map<std::int32_t, Object>& objects_;
    std::set<std::int32_t> visited_;
};

// Shared path of both readers: parse everything, take the root, bind it, then check for strays.
// The wanted kind has to agree with Record. Only Malformed becomes a result; other exceptions,
// such as a failed allocation, reach the caller.
template <typename Record>
SaveReadResult<Record> Read(std::span<const std::uint8_t> bytes, ClassKind wanted) {
    SaveReadResult<Record> result;
    try {
        GraphParser parser(bytes);
        const std::int32_t rootId = parser.Parse();
        GraphBinder binder(parser.Objects());
        const ClassObject& root = binder.Take<ClassObject>(rootId, "a class");
        // WrongClass is reported only after the other record has passed the same checks. If it
        // fails them, the exception leads to the malformed outcome below.
        if (root.shape->kind != wanted) {
            binder.BindOther(rootId, root);
            binder.CheckAllVisited();
            result.status = SaveReadStatus::WrongClass;
            result.error = "the root record is " + std::string(root.shape->name);
            return result;
        }
        // Chosen at compile time, because result.record holds just one of the two types and the
        // other assignment wouldn't compile.
        if constexpr (std::is_same_v<Record, PlayerData>) {
            result.record = binder.BindPlayerData(root);
        } else {
            result.record = binder.BindGridData(root);
        }
        binder.CheckAllVisited();
        result.status = SaveReadStatus::Ok;
    } catch (const Malformed& error) {
        // The record may already be set when CheckAllVisited throws, so it is cleared here. The
        // status is not assigned on this path and keeps its initial value.
        result.record.reset();
        result.error = error.what();
    }
    return result;
}

}  // namespace

// Object ids are fixed: 1 root, 2 library, 3 level string, 4 list, 5 float array. Each Reference
// has to agree with the id written later for its target. A null price list throws before anything
// is written.
std::vector<std::uint8_t> NrbfCodec::WritePlayerData(const PlayerData& data) {
    if (!data.prices) throw std::invalid_argument("PlayerData.prices is null");
    const ManagedList& prices = *data.prices;
    ByteWriter out;
    out.Preamble();
    out.U8(kClassWithMembersAndTypes);
    out.ClassMetadata(kRootId, ShapeOf(ClassKind::PlayerData, 6));
    // The library id belongs between the metadata and the first member value. From here on the
    // writes follow the member order of the PlayerData shape.
    out.I32(kLibraryId);
    out.U8(kBinaryObjectString);
    out.I32(3);
    out.Text(data.level);
    out.F32(data.resource);
    out.I32(data.playCounter);
    out.I32(data.progressStartLevel);
    out.I32(data.progressEndLevel);
    out.Reference(4);

    out.U8(kSystemClassWithMembersAndTypes);
    out.ClassMetadata(4, ShapeOf(ClassKind::List, 3));
    out.Reference(5);
    // _size is the number of items in use, while the array record below gives the full capacity as
    // its length. The two can differ, and both are kept so that the list is rebuilt with its spare
    // room.
    out.I32(static_cast<std::int32_t>(prices.Count()));
    out.I32(prices.Version());

    out.U8(kArraySinglePrimitive);
    out.I32(5);
    out.I32(static_cast<std::int32_t>(prices.Capacity()));
    out.U8(kSingle);
    // The array record has promised Capacity() floats, so Items() has to supply exactly that many;
    // otherwise the reader would take the next bytes for the wrong thing.
    for (float item : prices.Items()) out.F32(item);
    out.U8(kMessageEnd);
    return out.Take();
}

std::vector<std::uint8_t> NrbfCodec::WriteGridData(const GridData& data) {
    if (!data.currentGrid) throw std::invalid_argument("GridData.currentGrid is null");
    const ManagedDictionary& grid = *data.currentGrid;
    // Goes by hash size and not by entry count. A dictionary emptied after use still has a hash
    // size, so it gets the four-member shape and a pair array of length 0.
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
    // With no members the metadata is the whole record: no values follow, and as a system class it
    // has no library id.
    out.ClassMetadata(4, ShapeOf(ClassKind::Comparer, 0));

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
        // Three entries get ids -6, -7 and -8. The first carries the full metadata, and the other
        // two are short records that name -6 as their metadata id.
        std::int32_t nextId = kFirstPairId;
        for (const auto& [key, value] : entries) {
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
            // Has to change after each pair: it gives the next one a unique id, and it is also
            // what makes the test above true for the first pair only.
            --nextId;
        }
    }
    out.U8(kMessageEnd);
    return out.Take();
}

SaveReadResult<PlayerData> NrbfCodec::ReadPlayerData(std::span<const std::uint8_t> bytes) {
    return Read<PlayerData>(bytes, ClassKind::PlayerData);
}

SaveReadResult<GridData> NrbfCodec::ReadGridData(std::span<const std::uint8_t> bytes) {
    return Read<GridData>(bytes, ClassKind::GridData);
}

}  // namespace Tovik::Common
