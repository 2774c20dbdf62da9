// Test-only types with a field of every kind a description file can set: a component, a data
// asset holding table rows, and an enum.
#pragma once

#include <string>
#include <vector>

#include "core/Channel.h"
#include "engine/asset.h"
#include "engine/reflect/bindings.h"
#include "engine/world.h"

// Gives the scene tests a component with many kinds of field that also records what is done to it.
// Bindings held in changed and clicks can call Ping and the Take methods, which append text to
// _calls, so a test compares calls and their order as plain strings. Awake notes whether four of
// the handles were already set, and tests read the answer later through referencesAtAwake.
enum class Facing { North, East, South, West };
// Keep these names in the same order as the enumerators.
HOLDFAST_ENUM_NAMES(Facing, "North", "East", "South", "West");

struct KindsRow {
    int power = 0;
    engine::Handle<engine::GameObject> prefab;
    std::string label;
    static void Reflect(engine::StructBuilder<KindsRow>& b);
};

class KindsTable : public engine::Asset {
  public:
    static void Reflect(engine::TypeBuilder<KindsTable>& t);
    float scale = 1;
    std::vector<KindsRow> rows;
};

class FieldKinds : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FieldKinds>& t);

    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Facing facing = Facing::North;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    engine::Color color;
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::Transform> place;
    engine::Handle<FieldKinds> other;
    engine::Handle<engine::GameObject> prefab;
    engine::Handle<KindsTable> table;
    std::vector<float> list;
    std::vector<engine::Handle<FieldKinds>> peers;
    KindsRow row;
    std::vector<KindsRow> rows;
    Channel<int> changed;
    engine::Bindings clicks;

    void Ping() { _calls.push_back("Ping"); }
    void TakeBool(bool v) { _calls.push_back(v ? "bool true" : "bool false"); }
    void TakeInt(int v) { _calls.push_back("int " + std::to_string(v)); }
    // std::to_string writes six decimals, so 1.5 is recorded as "float 1.500000".
    void TakeFloat(float v) { _calls.push_back("float " + std::to_string(v)); }
    void TakeString(const std::string& v) { _calls.push_back("string " + v); }
    // An unset handle is recorded as "object none" instead of being followed.
    void TakeObject(engine::Handle<engine::GameObject> v) {
        _calls.push_back("object " + (v ? v->name() : std::string("none")));
    }
    // Records the name of the object the component sits on.
    void TakeComponent(engine::Handle<FieldKinds> v) {
        _calls.push_back("component " + (v ? v->gameObject().name() : std::string("none")));
    }

    // References are resolved before anything wakes, even those that point further down the file.
    void Awake() override { _referencesAtAwake = object && place && other && table; }

    const std::vector<std::string>& calls() const { return _calls; }
    bool referencesAtAwake() const { return _referencesAtAwake; }

  private:
    std::vector<std::string> _calls;
    bool _referencesAtAwake = false;
};
