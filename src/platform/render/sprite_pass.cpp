// SpritePass: procedural sprites, label textures and particles.
#include "platform/render/sprite_pass.h"

#include <algorithm>
#include <cstdint>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {

// Draws flat parallelograms whose picture is computed in the fragment shader or, for text, sampled
// from a texture. init has to succeed, with a GL context current, before draw is used. draw turns
// each quad into four vertices, uploads them all at once, lets growIndices make the index buffer
// long enough, and then issues one call per run of neighbouring quads with the same kind and
// texture. program supplies the shader for a run, compiling the shared fragment source with
// another KIND when a kind is first needed. Colours leave the shader already multiplied by alpha,
// and the blend mode set in draw depends on that.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iOrigin;
layout(location = 2) in vec3 iAxisX;
layout(location = 3) in vec3 iAxisY;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec3 iShape;
layout(location = 6) in vec4 iUvRect;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vShape;
flat out vec4 vUvRect;
void main() {
    vec3 p = iOrigin + aCorner.x * iAxisX + aCorner.y * iAxisY;
    vUv = aCorner;
    vUvRect = iUvRect;
    vColor = iColor;
    float ly = max(length(iAxisY), 1e-6);
    vShape = vec3(iShape.x, iShape.y, length(iAxisX) / ly);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Every shape works in the item's own space: q runs across the item with the height as the unit,
// p is q scaled so that the shorter side spans [-0.5, 0.5]. Layers are composed premultiplied.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec3 vShape;
flat in vec4 vUvRect;
uniform sampler2D uTex;
out vec4 frag;

const vec3 kInk = vec3(0.16, 0.12, 0.11);

float dot2(vec2 v) { return dot(v, v); }
float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSeg(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdTriUp(vec2 p, float baseY, float tipY, float halfWidth) {
    // The triangle as three half-planes: exact at the edges, which is where antialiasing looks.
    vec2 e = normalize(vec2(tipY - baseY, halfWidth));
    float side = dot(vec2(abs(p.x), p.y - baseY), e) - dot(vec2(0.0, tipY - baseY), e);
    return max(side, baseY - p.y);
}

float px;  // one pixel in p units
float cover(float d) { return clamp(0.5 - d / px, 0.0, 1.0); }
vec4 over(vec4 dst, vec3 rgb, float a) { return vec4(rgb * a + dst.rgb * (1.0 - a), a + dst.a * (1.0 - a)); }
// A filled shape with a dark outline of `w` outside it.
vec4 inked(vec4 dst, float d, vec3 fill, float w) {
    dst = over(dst, kInk, cover(d - w));
    return over(dst, fill, cover(d));
}

// A weapon seen side on, muzzle or blade to the right; w 0 knife .. 7 plasma gun.
vec4 weapon(vec4 c, vec2 p, int w) {
    const vec3 steel = vec3(0.80, 0.84, 0.90);
    const vec3 dark = vec3(0.32, 0.35, 0.42);
    const vec3 wood = vec3(0.66, 0.42, 0.22);
    const float ink = 0.035;
    if (w == 0) {
        // Knife: a tapered blade over a wooden grip, tilted up.
        vec2 r = mat2(0.866, -0.5, 0.5, 0.866) * p;
        float blade = max(sdBox(r - vec2(0.12, 0.0), vec2(0.26, 0.075), 0.02), r.y - 0.075 + (r.x - 0.0) * 0.25);
        c = inked(c, blade, steel, ink);
        c = inked(c, sdBox(r - vec2(-0.14, 0.0), vec2(0.02, 0.11), 0.01), dark, ink);
        c = inked(c, sdBox(r - vec2(-0.29, 0.0), vec2(0.13, 0.06), 0.04), wood, ink);
    } else if (w == 1) {
        // Axe: a long haft and a broad head.
        vec2 r = mat2(0.94, 0.34, -0.34, 0.94) * p;
        c = inked(c, sdSeg(r, vec2(0.0, -0.42), vec2(0.0, 0.34), 0.05), wood, ink);
        float head = max(length(r - vec2(0.02, 0.2)) - 0.24, -r.x + 0.02);
        head = min(head, sdBox(r - vec2(-0.04, 0.22), vec2(0.07, 0.09), 0.02));
        c = inked(c, head, steel, ink);
    } else if (w == 2) {
        // Pistol: a short slide and a grip.
        c = inked(c, sdBox(p - vec2(0.0, 0.1), vec2(0.32, 0.09), 0.02), dark, ink);
        vec2 g = mat2(0.96, 0.28, -0.28, 0.96) * (p - vec2(-0.18, -0.14));
        c = inked(c, sdBox(g, vec2(0.08, 0.18), 0.03), wood, ink);
        c = over(c, kInk, cover(abs(length(p - vec2(-0.02, -0.04)) - 0.07) - 0.02));
    } else if (w == 3) {
        // Shotgun: a thick double barrel and a wooden stock.
        c = inked(c, sdBox(p - vec2(0.1, 0.06), vec2(0.34, 0.07), 0.02), dark, ink);
        c = over(c, kInk, cover(sdBox(p - vec2(0.12, 0.06), vec2(0.3, 0.006), 0.0)));
        float stock = min(sdBox(p - vec2(-0.3, -0.02), vec2(0.16, 0.07), 0.03),
                          sdSeg(p, vec2(-0.4, -0.04), vec2(-0.44, -0.18), 0.07));
        c = inked(c, stock, wood, ink);
        c = inked(c, sdBox(p - vec2(0.08, -0.05), vec2(0.12, 0.045), 0.02), wood, ink);
    } else if (w == 4) {
        // SMG: a boxy body, a grip and a long magazine below.
        c = inked(c, sdBox(p - vec2(0.05, 0.1), vec2(0.3, 0.1), 0.02), dark, ink);
        c = inked(c, sdBox(p - vec2(0.4, 0.12), vec2(0.08, 0.03), 0.0), dark, ink);
        c = inked(c, sdBox(p - vec2(0.1, -0.14), vec2(0.05, 0.18), 0.01), dark, ink);
        c = inked(c, sdBox(p - vec2(-0.15, -0.08), vec2(0.06, 0.13), 0.02), wood, ink);
        c = inked(c, sdSeg(p, vec2(-0.25, 0.12), vec2(-0.44, 0.12), 0.03), steel, ink);
    } else if (w == 5) {
        // Rifle: long and thin, with a scope.
        c = inked(c, sdBox(p - vec2(0.05, 0.0), vec2(0.42, 0.045), 0.01), dark, ink);
        float stock = min(sdBox(p - vec2(-0.32, -0.03), vec2(0.14, 0.07), 0.03),
                          sdSeg(p, vec2(-0.18, -0.04), vec2(-0.22, -0.18), 0.045));
        c = inked(c, stock, wood, ink);
        c = inked(c, sdBox(p - vec2(-0.02, 0.13), vec2(0.16, 0.045), 0.04), steel, ink);
        c = inked(c, sdBox(p - vec2(-0.02, 0.07), vec2(0.02, 0.03), 0.0), dark, ink);
    } else if (w == 6) {
        // Rocket launcher: a fat tube with a warhead peeking out.
        c = inked(c, sdBox(p - vec2(-0.04, 0.06), vec2(0.36, 0.1), 0.03), vec3(0.36, 0.52, 0.30), ink);
        float head = min(length((p - vec2(0.38, 0.06)) * vec2(0.8, 1.0)) - 0.1, sdBox(p - vec2(0.3, 0.06), vec2(0.06, 0.09), 0.0));
        c = inked(c, head, vec3(0.90, 0.25, 0.20), ink);
        c = inked(c, sdBox(p - vec2(-0.08, -0.13), vec2(0.05, 0.1), 0.02), dark, ink);
        c = inked(c, sdBox(p - vec2(0.02, 0.2), vec2(0.1, 0.035), 0.02), dark, ink);
    } else {
        // Plasma gun: a rounded body with a glowing coil and muzzle.
        c = inked(c, sdBox(p - vec2(-0.05, 0.06), vec2(0.3, 0.12), 0.1), vec3(0.55, 0.60, 0.72), ink);
        c = inked(c, sdBox(p - vec2(-0.12, -0.13), vec2(0.06, 0.12), 0.03), dark, ink);
        vec3 glow = vec3(0.45, 0.95, 1.0);
        c = over(c, glow, 0.55 * cover(length(p - vec2(0.36, 0.06)) - 0.16));
        c = inked(c, length(p - vec2(0.34, 0.06)) - 0.08, vec3(0.85, 1.0, 1.0), 0.025);
        c = over(c, glow, cover(sdBox(p - vec2(-0.05, 0.06), vec2(0.16, 0.03), 0.03)));
    }
    return c;
}

// A round yellow face; mood 0 happy, 1 derp, 2 cool, 3 disappointed.
vec4 emoji(vec4 c, vec2 p, int mood) {
    const vec3 skin = vec3(1.0, 0.82, 0.22);
    c = inked(c, length(p) - 0.44, skin, 0.035);
    c = over(c, vec3(1.0, 0.92, 0.55), 0.5 * cover(length((p - vec2(-0.16, 0.2)) * vec2(1.0, 1.6)) - 0.07));
    vec2 eye = vec2(abs(p.x) - 0.15, p.y - 0.1);
    if (mood == 2) {
        // Shades: two dark lenses and the bridge between them.
        float lenses = sdBox(eye - vec2(0.0, 0.0), vec2(0.11, 0.06), 0.05);
        float bridge = sdBox(p - vec2(0.0, 0.13), vec2(0.08, 0.015), 0.0);
        c = over(c, kInk, cover(min(lenses, bridge)));
        c = over(c, vec3(0.45, 0.5, 0.6), 0.6 * cover(sdBox(eye - vec2(-0.04, 0.025), vec2(0.03, 0.012), 0.01)));
    } else if (mood == 1) {
        // Crossed-up eyes: one big, one small, tongue out.
        c = over(c, vec3(1.0), cover(length(p - vec2(-0.15, 0.1)) - 0.1));
        c = over(c, vec3(1.0), cover(length(p - vec2(0.16, 0.12)) - 0.065));
        c = over(c, kInk, cover(length(p - vec2(-0.11, 0.08)) - 0.045));
        c = over(c, kInk, cover(length(p - vec2(0.14, 0.13)) - 0.03));
    } else {
        float e = length(eye * vec2(1.0, mood == 3 ? 1.6 : 0.8)) - 0.05;
        c = over(c, kInk, cover(e));
    }
    if (mood == 3) {
        // A frown and worried brows.
        float frown = abs(length(p - vec2(0.0, -0.32)) - 0.16) - 0.025;
        c = over(c, kInk, cover(max(frown, -(p.y + 0.2))));
        float brow = sdSeg(vec2(abs(p.x), p.y), vec2(0.08, 0.24), vec2(0.23, 0.2), 0.02);
        c = over(c, kInk, cover(brow));
    } else {
        float smile = abs(length(p - vec2(0.0, -0.02)) - 0.22) - 0.03;
        c = over(c, kInk, cover(max(smile, p.y + 0.1)));
        if (mood == 1) c = inked(c, sdBox(p - vec2(0.06, -0.27), vec2(0.06, 0.06), 0.05), vec3(0.95, 0.4, 0.45), 0.02);
    }
    return c;
}

void main() {
    float param = vShape.y;
    float aspect = vShape.z;
    vec2 q = vec2((vUv.x - 0.5) * aspect, vUv.y - 0.5);
    float fit = min(aspect, 1.0);
    vec2 p = q / fit;
    px = max(length(fwidth(p)), 1e-5) * 0.75;
    vec4 c = vec4(0.0);
    bool tint = true;
#if KIND == 0
    {
        c = vec4(1.0);
    }
#elif KIND == 1 || KIND == 2
    {
#if KIND == 2
        float r = 0.5 * fit;
        vec2 hb = vec2(0.5 * fit);
#else
        float r = (param < 0.0 ? 0.22 : param) * fit;
        vec2 hb = vec2(aspect * 0.5, 0.5);
#endif
        float d = sdBox(q, hb, min(r, min(hb.x, hb.y)));
        float pq = px * fit;
        // A lighter top and a darker lip at the bottom make flat boxes read as buttons.
        float lip = min(5.0 * pq, 0.12);
        float shade = 1.0 + 0.08 * (vUv.y - 0.5) * 2.0;
        shade *= mix(0.80, 1.0, smoothstep(-hb.y + lip - pq, -hb.y + lip + pq, q.y));
        c = over(c, vec3(shade), clamp(0.5 - d / pq, 0.0, 1.0));
    }
#elif KIND == 3
    {
        float l = length(p);
        c = inked(c, l - 0.46, vec3(0.84, 0.55, 0.10), 0.03);
        c = over(c, vec3(1.0, 0.80, 0.24), cover(l - 0.38));
        c = over(c, vec3(0.90, 0.63, 0.14), cover(abs(l - 0.29) - 0.025));
        c = over(c, vec3(0.90, 0.63, 0.14), cover(sdBox(p, vec2(0.055, 0.17), 0.03)));
        c = over(c, vec3(1.0, 0.95, 0.70), 0.6 * cover(length((p - vec2(-0.17, 0.2)) * vec2(1.0, 1.7)) - 0.08));
    }
#elif KIND == 4
    {
        float palm = sdBox(p - vec2(0.03, -0.14), vec2(0.22, 0.19), 0.1);
        float finger = sdSeg(p, vec2(-0.1, -0.05), vec2(-0.1, 0.38), 0.085);
        float thumb = sdSeg(p, vec2(0.2, -0.12), vec2(0.33, 0.04), 0.07);
        float knuckles = min(min(length(p - vec2(0.06, 0.05)) - 0.075, length(p - vec2(0.19, 0.03)) - 0.07),
                             length(p - vec2(0.27, -0.02)) - 0.06);
        float hand = min(min(palm, finger), min(thumb, knuckles));
        c = inked(c, hand, vec3(1.0, 0.84, 0.70), 0.035);
        c = over(c, kInk, 0.6 * cover(abs(sdSeg(p, vec2(-0.02, 0.0), vec2(0.25, 0.0), 0.0)) - 0.008));
        c = inked(c, sdBox(p - vec2(0.03, -0.4), vec2(0.2, 0.08), 0.02), vec3(0.25, 0.55, 0.95), 0.035);
    }
#elif KIND == 5
    {
        float body = sdBox(p - vec2(0.0, -0.16), vec2(0.36, 0.28), 0.03);
        float lid = sdBox(p - vec2(0.0, 0.16), vec2(0.42, 0.08), 0.03);
        c = inked(c, min(body, lid), vec3(0.90, 0.22, 0.30), 0.035);
        c = over(c, vec3(0.72, 0.14, 0.22), cover(sdBox(p - vec2(0.0, 0.07), vec2(0.36, 0.012), 0.0)));
        c = over(c, vec3(1.0, 0.82, 0.25), cover(max(abs(p.x) - 0.07, min(body, lid))));
        float bow = min(abs(length(p - vec2(-0.13, 0.34)) - 0.08) - 0.035,
                        abs(length(p - vec2(0.13, 0.34)) - 0.08) - 0.035);
        c = inked(c, bow, vec3(1.0, 0.82, 0.25), 0.03);
        c = over(c, vec3(1.0, 0.82, 0.25), cover(length(p - vec2(0.0, 0.27)) - 0.05));
    }
#elif KIND == 6
    {
        vec2 h = (p - vec2(0.0, -0.44)) * 1.2;
        float d = sdHeart(h) / 1.2;
        c = inked(c, d, vec3(0.93, 0.23, 0.33), 0.035);
        c = over(c, vec3(1.0, 0.62, 0.66), 0.8 * cover(length((p - vec2(-0.2, 0.12)) * vec2(1.3, 1.0)) - 0.07));
    }
#elif KIND == 7
    {
        float d = sdStar5(p - vec2(0.0, -0.03), 0.47, 0.45) - 0.02;
        c = inked(c, d, vec3(1.0, 0.80, 0.20), 0.035);
        c = over(c, vec3(1.0, 0.93, 0.55), 0.7 * cover(sdStar5(p - vec2(0.0, -0.01), 0.24, 0.45)));
    }
#elif KIND == 8
    {
        float shaft = sdBox(p - vec2(0.0, -0.2), vec2(0.11, 0.26), 0.03);
        float head = sdTriUp(p, 0.02, 0.46, 0.36);
        c = inked(c, min(shaft, head), vec3(1.0), 0.04);
    }
#elif KIND == 9
    {
        float fill = clamp(param < 0.0 ? 1.0 : param, 0.0, 1.0);
        float pq = px * fit;
        vec2 hb = vec2(aspect * 0.5, 0.5);
        float r = min(hb.x, hb.y);
        c = over(c, vec3(0.10, 0.12, 0.18), 0.55 * clamp(0.5 - sdBox(q, hb, r) / pq, 0.0, 1.0));
        float inset = 0.18;
        float w = max((aspect - 2.0 * inset) * fill, 0.0);
        if (w > 0.0) {
            vec2 fh = vec2(w * 0.5, 0.5 - inset);
            vec2 fc = vec2(-aspect * 0.5 + inset + fh.x, 0.0);
            float d = sdBox(q - fc, fh, min(fh.x, fh.y));
            float shade = 1.0 + 0.15 * (vUv.y - 0.5);
            c = over(c, vColor.rgb * shade, vColor.a * clamp(0.5 - d / pq, 0.0, 1.0));
        }
        tint = false;
    }
#elif KIND == 10
    {
        float l = length(p) * 2.0;
        c = vec4(1.0) * (1.0 - smoothstep(0.25, 1.0, l));
    }
#elif KIND == 11
    {
        float l = length(q / vec2(aspect, 1.0)) * 2.0;
        c = vec4(0.0, 0.0, 0.0, 0.32 * (1.0 - smoothstep(0.35, 1.0, l)));
    }
#elif KIND == 12
    {
        vec2 t = texture(uTex, vUvRect.xy + vec2(vUv.x, 1.0 - vUv.y) * (vUvRect.zw - vUvRect.xy)).rg;
        float outline = param < 0.0 ? 0.0 : param;
        c = over(c, kInk, t.g * outline);
        c = over(c, vColor.rgb, t.r);
        tint = false;
        c *= vColor.a;
    }
#elif KIND >= 13 && KIND <= 16
    {
        c = emoji(c, p, KIND - 13);
    }
#elif KIND >= 17 && KIND <= 24
    {
        c = weapon(c, p, KIND - 17);
    }
#endif
    if (tint) c = vec4(c.rgb * vColor.rgb, c.a) * vColor.a;
#if KIND != 11
    // Shadows keep their clear corners: blending them changes nothing, and a shader that never
    // discards lets the depth test run before it.
    if (c.a <= 0.001) discard;
#endif
    frag = c;
}
)";

// Every corner carries its quad's data: a software renderer runs an instanced draw as one draw
// per instance, so a crowd of shadows as instances costs a draw each.
constexpr VertexAttribute kVertexAttributes[] = {
    {0, 2, offsetof(SpriteVertex, corner)}, {1, 3, offsetof(SpriteVertex, origin)},
    {2, 3, offsetof(SpriteVertex, axisX)},  {3, 3, offsetof(SpriteVertex, axisY)},
    {4, 4, offsetof(SpriteVertex, color)},  {5, 3, offsetof(SpriteVertex, shape)},
    {6, 4, offsetof(SpriteVertex, uv)}};

// Corners run round the quad from the origin: lower left, lower right, upper right, upper left.
// The index pattern in growIndices counts on this order, and the vertex shader uses the two
// numbers as the shares of axisX and axisY to add to the origin, so {1, 1} lands on origin + axisX
// + axisY.
constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

// GL names belong to a context, so that context must still be current when the pass is destroyed.
// Zero is never a generated name, so each test skips an object that was not created, as after an
// init that stopped at a shader error.
SpritePass::~SpritePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

// Returns the shader for a kind from a cache indexed by the enum's number, building it on the
// first request. The pointer is owned by programs_, so callers only borrow it. Null means the
// number is out of range or the build failed; in the second case buildError_ is there for the
// message.
GlProgram* SpritePass::program(SpriteKind kind) {
    const int k = static_cast<int>(kind);
    // The number indexes programs_ directly, so a SpriteKind added beyond kKinds gets no shader
    // here until kKinds is raised as well.
    if (k < 0 || k >= kKinds) return nullptr;
    if (!programs_[k]) {
        auto p = std::make_unique<GlProgram>();
        // GLSL wants #version ahead of everything but comments and blank space, which is why
        // kFragment carries no version line and gets it here, followed by the define. A Heart,
        // number 6, is compiled with "#define KIND 6", so the preprocessor keeps only the heart's
        // branch and the per-pixel work has no run-time choice between kinds.
        const std::string fragment =
            "#version 330 core\n#define KIND " + std::to_string(k) + "\n" + kFragment;
        // The program goes into the cache only after it has built. On failure the local pointer
        // drops it and the slot stays empty, so a later request for this kind tries the build
        // again.
        if (!p->build(kVertex, fragment.c_str(), buildError_)) return nullptr;
        programs_[k] = std::move(p);
    }
    return programs_[k].get();
}

// Builds four shaders, then creates the vertex array, the buffers and the one-pixel texture.
// Shaders come first, so a failure returns before this method has generated any of its own GL
// objects. The remaining kinds are compiled when draw first meets them.
bool SpritePass::init(std::string& error) {
    // Build the common kinds now so that a broken shader shows at start-up, not mid-game.
    for (SpriteKind k :
         {SpriteKind::Solid, SpriteKind::RoundedBox, SpriteKind::Text, SpriteKind::Shadow})
        if (!program(k)) {
            error = buildError_;
            return false;
        }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertices_.init();
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the moment of
    // the call, so the vertex buffer has to be bound before the loop below. The upload carries no
    // data because no quads exist yet.
    vertices_.upload(nullptr, 0);  // binds it for the attributes
    for (const VertexAttribute& a : kVertexAttributes) {
        // The location must match the layout(location = ...) of the input in kVertex, and the
        // offset counts bytes from the start of a SpriteVertex. All attributes are interleaved in
        // one buffer, hence the same stride of a whole vertex for each. A new field needs a table
        // entry and a shader input together.
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<void*>(a.offset));
    }
    glGenBuffers(1, &indexBuffer_);
    // The element buffer binding is part of the vertex array's state, so it must be made while
    // vao_ is bound. Afterwards, binding vao_ alone brings the index buffer back, which
    // growIndices and glDrawElements both use.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Unbinding here keeps a later element buffer or attribute call elsewhere from altering vao_
    // by accident.
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    // One opaque white pixel stands in for quads whose texture is 0. The Text shader reads red as
    // the letter's coverage and green as the outline's, so with this texture a label would come
    // out as a filled rectangle in its own colour.
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Makes the index buffer long enough for the given number of quads and never shrinks it. The
// contents depend only on the quad's position in the list, so they are rewritten only when the
// buffer grows. Call it with vao_ bound, since the upload goes to the element buffer of the bound
// vertex array.
void SpritePass::growIndices(std::size_t quads) {
    if (quads <= indexQuads_) return;
    // Room to grow, as with the vertices; the element buffer stays bound in the vertex array.
    indexQuads_ = quads * 2;
    std::vector<std::uint32_t> indices(indexQuads_ * 6);
    for (std::size_t i = 0; i < indexQuads_; ++i) {
        // Four vertices per quad, so 16-bit indices would run out after 16384 quads; 32-bit ones
        // avoid that limit.
        const auto v = static_cast<std::uint32_t>(i * 4);
        // Two triangles share the diagonal from the first corner to the third. Quad 1 starts at
        // vertex 4 and gives 4, 5, 6 and 4, 6, 7.
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Draws the quads strictly in list order, later ones over earlier ones, so the caller decides what
// covers what. With depthTest they are also hidden behind nearer geometry already in the depth
// buffer; without it they cover everything drawn before. The list is not sorted by kind or
// texture, because blending gives a different picture in a different order.
void SpritePass::draw(const std::vector<SpriteQuad>& quads, const glm::mat4& viewProj,
                      bool depthTest) {
    if (quads.empty()) return;
    // staging_ is a member so that its storage is reused between calls; a smaller list shrinks the
    // size but keeps the capacity.
    staging_.resize(quads.size() * 4);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const SpriteQuad& q = quads[i];
        // Everything but the corner is the same for all four vertices, so the vertex is filled
        // once per quad and copied four times below. The braces zero what is not assigned, such as
        // the third shape number, which the vertex shader replaces with its own value.
        SpriteVertex d{};
        for (int k = 0; k < 3; ++k) {
            d.origin[k] = q.origin[k];
            d.axisX[k] = q.axisX[k];
            d.axisY[k] = q.axisY[k];
        }
        for (int k = 0; k < 4; ++k) {
            // The colour goes in with plain alpha; the fragment shader does the multiplication at
            // its end. Multiplying here too would apply alpha twice and darken translucent
            // sprites.
            d.color[k] = q.color[k];
            // Only the Text shader reads this rectangle. It flips the vertical direction, so the
            // quad's lower-left corner samples (uv[0], uv[3]) and the first pair of numbers
            // belongs to the label's top left.
            d.uv[k] = q.uv[k];
        }
        d.shape[0] = static_cast<float>(q.kind);
        // A negative value asks for the kind's default, chosen in the shader: a corner radius of
        // 0.22 for RoundedBox, a full FilledBar, no outline for Text. The third shape number the
        // fragment shader sees is the width over the height, so axes 200 and 50 long give 4, and
        // shapes keep their proportions in wide rectangles.
        d.shape[1] = q.param;
        for (int c = 0; c < 4; ++c) {
            d.corner[0] = kCorners[c][0];
            d.corner[1] = kCorners[c][1];
            // Corner c of quad i must sit at i * 4 + c, for example corner 1 of quad 2 at 9,
            // because growIndices computes its indices from the same rule.
            staging_[i * 4 + static_cast<std::size_t>(c)] = d;
        }
    }
    // Bound before growIndices, which uploads through this vertex array's element buffer binding.
    glBindVertexArray(vao_);
    vertices_.upload(staging_.data(), staging_.size() * sizeof(SpriteVertex));
    growIndices(quads.size());

    // The uTex sampler is set to unit 0 below, and glBindTexture acts on the active unit, so unit
    // 0 has to be the active one whatever ran before.
    glActiveTexture(GL_TEXTURE0);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a sprite lying exactly at the stored depth is still drawn; GL's
        // default, GL_LESS, would reject it.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Sprites test depth but do not write it. Otherwise the soft, nearly clear edge of one
    // particle would block the particles behind it that are drawn later.
    glDepthMask(GL_FALSE);
    // An item seen from behind, or with one axis mirrored, has its triangles wound the other way
    // round, and face culling could make it vanish.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the shader's output already contains its alpha. Pure red
    // at alpha 0.5 leaves the shader as (0.5, 0, 0, 0.5), and over white it becomes (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::size_t start = 0;
    // Collects the longest run from start that one shader and one texture can draw. Solid, Solid,
    // Text, Solid makes three runs: the last Solid does not join the first two, since it may have
    // to cover the text.
    while (start < quads.size()) {
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == quads[start].texture &&
               quads[end].kind == quads[start].kind)
            ++end;
        GlProgram* prog = program(quads[start].kind);
        if (!prog) {
            // A kind without a shader loses only its own run; moving start past it lets the rest
            // be drawn and keeps the loop from running forever.
            start = end;
            continue;
        }
        prog->use();
        glUniformMatrix4fv(prog->uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(prog->uniform("uTex"), 0);
        glBindTexture(GL_TEXTURE_2D, quads[start].texture ? quads[start].texture : whiteTexture_);
        // The last argument is a byte offset into the index buffer, not an index: a run starting
        // at quad 3 begins at 3 * 6 * 4 = 72. The indices there already point at vertices 12 to
        // 15, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
        start = end;
    }
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep the next frame's
    // depth clear from working. The depth test, face culling, blend function and current program
    // stay as set above, so whatever draws next has to choose its own.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform
