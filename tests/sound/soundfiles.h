// Small sound files for the tests: wave files built chunk by chunk, and an Ogg Vorbis tone.
#ifndef ZZ_TESTS_SOUND_SOUNDFILES_H
#define ZZ_TESTS_SOUND_SOUNDFILES_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace soundtest {

// Selects SDL's dummy audio driver unless another is chosen, so the mixer runs on every machine.
// Tests take it as their first base class, before the main form opens the device.
struct DummyAudioDriver {
    DummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& b, uint16_t v);
void PutU32(Bytes& b, uint32_t v);
// A chunk: code, size field (the body's size unless given) and body, with a pad byte after an odd body.
Bytes Chunk(const std::string& code, const Bytes& body, bool pad = true);
Bytes Chunk(const std::string& code, const Bytes& body, uint32_t sizeField, bool pad);
// A "fmt " body of n bytes (16 or more): the PCM fields, then extra bytes 0x34 0x12 0xAA ...
Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t n = 16);
// "RIFF" + size + "WAVE" + chunks; riffDelta is added to the correct size field.
Bytes Riff(const std::vector<Bytes>& chunks, int riffDelta = 0);
// 16-bit samples as bytes.
Bytes Samples16(const std::vector<int16_t>& s);
// A PCM wave file of 16-bit mono samples.
Bytes MonoWave(const std::vector<int16_t>& s, uint32_t rate = 22050);
void WriteFile(const std::string& path, const Bytes& b);
// A mono Ogg Vorbis file of a sine tone.
void WriteOggTone(const std::string& path, double seconds, double frequency, int rate = 22050);

}  // namespace soundtest

#endif
