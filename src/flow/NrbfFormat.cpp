// The classes a save file may hold, with their exact member lists.
#include "flow/NrbfFormat.h"

#include <stdexcept>

namespace Tovik::Common::nrbf {

namespace {
// Leaves the class name empty, just as ReadMetadata leaves it for a primitive member, so that the
// whole-struct comparison in the reader can match.
MemberShape Primitive(std::string_view name, std::uint8_t primitive) {
    return {name, kTypePrimitive, primitive, {}};
}
MemberShape SystemClass(std::string_view name, std::string_view className) {
    return {name, kTypeSystemClass, 0, className};
}

}  // namespace

// Decodes one code point per pass and refuses the text at the first bad sequence; empty text
// passes. For example E2 82 AC gives 0x2, then 0x82, then 0x20AC, and i moves on by three.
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
        // The lead byte and its extra bytes must all be there. Since i is below the size, the
        // subtraction cannot wrap.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        // Two-byte overlong forms need no test here because leads C0 and C1 were already refused.
        // E0 80 80 decodes to 0 and fails as overlong; ED A0 80 decodes to 0xD800 and fails as a
        // surrogate.
        const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Built once and kept for the life of the program: parsed objects hold pointers to these elements.
// Member order matters too, since the binder picks values by index.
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

// The member count tells the two dictionary shapes apart, 4 with pairs and 3 without. A miss is a
// mistake in the calling code, not bad data, hence logic_error.
const ClassShape& ShapeOf(ClassKind kind, std::size_t memberCount) {
    for (const ClassShape& shape : KnownClasses()) {
        if (shape.kind == kind && shape.members.size() == memberCount) return shape;
    }
    throw std::logic_error("no such class shape");
}

}  // namespace Tovik::Common::nrbf
