#pragma once
// Short-lived effects (sparks, dust, puffs) as many small generated shapes, drawn instanced with
// the meshes (particles of one mesh and material add one batch, however many there are).
// - Play() starts emitting: `burst` particles at once, then `rate` per second for `duration`
//   seconds (looping: for ever). Stop() ends the emission and lets living particles finish;
//   Stop(true) clears them too. When a stopped system has no particle left, onStopped runs once
//   (pools put the effect back then).
// - A particle starts at the object's position, moving at `speed` in a random direction within
//   `spread` degrees of the object's up, falls with `gravity`, and goes from `size`/`color` to
//   `endSize`/`endColor` over its `lifetime`.
// - Particles live in world space, advance with game time in Update (so a pause freezes them),
//   and take their randomness from the system's own generator, seeded by `seed` at each Play:
//   effects never change the game's random numbers, and the same play looks the same.
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/math/vec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace engine::render {

class ParticleSystem : public Component {
 public:
  MeshKind mesh = MeshKind::Sphere;
  int variant = 0;  // the rock's shape
  Ref<Material> material;
  Vec3 color = Vec3::One();
  Vec3 endColor = Vec3::One();
  float size = 0.2f;
  float endSize = 0;
  float lifetime = 0.6f;  // seconds
  float speed = 3;        // metres per second
  float spread = 30;      // degrees around the object's up
  float gravity = 0;      // metres per second squared, downwards
  int burst = 10;
  float rate = 0;         // particles per second while emitting
  float duration = 0;     // seconds of emission after the burst
  bool looping = false;
  bool playOnAwake = false;
  int maxParticles = 256;
  int seed = 1;
  std::vector<std::function<void()>> onStopped;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
  };

  void Play();
  void Stop(bool clear = false);
  [[nodiscard]] bool IsPlaying() const { return _emitting; }
  // Emitting, or particles still alive.
  [[nodiscard]] bool IsAlive() const { return _emitting || !_particles.empty(); }
  [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
  // The size and colour of a particle at its age.
  [[nodiscard]] float SizeAt(const Particle& p) const;
  [[nodiscard]] Vec3 ColorAt(const Particle& p) const;
  // Moves the simulation on by `dt` seconds (Update does it with the frame's game time).
  void Advance(float dt);

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Emit(int count);

  std::vector<Particle> _particles;
  Random _random;
  bool _emitting = false;
  bool _stopPending = false;  // onStopped is owed once the last particle is gone
  float _emitted = 0;         // fractional particles of the rate carried between frames
  float _elapsed = 0;
};

// The enabled particle systems of one engine, in the order they were enabled.
class ParticleSystemList {
 public:
  explicit ParticleSystemList(Engine&) {}
  std::vector<ParticleSystem*> enabled;
};

// Plays every particle system on `root` and on the objects below it; with play false stops them
// (living particles finish).
void PlayWithChildren(SceneObject& root, bool play = true);

}  // namespace engine::render
