// The audio device and our mixer. Sound buffers hold PCM data of any of the usual formats (8 or
// 16 bits, mono or stereo, any rate); the mixer resamples and sums the playing ones into the
// device's 16-bit stereo stream with a volume in hundredths of a decibel and a pan, and reports
// play and write cursors in bytes of each buffer's own format. SDL's audio callback only calls
// Mix under the mixer's lock; tests call Mix directly on a mixer of their own.
//
// We write this mixer ourselves: the voice queue decides "still speaking" from the write cursor
// and the bytes left in a buffer, and no packaged mixing library reports such cursors or takes
// volumes in hundredths of a decibel.
#ifndef ZZ_PLATFORM_AUDIO_H
#define ZZ_PLATFORM_AUDIO_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

struct PcmFormat {
    int rate = 22050;
    int channels = 1;  // 1 or 2
    int bits = 16;     // 8 (unsigned) or 16 (signed little-endian)
    int BlockAlign() const { return channels * (bits / 8); }
    bool Valid() const {
        return rate > 0 && rate <= 192000 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
    }
};

// Volume limits in hundredths of a decibel.
constexpr int kVolumeSilent = -10000;
constexpr int kPanLeft = -10000, kPanRight = 10000;

// A source of PCM that the mixer pulls while it plays (music decoded as it is heard). Pull is
// called on the mixing thread under the mixer's lock.
class MixStream {
public:
    virtual ~MixStream() = default;
    // Up to frames frames of 16-bit PCM in the stream's format into out; fewer only at its end.
    virtual int Pull(int16_t* out, int frames) = 0;
};

// One buffer of PCM data known to a mixer. Its fields are read by the mixing thread; change them
// only through the mixer.
struct MixBuffer {
    PcmFormat format;
    std::vector<uint8_t> data;
    int volume = 0;  // -10000..0
    int pan = 0;     // -10000..10000
    bool playing = false;
    bool looping = false;
    double position = 0;  // in frames of the buffer's own rate
    double gain = 1.0;    // a linear factor on top of the volume (the music's level)
    // A streamed buffer: data is unused; window holds the frames pulled and not yet passed, and
    // position counts within it.
    std::shared_ptr<MixStream> stream;
    std::vector<int16_t> window;
    bool streamEnded = false;
};
using MixBufferPtr = std::shared_ptr<MixBuffer>;

class AudioMixer {
public:
    explicit AudioMixer(int outputRate);

    int OutputRate() const { return outputRate; }
    // The write cursor's lead over the play cursor: 10 ms of the buffer's own format.
    static uint32_t WriteLead(const PcmFormat& format);

    // A silent buffer of the given size, or null for a format the mixer does not take.
    MixBufferPtr CreateBuffer(const PcmFormat& format, uint32_t bytes);
    // A buffer that plays what the source delivers, for as long as it delivers.
    MixBufferPtr CreateStream(const PcmFormat& format, std::shared_ptr<MixStream> source);
    // Forgets what a stream buffer pulled, so that it next plays the source's new position.
    void ResetStream(const MixBufferPtr& buffer);
    void ReleaseBuffer(const MixBufferPtr& buffer);
    // Fills the buffer's data from offset (clipped to its size).
    void Write(const MixBufferPtr& buffer, uint32_t offset, const uint8_t* bytes, uint32_t count);
    void Play(const MixBufferPtr& buffer, bool looping);
    void Stop(const MixBufferPtr& buffer);
    void SetVolume(const MixBufferPtr& buffer, int volume);
    void SetPan(const MixBufferPtr& buffer, int pan);
    void SetGain(const MixBufferPtr& buffer, double gain);
    void GetCursors(const MixBufferPtr& buffer, uint32_t& play, uint32_t& write);
    bool IsPlaying(const MixBufferPtr& buffer);
    size_t BufferCount();

    // Mixes every playing buffer into frames of interleaved 16-bit stereo at the output rate,
    // overwriting out. Takes no lock: the device calls it under Lock(), tests call it directly.
    void Mix(int16_t* out, int frames);
    std::mutex& Lock() { return mutex; }

private:
    static double StreamFrames(const MixBuffer& b);
    void MixStreamed(MixBuffer& b, double* acc, int frames);
    int outputRate;
    std::mutex mutex;
    std::vector<MixBufferPtr> buffers;
    std::vector<double> scratch;
};

// Gain factor of a level in hundredths of a decibel (0 at -10000 and below).
double CentibelGain(int centibels);

// The audio device: opens SDL's default output with a callback feeding the mixer. Without an
// audio device Open answers false and the program stays silent.
bool AudioOpen();
void AudioClose();
// The device's mixer, or null while no device is open.
AudioMixer* AudioDeviceMixer();

}  // namespace plat

#endif
