/*
 * Streams stereo float samples to a 16-bit PCM WAV file. Open writes a header for zero frames to
 * reserve its 44 bytes, Append adds samples behind it and counts frames, and Close rewinds and
 * writes the header again with the real sizes. Write errors gather in _failed, which Close
 * reports.
 */
#include "engine/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Writes the low byte first, as WAV requires, whatever the machine's byte order, and moves the
// caller's pointer on.
void Put16(unsigned char*& p, std::uint32_t v) {
    *p++ = static_cast<unsigned char>(v & 0xff);
    *p++ = static_cast<unsigned char>((v >> 8) & 0xff);
}
void Put32(unsigned char*& p, std::uint32_t v) {
    Put16(p, v & 0xffff);
    Put16(p, v >> 16);
}

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string& error) {
    Close();
    _file = std::fopen(path.string().c_str(), "wb");
    if (!_file) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    _rate = sampleRate;
    _frames = 0;
    _failed = false;
    WriteHeader();
    return !_failed;
}

void WavWriter::WriteHeader() {
    const std::uint64_t data = _frames * 4;
    // Capped so that adding 36 below still fits 32 bits. One second at 48000 frames gives 192000
    // data bytes and a RIFF size of 192036.
    const auto data32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(data, 0xffffffffull - 36));
    unsigned char header[44];
    unsigned char* p = header;
    std::memcpy(p, "RIFF", 4), p += 4;
    Put32(p, 36 + data32);
    std::memcpy(p, "WAVEfmt ", 8), p += 8;
    Put32(p, 16);                                     // fmt chunk size
    Put16(p, 1);                                      // PCM
    Put16(p, 2);                                      // channels
    Put32(p, static_cast<std::uint32_t>(_rate));      // frames a second
    Put32(p, static_cast<std::uint32_t>(_rate) * 4);  // bytes a second
    Put16(p, 4);                                      // bytes a frame
    Put16(p, 16);                                     // bits a sample
    std::memcpy(p, "data", 4), p += 4;
    Put32(p, data32);
    if (std::fwrite(header, 1, sizeof header, _file) != sizeof header) _failed = true;
}

void WavWriter::Append(const float* stereo, size_t frames) {
    if (!_file || frames == 0) return;
    std::vector<unsigned char> bytes(frames * 4);
    unsigned char* p = bytes.data();
    for (size_t i = 0; i < frames * 2; ++i) {
        float v = stereo[i];
        // Written as a negated test because NaN fails every comparison; limiting before the
        // conversion keeps the result within 16 bits. 1.0 becomes 32767, -1.0 becomes -32767 and
        // 0.5 becomes 16384.
        if (!(v >= -1.0f)) v = -1.0f;  // also NaN
        if (v > 1.0f) v = 1.0f;
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        Put16(p, static_cast<std::uint16_t>(s));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()) _failed = true;
    _frames += frames;
}

bool WavWriter::Close() {
    // With no file open, this repeats the stored result, so a second Close is harmless.
    if (!_file) return !_failed;
    if (std::fseek(_file, 0, SEEK_SET) == 0)
        WriteHeader();
    else
        _failed = true;
    if (std::fclose(_file) != 0) _failed = true;
    _file = nullptr;
    return !_failed;
}

}  // namespace engine
