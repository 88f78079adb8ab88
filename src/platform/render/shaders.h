/*
 * Holds the GLSL bodies of three vertex and fragment pairs as string constants: lit instanced
 * meshes, flat blob shadows and the UI. The outputs of a vertex body feed the fragment body after
 * it by name, so both must change together, and the attribute locations must agree with the vertex
 * layouts the caller sets up. Mesh and shadow vertices go from world space through
 * uViewProjection, while UI vertices go from screen units straight to clip space. The fragment
 * bodies set no default float precision, so on GLES the text put in front must supply it.
 */
#pragma once
// The renderer's shader bodies; the version line of the build goes in front (gl.h).
namespace engine::render::shaders {

// Instanced meshes: per-vertex position and normal, per-instance model matrix and colour.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals go through the cofactor matrix (the inverse transpose up to a factor), which stays
  // right for flat shapes whose scale is 0 on one axis, such as floor markers.
  mat3 cofactor = mat3(cross(iModel1.xyz, iModel2.xyz), cross(iModel2.xyz, iModel0.xyz), cross(iModel0.xyz, iModel1.xyz));
  vNormal = cofactor * aNormal;
  vWorld = world.xyz;
  vColor = iColor.rgb;
  gl_Position = uViewProjection * world;
}
)";

// The arrays have one element more than LIGHT_COUNT because GLSL forbids arrays of length zero, so
// a count of 0 still compiles. A lamp fades with the square of x and reaches nothing at its range:
// at half range x is 1 - 0.25 = 0.75 and the factor is 0.5625. uMoonDirection must be a unit
// vector pointing towards the moon; a face at right angles to it gets 0.3 of the moon's colour.
// With uLit at 0 the surface keeps its plain colour and takes no dark edge. The flash is mixed in
// after all other light, so uHitFlash at 1 replaces the colour entirely.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uAmbient;
// LIGHT_COUNT is defined in front of this body: one program per count, so that the loop below
// has a fixed length and unrolls (software GL pays dearly for loops over uniform arrays).
uniform vec4 uLightPositionRange[LIGHT_COUNT + 1];
uniform vec3 uLightColor[LIGHT_COUNT + 1];
uniform vec3 uCameraPosition;
uniform vec3 uEmissive;
uniform float uLit;
uniform float uHighlight;
uniform vec3 uHighlightColor;
uniform float uHitFlash;
uniform vec3 uFlashColor;
uniform vec3 uMoonDirection;
uniform vec3 uMoonColor;
uniform vec3 uRimColor;
uniform float uRimPower;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 lamps = vec3(0.0);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 d = uLightPositionRange[i].xyz - vWorld;
    float dist2 = dot(d, d);
    float r = uLightPositionRange[i].w;
    float x = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
    // Wrapped diffuse: a lamp at ground height still lights the ground around it.
    float facing = clamp(0.5 + 0.5 * dot(n, d * inversesqrt(max(dist2, 1e-6))), 0.0, 1.0);
    lamps += uLightColor[i] * (x * x * facing);
  }
  // The moon, wrapped too, so faces turned from it keep a little and shapes stay apart.
  vec3 light = uAmbient + lamps + uMoonColor * clamp(0.3 + 0.7 * dot(n, uMoonDirection), 0.0, 1.0);
  vec3 color = mix(vColor, vColor * light, uLit) + uEmissive;
  float rim = 1.0 - clamp(dot(n, normalize(uCameraPosition - vWorld)), 0.0, 1.0);
  color += uHighlightColor * (uHighlight * rim * rim);
  // Out in the dark, lit surfaces catch an edge towards their silhouette, so rocks and walkers
  // read against the ground; under the lamps it fades, and the camp looks as it is lit. Faces
  // turned up (the ground, flat tops) take none: the edge is on what stands.
  float dark = 1.0 - clamp(max(lamps.r, max(lamps.g, lamps.b)), 0.0, 1.0);
  float up = max(n.y, 0.0);
  color += uRimColor * (uLit * dark * (1.0 - up * up) * pow(rim, uRimPower));
  color = mix(color, uFlashColor, uHitFlash);
  // Up to a step of 8-bit colour of noise (triangular: two screen-space noises), so a smooth
  // falloff shows no rings of one value.
  vec2 dither = vec2(0.06711056, 0.00583715);
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, dither))) +
                fract(52.9829189 * fract(dot(gl_FragCoord.xy + vec2(5.588, 6.135), dither))) - 1.0;
  fragColor = vec4(clamp(color + noise / 255.0, 0.0, 1.0), 1.0);
}
)";

// Blob shadows: a unit quad per instance (centre xyz, radius) laid flat on the ground.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow;
uniform mat4 uViewProjection;
out vec2 vCorner;
void main() {
  vCorner = aCorner;
  vec3 world = vec3(iShadow.x + aCorner.x * iShadow.w, iShadow.y + 0.02, iShadow.z + aCorner.y * iShadow.w);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Opacity is uStrength out to 0.35 of the radius, half of it at 0.675 and zero from 1.0 on, so the
// quad's corners stay invisible and the blob is round. It needs alpha blending to darken the
// ground.
inline constexpr const char* kShadowFragment = R"(
in vec2 vCorner;
uniform float uStrength;
out vec4 fragColor;
void main() {
  float a = uStrength * (1.0 - smoothstep(0.35, 1.0, length(vCorner)));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The UI: screen-unit positions, atlas coordinates, vertex colours.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Only the atlas's red channel is read, as coverage that scales the vertex alpha; the colour comes
// wholly from the vertex. The result is not premultiplied, so the blend must weight the source by
// its alpha.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace engine::render::shaders
