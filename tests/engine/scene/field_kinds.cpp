// Registration of the test-only field kinds types.
#include "engine/scene/field_kinds.h"

// Makes two test types known to the engine and binds their members to the names description files
// use. The macros register FieldKinds as a component and KindsTable as an asset, while KindsRow
// needs no registration, being a plain struct held inside the other two. Fields, read-only values
// and callable ops are declared separately, so a file can set the first and bind events to the
// last.
HOLDFAST_REGISTER_COMPONENT(FieldKinds);
HOLDFAST_REGISTER_ASSET(KindsTable);

void KindsRow::Reflect(engine::StructBuilder<KindsRow>& b) {
    b.field("power", &KindsRow::power)
        .field("prefab", &KindsRow::prefab)
        .field("label", &KindsRow::label);
}

void KindsTable::Reflect(engine::TypeBuilder<KindsTable>& t) {
    t.field("scale", &KindsTable::scale).field("rows", &KindsTable::rows);
}

// The strings are the keys that scene files write, so renaming one breaks the fixtures using it.
// The recorded results are exposed as read-only.
void FieldKinds::Reflect(engine::TypeBuilder<FieldKinds>& t) {
    t.field("b", &FieldKinds::b)
        .field("i", &FieldKinds::i)
        .field("f", &FieldKinds::f)
        .field("s", &FieldKinds::s)
        .field("facing", &FieldKinds::facing)
        .field("v2", &FieldKinds::v2)
        .field("v3", &FieldKinds::v3)
        .field("q", &FieldKinds::q)
        .field("color", &FieldKinds::color)
        .field("object", &FieldKinds::object)
        .field("place", &FieldKinds::place)
        .field("other", &FieldKinds::other)
        .field("prefab", &FieldKinds::prefab)
        .field("table", &FieldKinds::table)
        .field("list", &FieldKinds::list)
        .field("peers", &FieldKinds::peers)
        .field("row", &FieldKinds::row)
        .field("rows", &FieldKinds::rows)
        .field("changed", &FieldKinds::changed)
        .field("clicks", &FieldKinds::clicks)
        .readOnly("_calls", &FieldKinds::_calls)
        .readOnly("_referencesAtAwake", &FieldKinds::_referencesAtAwake);
    // These names are what a binding calls.
    t.op("Ping", &FieldKinds::Ping)
        .op("TakeBool", &FieldKinds::TakeBool)
        .op("TakeInt", &FieldKinds::TakeInt)
        .op("TakeFloat", &FieldKinds::TakeFloat)
        .op("TakeString", &FieldKinds::TakeString)
        .op("TakeObject", &FieldKinds::TakeObject)
        .op("TakeComponent", &FieldKinds::TakeComponent);
}
