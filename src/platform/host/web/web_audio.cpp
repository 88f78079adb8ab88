#include "platform/host/web/web_audio.h"

#include <emscripten.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/scene/engine.h"

namespace engine::host {
namespace {

Engine* audioEngine = nullptr;
std::vector<float> block;

// Sets up the context on the first gesture; its processor asks murkhold_mix for each block.
EM_JS(void, web_audio_arm, (), {
  const start = () => {
    if (Module.murkholdAudio) return;
    try {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      const context = new AudioContextType();
      const frames = 1024;
      const processor = context.createScriptProcessor(frames, 0, 1);
      processor.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const pointer = Module._murkhold_mix(out.length, context.sampleRate);
        if (!pointer) { out.fill(0); return; }
        out.set(HEAPF32.subarray(pointer >> 2, (pointer >> 2) + out.length));
      };
      processor.connect(context.destination);
      context.resume();
      Module.murkholdAudio = context;
    } catch (e) {
      console.warn("murkhold: no sound (" + e + ")");
    }
  };
  ["touchend", "mousedown", "keydown"].forEach((name) => window.addEventListener(name, start, { once: false, passive: true }));
});

EM_JS(int, web_audio_running, (), { return Module.murkholdAudio && Module.murkholdAudio.state === "running" ? 1 : 0; });

}  // namespace

void WebAudio::Open(Engine& engine) {
  audioEngine = &engine;
  web_audio_arm();
}

void WebAudio::Frame(double seconds) {
  if (!Running() && audioEngine) audioEngine->Extension<audio::Mixer>().Advance(seconds);
}

bool WebAudio::Running() const { return web_audio_running() != 0; }

}  // namespace engine::host

extern "C" EMSCRIPTEN_KEEPALIVE float* murkhold_mix(int frames, int sampleRate) {
  if (!engine::host::audioEngine || frames <= 0) return nullptr;
  engine::host::block.resize(static_cast<std::size_t>(frames));
  engine::host::audioEngine->Extension<engine::audio::Mixer>().Mix(engine::host::block.data(), frames, sampleRate);
  return engine::host::block.data();
}
