// A component for automation checks and fixture scenes: it records the input it sees each frame
// and the calls of its operations, and carries a field of each kind the driver reads, so that a
// scene file can exercise files, bindings and the driver without any game code.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/reflect/bindings.h"
#include "engine/transform.h"

namespace engine {

class DriverProbe : public Component {
  public:
    static void Reflect(TypeBuilder<DriverProbe>& t);

    enum class Mode { Idle, Busy, Done };

    bool flag = false;
    int count = 0;
    float value = 0;
    std::string text;
    Mode mode = Mode::Idle;
    glm::vec2 point{0};
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    Handle<GameObject> target;
    Handle<Transform> anchor;
    Handle<DriverProbe> peer;
    std::vector<int> numbers;
    std::vector<Handle<GameObject>> links;
    Bindings relay;  // called in order by Relay()

    void Bump();
    void SetFlag(bool v);
    void SetCount(int v);
    void SetValue(float v);
    void SetText(const std::string& v);
    void SetTarget(Handle<GameObject> v);
    void SetPeer(Handle<DriverProbe> v);
    // Several arguments of several kinds, in one call.
    void Arrange(int n, glm::vec2 at, glm::vec3 by, Color colour, Handle<GameObject> to);
    void Relay();
    void StoreSetting(const std::string& key);  // stores `count` under `key`
    void Fail();                                // throws, as a faulty operation would

    void Update() override;

  private:
    void record(std::string call);

    int _updates = 0;
    std::vector<std::string> _touches;  // "finger phase x y", in the order the frames saw them
    bool _mouseHeld = false;
    glm::vec2 _mousePosition{0};
    std::vector<std::string> _calls;  // "Op" or "Op arg", in call order
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::DriverProbe::Mode, "Idle", "Busy", "Done");
