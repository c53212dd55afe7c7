// The window's sound card: an SDL audio device whose callback renders the engine's mixer (on SDL's
// audio thread; the game talks to the mixer only through its lock-free queue). Without a device (no
// sound card, no audio driver) the game runs silent with a warning.
//
// The game's sounds go to the mixer from the frame after the device first asks for samples: a browser
// starts a page's audio only at the player's first touch, click or key press, and sounds sent before
// that would wait in the mixer's queue and all come out at once.
#pragma once

#include <atomic>
#include <string>

namespace engine {
class Audio;
}

namespace frontend {

class AudioDevice {
  public:
    explicit AudioDevice(engine::Audio& audio) : _audio(audio) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device at the mixer's rate and starts it; false with `error` set.
    bool Open(std::string& error);
    bool IsOpen() const { return _device != 0; }
    // Once a frame, on the game thread: turns the game's output on once the device has pulled samples.
    void Update();

  private:
    static void Callback(void* user, unsigned char* stream, int bytes);

    engine::Audio& _audio;
    unsigned _device = 0;  // SDL_AudioDeviceID; 0: none
    bool _subsystem = false;
    std::atomic<bool> _pulled{false};  // set by the callback
};

}  // namespace frontend
