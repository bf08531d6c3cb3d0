#include "platform/oggreader.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace plat {

namespace {
// Holes one after another without a sample between them: beyond this the stream is no music.
constexpr int kMaxHolesInARow = 64;
}  // namespace

struct OggReader::State {
    OggVorbis_File file{};
    bool open = false;
    PcmFormat format;
};

OggReader::OggReader() : state(std::make_unique<State>()) {}
OggReader::~OggReader() {
    Close();
}

bool OggReader::Open(const std::string& path) {
    Close();
    if (ov_fopen(path.c_str(), &state->file) != 0)
        return false;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        ov_clear(&state->file);
        return false;
    }
    state->open = true;
    state->format.rate = static_cast<int>(info->rate);
    state->format.channels = info->channels;
    state->format.bits = 16;
    return true;
}

void OggReader::Close() {
    if (state->open)
        ov_clear(&state->file);
    state->open = false;
}

bool OggReader::IsOpen() const {
    return state->open;
}

PcmFormat OggReader::Format() const {
    return state->format;
}

int64_t OggReader::LengthFrames() const {
    return state->open ? static_cast<int64_t>(ov_pcm_total(&state->file, -1)) : -1;
}

int64_t OggReader::TellFrames() const {
    return state->open ? static_cast<int64_t>(ov_pcm_tell(&state->file)) : -1;
}

bool OggReader::Seek(int64_t frame) {
    return state->open && frame >= 0 && ov_pcm_seek(&state->file, static_cast<ogg_int64_t>(frame)) == 0;
}

long OggReader::Read(uint8_t* destination, int count) {
    if (!state->open || count <= 0)
        return state->open ? 0 : -1;
    long total = 0;
    // A damaged or missing page is a hole in the stream that the decoder steps over: the samples
    // after it play on. Only a stream that yields holes and nothing else is given up as damaged.
    int holes = 0;
    while (total < count) {
        int section = 0;
        const long n = ov_read(&state->file, reinterpret_cast<char*>(destination) + total,
                               count - static_cast<int>(total), 0 /* little-endian */, 2, 1, &section);
        if (n == OV_HOLE && ++holes <= kMaxHolesInARow)
            continue;
        if (n == 0)
            break;
        if (n < 0)
            return total > 0 ? total : -1;
        holes = 0;
        total += n;
    }
    return total;
}

bool OggDecodeFile(const std::string& path, PcmFormat& format, std::vector<uint8_t>& pcm, size_t maxBytes) {
    OggReader r;
    pcm.clear();
    if (!r.Open(path))
        return false;
    format = r.Format();
    uint8_t chunk[16384];
    for (;;) {
        const long n = r.Read(chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (pcm.size() + static_cast<size_t>(n) > maxBytes)
            return false;
        pcm.insert(pcm.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace plat
