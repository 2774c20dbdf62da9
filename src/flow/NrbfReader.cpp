// Reading the two save records from MS-NRBF bytes: strict, bounded, and never throwing.
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "flow/NrbfCodec.h"
#include "flow/NrbfFormat.h"

namespace Tovik::Common {

using namespace nrbf;

namespace {

// Reading: a strict parse of the records into an object table, then a walk from the root that
// checks every reference and builds the record.

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over the file's bytes. Each read asks Need for its bytes before touching them, so
// offset_ stays within the span and Remaining cannot wrap below zero.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }

    std::uint8_t U8() {
        Need(1);
        return bytes_[offset_++];
    }

    // Collects the bytes lowest first in an unsigned value, where shifting into the top bit is
    // well defined. Bytes 01 02 00 00 give 0x0201, which is 513.
    std::int32_t I32() {
        Need(4);
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= std::uint32_t{bytes_[offset_++]} << shift;
        return static_cast<std::int32_t>(bits);
    }

    // Reinterprets the same 32 bits rather than converting the number. NaN and infinity pass here;
    // the binder refuses them later through Finite.
    float F32() { return std::bit_cast<float>(I32()); }

    // The length comes in groups of seven bits, lowest group first, with the high bit set while
    // more follow. AC 02 is 0x2C + (2 << 7) = 300. The text's encoding is not checked here, so
    // callers that need UTF-8 test it themselves.
    std::string Text() {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t byte = U8();
            // The fifth group lands at bit 28, leaving room for three bits. The limit of 0x07 also
            // rules out a continuation bit, so the loop ends after five bytes at the latest.
            if (group == 4 && byte > 0x07) Fail("string length does not fit 31 bits");
            length |= std::uint32_t{byte & 0x7Fu} << (7 * group);
            if ((byte & 0x80) == 0) break;
        }
        // Both limits are tested before the string is built, so a false length cannot cause a
        // large allocation.
        if (length > NrbfCodec::kMaxStringBytes)
            Fail("string of " + std::to_string(length) + " bytes");
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return text;
    }

