// Primitive meshes: tessellation of the shapes renderers name.
#include "platform/render/primitive_mesh.h"

#include <cctype>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

namespace platform {

namespace {

// Builds the unit shapes as indexed triangle lists with a normal at every vertex. Flat-sided
// shapes are made of separate quads, while round ones turn a profile of points about the y axis in
// lathe, with discs added where a flat cap is needed. buildPrimitive picks the builder for a
// shape, and parsePrimitive turns a scene's name into that shape. The helpers append to a MeshData
// and number their indices from its current vertex count, so they can be chained on one mesh as
// long as it stays within 16-bit indices.
constexpr float kPi = 3.14159265358979f;

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which a signed char holding a
    // non-ASCII byte would give, hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // a b c d run around the face so that (b - a) × (c - a) is along n.
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    // The four corners are not shared with neighbouring faces, because each face needs its own
    // flat normal; a box therefore has 24 vertices, not 8.
    for (const auto& p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            glm::vec3 n(0);
            n[axis] = static_cast<float>(sign);
            glm::vec3 u(0), v(0);
            // Taking the next two axes cyclically gives u × v along +axis: for axis 0, u is y and
            // v is z, and y × z is x.
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            if (sign < 0) std::swap(u, v);  // keep (u × v) along n
            const glm::vec3 c = n * h;
            addQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h,
                    n);
        }
    return m;
}

// A surface of revolution around y from a profile of (radius, height, normal radius, normal y)
// points, bottom to top.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Emits one ring of segments + 1 vertices per profile point and joins neighbouring rings with two
// triangles per segment. The last column repeats the first at a full turn, so the index arithmetic
// needs no wrap-around. The outward winding relies on the profile running from bottom to top.
MeshData lathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    const int rings = static_cast<int>(profile.size());
    for (const auto& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.vertices.push_back(
                {{p.r * ca, p.y, p.r * sa}, glm::normalize(glm::vec3(p.nr * ca, p.ny, p.nr * sa))});
        }
    const int row = segments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint16_t>(r * row + s),
                       i1 = static_cast<std::uint16_t>(i0 + 1);
            const auto j0 = static_cast<std::uint16_t>(i0 + row),
                       j1 = static_cast<std::uint16_t>(i1 + row);
            // Skip the triangles that collapse at the poles.
            if (profile[static_cast<std::size_t>(r)].r > 1e-6f)
                for (auto i : {i0, j0, i1}) m.indices.push_back(i);
            // With a zero upper radius j0 and j1 coincide, so this triangle has no area; the one
            // above has none when the lower radius is zero.
            if (profile[static_cast<std::size_t>(r + 1)].r > 1e-6f)
                for (auto i : {i1, j0, j1}) m.indices.push_back(i);
        }
    return m;
}

void addDisc(MeshData& m, float y, float radius, int segments, float ny) {
    // The centre's index is taken before anything is pushed. On the cylinder, whose wall fills 0
    // to 25, the first disc has its centre at 26 and its rim at 27 to 39.
    const auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint16_t>(centre + 1 + s),
                   b = static_cast<std::uint16_t>(a + 1);
        // Angles grow from +x towards +z, and z × x is +y, so an upward disc takes b before a and
        // a downward one the reverse.
        if (ny > 0)
            for (auto i : {centre, b, a}) m.indices.push_back(i);
        else
            for (auto i : {centre, a, b}) m.indices.push_back(i);
    }
}

std::vector<ProfilePoint> hemisphere(float radius, float centreY, bool top, int steps) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Bottom cap runs from the pole (-90°) to the equator, top cap from equator to pole.
        const float lat = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        const float c = std::cos(lat), s = std::sin(lat);
        // In floats cos(90°) is a tiny non-zero number. Snapping it to 0 puts the whole pole ring
        // on the axis and lets lathe drop the empty triangles there.
        out.push_back({radius * (std::abs(c) < 1e-6f ? 0.f : c), centreY + radius * s, c, s});
    }
    return out;
}

// Segments around and steps over each half-sphere. Coarse on purpose even at full detail:
// objects are small on a phone screen, and a software renderer pays for every vertex of hundreds
// of walkers. Segments stay a multiple of four so the shapes keep their full width on x and z.
struct Cuts {
    int segments, sphereSteps, capSteps;
};

Cuts cutsFor(Detail d) {
    return d == Detail::Coarse ? Cuts{8, 2, 2} : Cuts{12, 4, 3};
}

MeshData sphere(Cuts c) {
    auto profile = hemisphere(0.5f, 0, false, c.sphereSteps);
    auto top = hemisphere(0.5f, 0, true, c.sphereSteps);
    profile.insert(profile.end(), top.begin() + 1, top.end());
    return lathe(profile, c.segments);
}

MeshData capsule(Cuts c) {
    auto profile = hemisphere(0.5f, -0.5f, false, c.capSteps);
    auto top = hemisphere(0.5f, 0.5f, true, c.capSteps);
    profile.insert(profile.end(), top.begin(), top.end());
    return lathe(profile, c.segments);
}

MeshData cylinder(Cuts c) {
    MeshData m = lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, c.segments);
    addDisc(m, 1, 0.5f, c.segments, 1);
    addDisc(m, -1, 0.5f, c.segments, -1);
    return m;
}

MeshData plane() {
    // A grid rather than one quad: lighting and fog are interpolated between vertices.
    MeshData m;
    constexpr int kCells = 8;
    constexpr float kStep = 10.f / kCells;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -5 + kStep * static_cast<float>(i),
                        z0 = -5 + kStep * static_cast<float>(j);
            addQuad(m, {x0, 0, z0}, {x0, 0, z0 + kStep}, {x0 + kStep, 0, z0 + kStep},
                    {x0 + kStep, 0, z0}, {0, 1, 0});
        }
    return m;
}

MeshData quad() {
    MeshData m;
    addQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

// Leaves out untouched when it returns false. Only case is folded: spaces or dashes in the name
// prevent a match.
bool parsePrimitive(std::string_view name, Primitive& out) {
    static const struct {
        const char* name;
        Primitive p;
    } kNames[] = {{"box", Primitive::Box},           {"cube", Primitive::Box},
                  {"sphere", Primitive::Sphere},     {"capsule", Primitive::Capsule},
                  {"cylinder", Primitive::Cylinder}, {"plane", Primitive::Plane},
                  {"quad", Primitive::Quad}};
    const std::string n = lower(name);
    for (const auto& e : kNames)
        if (n == e.name) {
            out = e.p;
            return true;
        }
    return false;
}

glm::vec3 primitiveExtent(Primitive p) {
    switch (p) {
        case Primitive::Capsule:
        case Primitive::Cylinder:
            return {0.5f, 1, 0.5f};
        case Primitive::Plane:
            return {5, 0, 5};
        case Primitive::Quad:
            return {0.5f, 0.5f, 0};
        case Primitive::Box:
        case Primitive::Sphere:
            break;
    }
    return glm::vec3(0.5f);
}

MeshData buildPrimitive(Primitive p, Detail detail) {
    const Cuts cuts = cutsFor(detail);
    switch (p) {
        case Primitive::Box:
            return box();
        case Primitive::Sphere:
            return sphere(cuts);
        case Primitive::Capsule:
            return capsule(cuts);
        case Primitive::Cylinder:
            return cylinder(cuts);
        case Primitive::Plane:
            return plane();
        case Primitive::Quad:
            return quad();
    }
    return box();
}

}  // namespace platform
