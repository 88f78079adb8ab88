#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace engine::audio {

// Names the audio types for content: the component "AudioSource" and the asset "AudioClip".
void RegisterAudioContent(content::ContentRegistry& registry);

}  // namespace engine::audio