    // The offset reported is where reading stopped, which is often just past the value being
    // refused.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Malformed("at byte " + std::to_string(offset_) + ": " + what);
    }

  private:
    void Need(std::size_t count) const {
        if (count > Remaining()) Fail("file ends early");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// Carries no tag of its own: the MemberShape at the same index of the object's shape tells which
// field was filled. The others keep their zero defaults.
struct Value {
    std::int32_t int32 = 0;
    float single = 0.0f;
    std::int32_t reference = 0;  // for strings, classes and arrays
};

// The shape points into the static KnownClasses table, so it outlives the parser. There is one
// value per member, in the shape's order.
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
// Keeps file order. The pairs themselves sit in the object table as ordinary class objects.
struct PairArray {
    std::vector<std::int32_t> elements;  // ids of the inline pair records
};
using Object = std::variant<ClassObject, StringObject, FloatArray, PairArray>;

// The first of two passes. References stay plain ids here, because a record may point to one that
// comes later, as the root does to its list or dictionary. GraphBinder resolves them once the
// table is complete.
class GraphParser {
  public:
    explicit GraphParser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    // Parses the whole file; gives the root's id.
    std::int32_t Parse() {
        if (in_.U8() != kHeader) in_.Fail("not a serialization header");
        const std::int32_t rootId = in_.I32();
        in_.I32();  // header id: not used by readers
        const std::int32_t major = in_.I32();
        const std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0) in_.Fail("format version is not 1.0");
        // Top-level records may come in varied order, except that a library must precede the class
        // naming it and metadata must precede its reuse. A string record is refused here, since
        // strings are accepted only inline as a member's value.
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

    // Gives the parser's own table, not a copy, so the parser must outlive the binder that walks
    // it.
    std::map<std::int32_t, Object>& Objects() { return objects_; }

  private:
    // Must run before each insertion into objects_: map::emplace keeps the old entry on a repeated
    // key and would hide the duplicate. Negative ids are accepted, as the pairs in an array use
    // them.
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
        if (libraryId_) in_.Fail("more than one library record");
        // The library shares the objects' id space. ClaimId guards against a later object taking
        // this id; this test covers objects that came first.
        if (id == 0 || objects_.contains(id)) in_.Fail("duplicate id " + std::to_string(id));
        // Any library name: the classes are matched by their names and members, so a save
        // written by another build of the game (or another tool) under its own name still loads.
        if (!IsValidUtf8(name)) in_.Fail("library name is not UTF-8");
        libraryId_ = id;
    }

    // Reads a class record whose type byte is already consumed; gives its id.
    std::int32_t ReadClass(std::uint8_t type) {
        const std::int32_t id = in_.I32();
        const ClassShape* shape = nullptr;
        // A ClassWithId record borrows the layout of an earlier class record. In a grid file, pair
        // -7 names -6 as its metadata id and so is read with the shape that pair -6 declared.
        if (type == kClassWithId) {
            const std::int32_t metadataId = in_.I32();
            auto found = metadata_.find(metadataId);
            if (found == metadata_.end())
                in_.Fail("no class metadata under id " + std::to_string(metadataId));
            shape = found->second;
        } else {
            shape = ReadMetadata(type == kSystemClassWithMembersAndTypes);
            // Stored under the object's own id, which later ClassWithId records name. A repeated
            // id would overwrite an entry, but ClaimId below then ends the parse before the new
            // entry is used.
            metadata_[id] = shape;
        }
        ClassObject object{shape, {}};
        object.values.reserve(shape->members.size());
        // The values follow without names or separators, so the shape alone decides how many bytes
        // each one takes.
        for (const MemberShape& member : shape->members) object.values.push_back(ReadValue(member));
        // Claimed after the values, so an inline string that took this same id has already been
        // entered and the clash is found here.
        ClaimId(id);
        objects_.emplace(id, std::move(object));
        return id;
    }

    // Metadata is laid out in columns: all names, then all type codes, then the extra info of
    // those members that have any, and last the library id for non-system classes. The result is a
    // pointer to the matching known shape, not to the shape built here.
    const ClassShape* ReadMetadata(bool system) {
        const std::string name = in_.Text();
        const std::int32_t count = in_.I32();
        // The negative test comes first, since the cast would turn -1 into a huge size. The cap
        // keeps the vectors below small.
        if (count < 0 || static_cast<std::size_t>(count) > NrbfCodec::kMaxMembers) {
            in_.Fail("class " + name + " declares " + std::to_string(count) + " members");
        }
        std::vector<MemberShape> members(static_cast<std::size_t>(count));
        std::vector<std::string> names;  // owns the texts the shapes point at
        std::vector<std::string> classNames(members.size());
        // Without this reserve, a growing vector could move its strings and leave the string_views
        // in members dangling. classNames avoids the same trouble by getting its full size up
        // front.
        names.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) names.push_back(in_.Text());
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i].name = names[i];
            members[i].type = in_.U8();
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            // A plain string member has no extra info, so no byte may be consumed for it;
            // otherwise the extra info of the following members would be read out of step.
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
        // System classes carry no library id, and reading one for them would swallow the start of
        // their values.
        if (!system) {
            const std::int32_t library = in_.I32();
            if (!libraryId_ || library != *libraryId_)
                in_.Fail("class " + name + " names no library record");
        }
        bool known = false;
        for (const ClassShape& shape : KnownClasses()) {
            if (shape.name != name) continue;
            known = true;
            // A name match with wrong members must not end the search, because the dictionary has
            // two shapes under one name. Member names, type codes, primitive codes and class names
            // must all agree, in order.
            if (shape.system == system && shape.members == members) return &shape;
        }
        in_.Fail(known ? "class " + name + " has the wrong members" : "unknown class " + name);
    }

    // Primitives are stored bare, while other members start with a record type byte. The plain
    // else for singles holds because the known shapes use no primitive but int32 and single.
    Value ReadValue(const MemberShape& member) {
        Value value;
        if (member.type == kTypePrimitive) {
            if (member.primitive == kInt32)
                value.int32 = in_.I32();
            else
                value.single = in_.F32();
            return value;
        }
        const std::uint8_t record = in_.U8();
        // The inline string becomes an object of its own and the member keeps only its id, so the
        // binder resolves strings the same way as lists and arrays.
        if (member.type == kTypeString && record == kBinaryObjectString) {
            value.reference = in_.I32();
            std::string text = in_.Text();
            ClaimId(value.reference);
            objects_.emplace(value.reference, StringObject{std::move(text)});
            return value;
        }
        // Null records end up here as well, so every non-primitive member has to name an object.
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
        // The 1 is the primitive type byte still to come. A length of 4 needs 4 * 4 + 1 = 17 bytes
        // left. The cap is tested first, which keeps the product small, and all of it precedes the
        // reserve.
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
        // An early bound for the reserve below: 100 pairs need at least 1700 bytes left. The type
        // byte and class name are still unread and count towards what remains, so the exact end is
        // found by the reads themselves.
        if (length < 0 || static_cast<std::size_t>(length) > NrbfCodec::kMaxElements ||
            static_cast<std::size_t>(length) * kSmallestPair > in_.Remaining()) {
            in_.Fail("array of " + std::to_string(length) + " pairs");
        }
        if (in_.U8() != kTypeSystemClass || in_.Text() != kPairName)
            in_.Fail("array is not of key/value pairs");
        PairArray array;
        array.elements.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) {
            const std::uint8_t type = in_.U8();
            if (type != kClassWithId && type != kSystemClassWithMembersAndTypes) {
                in_.Fail("array element is record type " + std::to_string(type));
            }
            // Each pair is a full class record standing inline, so ReadClass also enters it in the
            // object table under its own id.
            const std::int32_t element = ReadClass(type);
            // ReadClass accepts any known class, so the kind has to be checked here. The get
            // cannot fail, as ReadClass stores a ClassObject under the id it returns.
            if (std::get<ClassObject>(objects_.at(element)).shape->kind != ClassKind::Pair) {
                in_.Fail("array element is not a key/value pair");
            }
            array.elements.push_back(element);
        }
        ClaimId(id);
        objects_.emplace(id, std::move(array));
    }

    ByteReader in_;
    std::map<std::int32_t, Object> objects_;
    std::map<std::int32_t, const ClassShape*> metadata_;
    std::optional<std::int32_t> libraryId_;
};

