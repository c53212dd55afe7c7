#include "AudioDevice.h"

#include <SDL.h>

#include "engine/Audio.h"
#include "engine/AudioMixer.h"

namespace frontend {

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback to return
        _audio.SetOutputActive(false);
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    _subsystem = true;
    SDL_AudioSpec want{};
    want.freq = engine::AudioMixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms a callback
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to what the device takes, so the callback always sees the
    // mixer's own format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (_device == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Update() {
    if (_device != 0 && !_audio.OutputActive() && _pulled.load(std::memory_order_acquire))
        _audio.SetOutputActive(true);
}

void AudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    self->_audio.Mixer().Render(reinterpret_cast<float*>(stream), frames);
    self->_pulled.store(true, std::memory_order_release);
}

}  // namespace frontend
