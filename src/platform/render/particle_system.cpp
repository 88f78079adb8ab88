/*
 * Simulates particles on the CPU as a plain list that Advance ages, moves and prunes. Play reseeds
 * the generator, resets the counters and emits the burst; Update passes the frame's time to
 * Advance, which also emits the steady rate and ends a timed emission. Stop and the end of the
 * duration both mark onStopped as owed, and Advance alone runs it, once the last particle is gone.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/field_reader.h"
#include "platform/math/vec.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace engine::render {
namespace {

void NonNegative(content::FieldReader& reader, const char* key, float& value) {
  reader.Float(key, value);
  if (value < 0) reader.Fail(key, "expected a number >= 0");
}

}  // namespace

void ParticleSystem::ReadFields(content::FieldReader& reader) {
  ReadMeshFields(reader, mesh, variant);
  reader.Reference("material", material);
  reader.Vector3("color", color);
  // Copied before endColor is read, so a system that authors only color keeps that colour for its
  // whole life.
  endColor = color;
  reader.Vector3("endColor", endColor);
  NonNegative(reader, "size", size);
  NonNegative(reader, "endSize", endSize);
  reader.Float("lifetime", lifetime);
  // Zero is refused as well, because SizeAt and ColorAt divide by the lifetime.
  if (lifetime <= 0) reader.Fail("lifetime", "expected a number > 0");
  NonNegative(reader, "speed", speed);
  reader.Float("spread", spread);
  if (spread < 0 || spread > 180) reader.Fail("spread", "expected degrees in [0, 180]");
  reader.Float("gravity", gravity);
  reader.Int("burst", burst);
  if (burst < 0) reader.Fail("burst", "expected a number >= 0");
  NonNegative(reader, "rate", rate);
  NonNegative(reader, "duration", duration);
  reader.Bool("looping", looping);
  reader.Bool("playOnAwake", playOnAwake);
  reader.Int("maxParticles", maxParticles);
  if (maxParticles < 1) reader.Fail("maxParticles", "expected a number >= 1");
  reader.Int("seed", seed);
}

void ParticleSystem::OnEnable() { GetEngine().Extension<ParticleSystemList>().enabled.push_back(this); }

void ParticleSystem::OnDisable() { std::erase(GetEngine().Extension<ParticleSystemList>().enabled, this); }

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Particles still alive from an earlier Play are kept and count towards maxParticles. An
  // onStopped still owed from before is dropped, since the system is running again.
  _random.Seed(static_cast<std::uint64_t>(seed));
  _emitting = true;
  _stopPending = false;
  _emitted = 0;
  _elapsed = 0;
  Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  // An idle system returns here, so stopping it twice does not run onStopped twice.
  if (!_emitting && _particles.empty() && !_stopPending) return;
  _emitting = false;
  _stopPending = true;
  if (clear) _particles.clear();
  // With nothing left alive, a step of zero seconds runs onStopped now instead of at the next
  // Update.
  if (_particles.empty()) Advance(0);
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = GetTransform().Position();
  Quat rotation = GetTransform().Rotation();
  // At a spread of 30 the cosine is about 0.866, so z stays between that and 1; at 180 it is -1
  // and z covers the whole sphere.
  float cosSpread = std::cos(spread * kPi / 180.f);
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap around up.
    float z = 1 - _random.Value() * (1 - cosSpread), a = _random.Value() * 2 * kPi;
    // Rounding could push 1 - z * z just below zero, and the root would then be NaN.
    float r = std::sqrt(std::max(0.f, 1 - z * z));
    Vec3 direction = rotation * Vec3{r * std::cos(a), z, r * std::sin(a)};
    _particles.push_back({origin, direction * speed, 0});
  }
}

void ParticleSystem::Advance(float dt) {
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before new ones are emitted, which frees their places under maxParticles.
  std::erase_if(_particles, [this](const Particle& p) { return p.age >= lifetime; });
  if (_emitting) {
    _elapsed += dt;
    if (rate > 0) {
      // At a rate of 24 and a dt of 0.0625 this adds 1.5: one particle is emitted and 0.5 carried,
      // so the next step reaches 2 and emits two.
      _emitted += rate * dt;
      int whole = static_cast<int>(_emitted);
      _emitted -= static_cast<float>(whole);
      Emit(whole);
    }
    // With the default duration of 0 this ends the emission in the first step after Play.
    if (!looping && _elapsed >= duration) {
      _emitting = false;
      _stopPending = true;
    }
  }
  if (_stopPending && !_emitting && _particles.empty()) {
    // Cleared before the listeners run, so one of them may call Play or Stop; after the loop no
    // member is touched, as the system may be gone.
    _stopPending = false;
    auto listeners = onStopped;  // a listener may change the list or destroy the system
    for (auto& listener : listeners)
      if (listener) listener();
  }
}

void ParticleSystem::Update() { Advance(GetEngine().GetTime().deltaTime); }

float ParticleSystem::SizeAt(const Particle& p) const {
  float t = std::clamp(p.age / lifetime, 0.f, 1.f);
  return size + (endSize - size) * t;
}

Vec3 ParticleSystem::ColorAt(const Particle& p) const {
  return Lerp(color, endColor, std::clamp(p.age / lifetime, 0.f, 1.f));
}

void PlayWithChildren(SceneObject& root, bool play) {
  // Walked in place, not listed: a hit plays its effects without making a vector.
  for (const auto& component : root.Components())
    if (auto* effect = dynamic_cast<ParticleSystem*>(component.get()); effect && !effect->IsDestroyed())
      play ? effect->Play() : effect->Stop();
  for (Transform* child : root.GetTransform().Children()) PlayWithChildren(child->Object(), play);
}

}  // namespace engine::render
