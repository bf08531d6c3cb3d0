/*
 * Wave files are built in memory from the inside out: format and sample bodies first, each wrapped
 * as a chunk, then joined behind the RIFF header. Numbers pass through PutU16 and PutU32, low byte
 * first, whatever the machine's byte order. Size fields can be set apart from the real sizes, so a
 * test can build a file that contradicts itself. The Ogg tone goes from float samples through the
 * encoder to disk.
 */
#include "tests/sound/soundfiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "tools/vorbiswrite.h"

namespace soundtest {


void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Chunk(const std::string& code, const Bytes& body, uint32_t sizeField, bool pad) {
    Bytes b(code.begin(), code.end());
    PutU32(b, sizeField);
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 3-byte
    // body occupies 4 bytes.
    if (pad && (body.size() & 1))
        b.push_back(0);
    return b;
}
Bytes Chunk(const std::string& code, const Bytes& body, bool pad) {
    return Chunk(code, body, static_cast<uint32_t>(body.size()), pad);
}

Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t n) {
    Bytes b;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    PutU16(b, tag);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * align);
    PutU16(b, align);
    PutU16(b, bits);
    static const uint8_t extra[] = {0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD};
    // The body is never cut below its 16 bytes of fields; n = 18 adds 0x34 and 0x12.
    for (size_t i = 0; b.size() < n; ++i)
        b.push_back(extra[i % 6]);
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks, int riffDelta) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // The size leaves out the 8 bytes before "WAVE". The sum is made signed so that a negative
    // riffDelta can shrink it.
    PutU32(b, static_cast<uint32_t>(static_cast<int>(body.size()) + riffDelta));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Samples16(const std::vector<int16_t>& s) {
    Bytes b;
    for (int16_t v : s)
        PutU16(b, static_cast<uint16_t>(v));
    return b;
}

Bytes MonoWave(const std::vector<int16_t>& s, uint32_t rate) {
    return Riff({Chunk("fmt ", FmtBody(1, 1, rate, 16)), Chunk("data", Samples16(s))});
}

void WriteFile(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void WriteOggTone(const std::string& path, double seconds, double frequency, int rate) {
    std::vector<float> tone(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    WriteOggVorbis(path, {tone}, rate, 0.3f, 12345);
}

}  // namespace soundtest
