#include "platform/host/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/scene/engine.h"

namespace engine::host {
namespace {

Engine* audioEngine = nullptr;
std::vector<float> block;

// Sets up the context on the first gesture. Its AudioWorklet (web/audio_feed.js) plays the blocks
// the frames post; a page without worklets (plain http to another machine is not a secure
// context) falls back to a ScriptProcessor that asks murkhold_mix for each block.
EM_JS(void, web_audio_arm, (), {
  const start = () => {
    if (Module.murkholdAudio) return;
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      const context = new AudioContextType();
      const audio = { context: context, node: null, pulls: false, posted: 0, played: 0, starved: 0 };
      Module.murkholdAudio = audio;
      context.resume();
      if (context.audioWorklet) {
        context.audioWorklet.addModule("audio_feed.js").then(() => {
          const node = new AudioWorkletNode(context, "murkhold-feed", { numberOfInputs: 0, outputChannelCount: [1] });
          node.port.onmessage = (event) => { audio.played = event.data.played; audio.starved = event.data.starved; };
          node.connect(context.destination);
          audio.node = node;
        }).catch((e) => console.warn("murkhold: no sound (" + e + ")"));
      } else {
        const processor = context.createScriptProcessor(1024, 0, 1);
        processor.onaudioprocess = (event) => {
          const out = event.outputBuffer.getChannelData(0);
          const pointer = Module._murkhold_mix(out.length, context.sampleRate);
          if (!pointer) { out.fill(0); return; }
          out.set(HEAPF32.subarray(pointer >> 2, (pointer >> 2) + out.length));
        };
        processor.connect(context.destination);
        audio.node = processor;
        audio.pulls = true;
      }
    } catch (e) {
      console.warn("murkhold: no sound (" + e + ")");
    }
  };
  ["touchend", "mousedown", "keydown"].forEach((name) => window.addEventListener(name, start, { passive: true }));
});

EM_JS(int, web_audio_running, (), {
  const audio = Module.murkholdAudio;
  return audio && audio.node && audio.context.state === "running" ? 1 : 0;
});

EM_JS(int, web_audio_sample_rate, (), { return Module.murkholdAudio.context.sampleRate; });

// Frames the worklet needs to have `lead` seconds queued; 0 when the processor pulls its own.
EM_JS(int, web_audio_wanted, (double lead), {
  const audio = Module.murkholdAudio;
  if (audio.pulls) return 0;
  return Math.max(0, Math.ceil(lead * audio.context.sampleRate) - (audio.posted - audio.played));
});

EM_JS(void, web_audio_post, (const float* samples, int frames), {
  const audio = Module.murkholdAudio;
  const copy = HEAPF32.slice(samples >> 2, (samples >> 2) + frames);
  audio.node.port.postMessage(copy, [copy.buffer]);
  audio.posted += frames;
});

}  // namespace

void WebAudio::Open(Engine& engine) {
  audioEngine = &engine;
  web_audio_arm();
}

void WebAudio::Frame(double seconds) {
  if (!audioEngine) return;
  auto& mixer = audioEngine->Extension<audio::Mixer>();
  if (!Running()) {
    mixer.Advance(seconds);
    return;
  }
  // Enough queued to outlast a few slow frames, little enough that a sound starts on time.
  int frames = web_audio_wanted(std::clamp(3 * seconds, 0.06, 0.25));
  if (frames <= 0) return;
  block.resize(static_cast<std::size_t>(frames));
  mixer.Mix(block.data(), frames, web_audio_sample_rate());
  web_audio_post(block.data(), frames);
}

bool WebAudio::Running() const { return web_audio_running() != 0; }

}  // namespace engine::host

extern "C" EMSCRIPTEN_KEEPALIVE float* murkhold_mix(int frames, int sampleRate) {
  if (!engine::host::audioEngine || frames <= 0) return nullptr;
  engine::host::block.resize(static_cast<std::size_t>(frames));
  engine::host::audioEngine->Extension<engine::audio::Mixer>().Mix(engine::host::block.data(), frames, sampleRate);
  return engine::host::block.data();
}
