// Writes 16-bit PCM stereo WAV files, appended to frame by frame; the header's sizes are filled in by
// Close(). The same samples always give the same bytes (plain rounding, no dither).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with `error` set when the file cannot be made.
    bool Open(const std::filesystem::path& path, int sampleRate, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    // `frames` interleaved stereo frames, -1..1 (clamped).
    void Append(const float* stereo, size_t frames);
    // Completes the header; false when a write failed at any point.
    bool Close();
    std::uint64_t Frames() const { return _frames; }

  private:
    void WriteHeader();
    std::FILE* _file = nullptr;
    int _rate = 0;
    std::uint64_t _frames = 0;
    bool _failed = false;
};

}  // namespace engine