// Walks the parsed objects from the root, each object exactly once.
class GraphBinder {
  public:
    // Holds a reference to the parser's table and hands out references into it. Nothing is
    // inserted or erased during the walk, so they stay valid.
    explicit GraphBinder(std::map<std::int32_t, Object>& objects) : objects_(objects) {}

    template <typename T>
    T& Take(std::int32_t id, const char* what) {
        // Finds the object, marks it visited, then checks its type. Refusing a second visit also
        // rules out cycles and two members sharing one object.
        auto found = objects_.find(id);
        if (found == objects_.end())
            throw Malformed("reference to missing object " + std::to_string(id));
        if (!visited_.insert(id).second)
            throw Malformed("object " + std::to_string(id) + " is referenced twice");
        T* object = std::get_if<T>(&found->second);
        if (!object) throw Malformed("object " + std::to_string(id) + " is not " + what);
        return *object;
    }

    // Adds the class check to Take, which only knows that the object is some class. Both
    // dictionary shapes have the same kind and pass alike.
    ClassObject& TakeClass(std::int32_t id, ClassKind kind, const char* what) {
        ClassObject& object = Take<ClassObject>(id, what);
        if (object.shape->kind != kind)
            throw Malformed("object " + std::to_string(id) + " is not " + what);
        return object;
    }

