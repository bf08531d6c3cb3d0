// Sound buffers and the wave-file reader: a small RIFF/WAVE reader over a stream, the sound
// device object, and buffers on our mixer (platform/audio) with the DirectSound-like controls
// the sound container uses: lock, play, volume, pan, cursors and status.
#ifndef ZZ_CORE_ISGSOUND_H
#define ZZ_CORE_ISGSOUND_H

#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio.h"

// --- Wave reader ---------------------------------------------------------------------------------

// The first 18 bytes of a "fmt " chunk.
struct TWaveFormatEx {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// Reader error codes.
enum : uint8_t {
    kWaveNoStream = 1,    // no stream, or the file is empty
    kWaveOpenFailed = 2,  // opening failed, parsing failed, or no "data" chunk before the end
    kWaveNotRiff = 3,
    kWaveNotWave = 4,
    kWaveBadFormat = 5,  // RIFF size off, an unknown format tag or a damaged header
    kWaveAdpcm = 9,      // format tag 2, not supported
};

struct TWaveFile {
    std::unique_ptr<std::istream> stream;
    int32_t dataStart = 0;
    int32_t dataSize = 0;
    int32_t sampleCount = 0;
    uint8_t errorCode = 0;
    TWaveFormatEx format;
    int64_t streamSize = 0;  // bytes in the stream, measured when it was opened
};

bool WaveOpenFile(const std::string& fileName, TWaveFile& reader);
// Takes the stream. True only for a PCM file; with no "fmt " chunk the answer is false with code 0
// and the stream stays open, on every other failure the stream is freed.
bool WaveOpenStream(std::unique_ptr<std::istream> stream, TWaveFile& reader);
// At most count bytes, never past the "data" chunk; -1 (code 1) without a stream.
int32_t WaveRead(TWaveFile& reader, int32_t count, uint8_t* destination);
bool WaveClose(TWaveFile& reader);

// --- Errors ----------------------------------------------------------------------------------------

// Result codes of the buffer operations, with the descriptions SoundResultText gives.
enum TSoundResult : int32_t {
    DS_OK = 0,
    DSERR_ALLOCATED,
    DSERR_CONTROLUNAVAIL,
    DSERR_INVALIDPARAM,
    DSERR_INVALIDCALL,
    DSERR_GENERIC,
    DSERR_PRIOLEVELNEEDED,
    DSERR_OUTOFMEMORY,
    DSERR_BADFORMAT,
    DSERR_UNSUPPORTED,
    DSERR_NODRIVER,
    DSERR_ALREADYINITIALIZED,
    DSERR_NOAGGREGATION,
    DSERR_BUFFERLOST,
    DSERR_OTHERAPPHASPRIO,
    DSERR_UNINITIALIZED,
    DSERR_NOINTERFACE,
};
std::string SoundResultText(int32_t result);

class EISGError : public std::runtime_error {
public:
    EISGError(const std::string& message, int32_t code) : std::runtime_error(message), errorCode(code) {}
    int32_t errorCode;
};
class EISGSoundError : public EISGError {
public:
    using EISGError::EISGError;
};

// --- Device and buffers ----------------------------------------------------------------------------

struct TSoundFormat {
    int32_t samplesPerSec = 22050;
    int32_t channels = 1;
    int32_t bitsPerSample = 16;
};

// The sound device: the mixer of the open audio device, or none (then every buffer fails to be
// created and the container plays nothing).
class TISGSound {
public:
    explicit TISGSound(plat::AudioMixer* mixer) : mixer(mixer) {}
    bool Available() const { return mixer != nullptr; }
    // The level index is kept; levels have no meaning on our mixer.
    void SetCooperativeLevel(uint8_t level) { cooperativeLevel = level; }
    uint8_t CooperativeLevel() const { return cooperativeLevel; }
    plat::AudioMixer* Mixer() const { return mixer; }

private:
    plat::AudioMixer* mixer;
    uint8_t cooperativeLevel = 0;
};

// Capability bits of a buffer.
enum : uint8_t {
    kCapsGlobalFocus = 1,
    kCapsFrequency = 2,
    kCapsPan = 4,
    kCapsVolume = 8,
    kCaps3D = 16,
};

class TISGSoundBuffer {
public:
    // Refused: only the descendants are created.
    explicit TISGSoundBuffer(TISGSound& sound);
    virtual ~TISGSoundBuffer();
    TISGSoundBuffer(const TISGSoundBuffer&) = delete;
    TISGSoundBuffer& operator=(const TISGSoundBuffer&) = delete;

    void Create(bool isStatic, uint8_t caps, uint32_t size, const TSoundFormat& format);
    // Lock modes: 0 from offset, 1 from the write cursor, 2 the entire buffer, 3 both.
    void Lock(uint32_t offset, uint32_t bytes, uint8_t mode);
    void Unlock();
    void Play(bool looping);
    void Stop();
    void SetVol(int32_t volume);  // clamped to -10000..0
    void SetPan(int32_t pan);     // clamped to -10000..10000
    int32_t GetCursorPos();       // the write cursor; both cursors are kept
    bool GetPlayStatus();

    bool HasBuffer() const { return buffer != nullptr; }
    const std::string& ClassName() const { return className; }
    uint32_t Size() const { return size; }
    const TSoundFormat& Format() const { return format; }
    int32_t LastPlayCursor() const { return lastPlay; }
    int32_t LastWriteCursor() const { return lastWrite; }
    int32_t Volume() const { return volume; }
    int32_t Pan() const { return pan; }
    uint8_t* region1 = nullptr;
    uint8_t* region2 = nullptr;
    uint32_t count1 = 0, count2 = 0;

protected:
    TISGSoundBuffer(TISGSound& sound, const char* className);
    void Check(int32_t result, const char* method) const;
    // Takes another buffer's filled mixer buffer in place of its own.
    void AdoptBuffer(TISGSoundBuffer& from);

    std::string className;
    TISGSound* sound;
    TSoundFormat format;
    plat::MixBufferPtr buffer;
    uint32_t descFlags = 0;
    bool locked = false;
    uint32_t size = 0;
    int32_t lastWrite = 0, lastPlay = 0;
    int32_t volume = 0, pan = 0;
};

class TISGSoundSample : public TISGSoundBuffer {
public:
    explicit TISGSoundSample(TISGSound& sound) : TISGSoundBuffer(sound, "TISGSoundSample") {}

protected:
    TISGSoundSample(TISGSound& sound, const char* name) : TISGSoundBuffer(sound, name) {}
};

class TISGSoundFileSample : public TISGSoundSample {
public:
    explicit TISGSoundFileSample(TISGSound& sound) : TISGSoundSample(sound, "TISGSoundFileSample") {}
    // A sample filled with the sound data of a wave or Ogg Vorbis file. A file that cannot be read,
    // or holds less than its "data" chunk claims, gives a sample without a buffer, which plays
    // nothing; only a completely filled buffer is kept.
    static std::unique_ptr<TISGSoundFileSample> CreateFromFile(TISGSound& sound, const std::string& fileName,
                                                               uint8_t caps);
    const std::string& FileName() const { return fileName; }

private:
    std::string fileName;
};

#endif
