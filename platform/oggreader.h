// Ogg Vorbis decoding on libvorbisfile: open a file, its length, and its PCM data as 16-bit
// little-endian samples. Effects found as ".ogg" and the music are read with it.
#ifndef ZZ_PLATFORM_OGGREADER_H
#define ZZ_PLATFORM_OGGREADER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat {

class OggReader {
public:
    OggReader();
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    // False for a file that is missing or no Ogg Vorbis stream of one or two channels.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // 16-bit PCM at the stream's rate and channel count.
    PcmFormat Format() const;
    // Length in sample frames (-1 when unknown).
    int64_t LengthFrames() const;
    // The sample frame the next read starts at, counted in the stream (a skipped hole moves it on
    // by the frames lost in it); -1 when nothing is open.
    int64_t TellFrames() const;
    // Moves to a sample frame; false outside the stream or when it cannot seek.
    bool Seek(int64_t frame);
    // Reads up to count bytes of PCM, stepping over holes of damaged pages; 0 at the end, -1 on a
    // stream damaged beyond that.
    long Read(uint8_t* destination, int count);

private:
    struct State;
    std::unique_ptr<State> state;
};

// The whole file decoded; false when it cannot be read. At most maxBytes are kept.
bool OggDecodeFile(const std::string& path, PcmFormat& format, std::vector<uint8_t>& pcm, size_t maxBytes = 64u << 20);

}  // namespace plat

#endif