    // Checks that the walk met every object: a stray record means a foreign or damaged file.
    void CheckAllVisited() const {
        // Comparing sizes is enough, because Take puts an id in visited_ only after finding it in
        // objects_. The call belongs after binding; earlier it would count objects not yet
        // reached.
        if (visited_.size() != objects_.size())
            throw Malformed("the file holds objects nothing refers to");
    }

    // The indexes follow the PlayerData member list in KnownClasses, so a change of order there
    // must be made here too.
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

    // The array holds the list's whole capacity, and the separate count says how many slots are in
    // use. With 4 floats and a count of 3, the list has one spare slot.
    ManagedList BindList(std::int32_t id) {
        const ClassObject& list = TakeClass(id, ClassKind::List, "a list");
        std::vector<float> items =
            Take<FloatArray>(list.values[0].reference, "an array of singles").items;
        // Runs over the spare slots as well, so a NaN beyond the count is refused too.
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

    // The comparer has no members to use, but it must be taken so that its type is checked and it
    // counts as visited.
    ManagedDictionary BindDictionary(std::int32_t id) {
        const ClassObject& dictionary = TakeClass(id, ClassKind::Dictionary, "a dictionary");
        TakeClass(dictionary.values[1].reference, ClassKind::Comparer, "an equality comparer");
        const std::int32_t hashSize = dictionary.values[2].int32;
        const bool hasPairs = dictionary.values.size() == 4;
        // The hash size and the member list must tell the same story: 0 goes with three members, a
        // positive size with four. A hash size of 3 without pairs is refused, and so is 0 with
        // pairs.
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
                // Taking each pair also marks it visited; without that, CheckAllVisited would
                // report the pairs as stray objects.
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
        // The built record is thrown away: binding serves here only for its checks. Lists,
        // dictionaries, comparers and pairs cannot be a root.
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
    // Returns the value so that it can check within an assignment; BindList calls it for the check
    // alone.
    static float Finite(float value, const char* what) {
        if (!std::isfinite(value)) throw Malformed(std::string(what) + " is not a finite number");
        return value;
    }

    std::map<std::int32_t, Object>& objects_;
    std::set<std::int32_t> visited_;
};

// Parses, takes the root, binds it and then looks for leftovers. The status starts as Unreadable
// and changes only after the last check, so a failure at any step leaves it right. Malformed is
// caught here and turned into the error text.
template <typename Record>
SaveReadResult<Record> Read(std::span<const std::uint8_t> bytes, ClassKind wanted) {
    SaveReadResult<Record> result;
    try {
        GraphParser parser(bytes);
        const std::int32_t rootId = parser.Parse();
        GraphBinder binder(parser.Objects());
        const ClassObject& root = binder.Take<ClassObject>(rootId, "a class");
        // The other record is fully checked before WrongClass is given, so a damaged file of the
        // other kind still comes out as Unreadable.
        if (root.shape->kind != wanted) {
            binder.BindOther(rootId, root);
            binder.CheckAllVisited();
            result.status = SaveReadStatus::WrongClass;
            result.error = "the root record is " + std::string(root.shape->name);
            return result;
        }
        // Has to be decided at compile time: each instance has one record type, and assigning the
        // other would not compile.
        if constexpr (std::is_same_v<Record, PlayerData>) {
            result.record = binder.BindPlayerData(root);
        } else {
            result.record = binder.BindGridData(root);
        }
        binder.CheckAllVisited();
        result.status = SaveReadStatus::Ok;
    } catch (const Malformed& error) {
        // CheckAllVisited can throw after the record was filled, so it is cleared to keep a
        // refused file from handing out data.
        result.record.reset();
        result.error = error.what();
    }
    return result;
}

}  // namespace

SaveReadResult<PlayerData> NrbfCodec::ReadPlayerData(std::span<const std::uint8_t> bytes) {
    return Read<PlayerData>(bytes, ClassKind::PlayerData);
}

SaveReadResult<GridData> NrbfCodec::ReadGridData(std::span<const std::uint8_t> bytes) {
    return Read<GridData>(bytes, ClassKind::GridData);
}

}  // namespace Tovik::Common
