// Codecs of the value kinds that are not templates.
#include "engine/reflect/field_codec.h"

#include <cfloat>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "engine/transform.h"

namespace engine {

namespace detail {
// Reads and writes vectors, rotations and colours as JSON, with the number and key helpers that
// this work shares. A reader first settles which accepted form the value has, refuses stray keys
// in the object form, and passes its numbers through a range check on their way to float. Bad
// content leaves as a LoadError carrying the JSON path. The target is assigned after the whole
// value has been read, so a refusal leaves it as it was.
std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

Json shortFloat(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    // An infinity or NaN has no decimal digits to shorten, so it goes out unchanged.
    if (ec != std::errc() || !std::isfinite(v)) return v;
    // strtod picks the double nearest to the short text, which the JSON writer can then print just
    // as briefly.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

float number(const Json& j, const char* key, LoadContext&, const std::string& p, bool required,
             float fallback) {
    // A missing key is reported at the parent's path, a value of the wrong type at the key's own.
    // This test must come before j[key], because indexing a const Json with an absent key is
    // undefined.
    if (!j.contains(key)) {
        if (required) LoadContext::fail(p, std::string("missing \"") + key + "\"");
        return fallback;
    }
    const Json& v = j[key];
    if (!v.is_number()) LoadContext::fail(p + "." + key, "expected a number");
    return toFloat(v, p + "." + key);
}

float toFloat(const Json& j, const std::string& p) {
    const double d = j.get<double>();
    // The range is negated so that NaN fails too. It is tested before the cast, since converting a
    // double past the float range is undefined: 1e39 stops here, FLT_MAX being about 3.4e38.
    if (!(d >= -FLT_MAX && d <= FLT_MAX))
        LoadContext::fail(p, "expected a number that fits a float");
    return static_cast<float>(d);
}

void onlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& p) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) LoadContext::fail(p + "." + it.key(), "unknown key");
    }
}
}  // namespace detail

void FieldCodec<glm::vec2>::fromJson(glm::vec2& v, const Json& j, LoadContext& c,
                                     const std::string& p) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = {detail::toFloat(j[0], p + "[0]"), detail::toFloat(j[1], p + "[1]")};
        return;
    }
    if (!j.is_object()) LoadContext::fail(p, "expected a vector {x, y}");
    detail::onlyKeys(j, {"x", "y"}, p);
    // Absent components read as 0, so {"x": 3} gives (3, 0).
    v = {detail::number(j, "x", c, p, false, 0), detail::number(j, "y", c, p, false, 0)};
}

void FieldCodec<glm::vec3>::fromJson(glm::vec3& v, const Json& j, LoadContext& c,
                                     const std::string& p) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
        v = {detail::toFloat(j[0], p + "[0]"), detail::toFloat(j[1], p + "[1]"),
             detail::toFloat(j[2], p + "[2]")};
        return;
    }
    if (!j.is_object()) LoadContext::fail(p, "expected a vector {x, y, z}");
    detail::onlyKeys(j, {"x", "y", "z"}, p);
    v = {detail::number(j, "x", c, p, false, 0), detail::number(j, "y", c, p, false, 0),
         detail::number(j, "z", c, p, false, 0)};
}

Json FieldCodec<glm::quat>::toJson(const glm::quat& q, const WriteContext&) {
    glm::vec3 e = eulerFromQuat(q);
    return {{"x", detail::shortFloat(e.x)},
            {"y", detail::shortFloat(e.y)},
            {"z", detail::shortFloat(e.z)}};
}

void FieldCodec<glm::quat>::fromJson(glm::quat& q, const Json& j, LoadContext& c,
                                     const std::string& p) {
    // The presence of w decides the form; without it, x, y and z are taken as degrees.
    if (j.is_object() && j.contains("w")) {
        detail::onlyKeys(j, {"x", "y", "z", "w"}, p);
        // The glm constructor takes w first. Normalising turns x = y = z = 0, w = 2 into the unit
        // rotation with w = 1.
        q = glm::normalize(glm::quat(
            detail::number(j, "w", c, p, true, 1), detail::number(j, "x", c, p, true, 0),
            detail::number(j, "y", c, p, true, 0), detail::number(j, "z", c, p, true, 0)));
        return;
    }
    glm::vec3 e;
    try {
        FieldCodec<glm::vec3>::fromJson(e, j, c, p);
    } catch (const LoadError&) {
        // The vector reader's message knows nothing of the quaternion form, so it is replaced by
        // one naming both.
        LoadContext::fail(
            p, "expected Euler angles {x, y, z} in degrees or a quaternion {x, y, z, w}");
    }
    q = quatFromEuler(e);
}

void FieldCodec<Color>::fromJson(Color& col, const Json& j, LoadContext& c, const std::string& p) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](std::size_t i) {
                return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f;
            };
            try {
                // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because
                // there is no fourth pair.
                col = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
                return;
            } catch (...) {
            }
        }
        LoadContext::fail(p, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or {r, g, b, a}");
    }
    if (!j.is_object()) LoadContext::fail(p, "expected a colour {r, g, b, a}");
    detail::onlyKeys(j, {"r", "g", "b", "a"}, p);
    col = {detail::number(j, "r", c, p, true, 1), detail::number(j, "g", c, p, true, 1),
           detail::number(j, "b", c, p, true, 1), detail::number(j, "a", c, p, false, 1)};
}

}  // namespace engine
