/*
 * Links the content names of the audio types to their classes, so the registry can resolve both by
 * name.
 */
#include "platform/audio/audio_content.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"

namespace engine::audio {

void RegisterAudioContent(content::ContentRegistry& registry) {
  registry.RegisterComponent<AudioSource>("AudioSource");
  registry.RegisterAsset<AudioClip>("AudioClip");
}

}  // namespace engine::audio
