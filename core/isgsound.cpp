/*
 * Reads wave files chunk by chunk and fills mixer buffers with sound from wave or Ogg Vorbis
 * files. WaveOpenStream parses the header and leaves the stream at the sample data, from which
 * WaveRead then delivers bytes. A sound buffer goes through Create, Lock, a copy into the locked
 * regions and Unlock before it is played. CreateFromFile does this on a temporary sample and hands
 * the finished buffer to the one it returns. Wave errors are codes in the reader, while buffer
 * errors are thrown by Check as EISGSoundError.
 */
#include "core/isgsound.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "framework/qlxapp.h"
#include "platform/oggreader.h"

// --- Wave reader ---------------------------------------------------------------------------------

namespace {
// Thrown by ReadExact when the stream ends early and caught in WaveOpenStream, so the parser needs
// no check after each read.
struct ShortRead {};

void ReadExact(std::istream& s, void* to, size_t n) {
    s.read(static_cast<char*>(to), static_cast<std::streamsize>(n));
    if (static_cast<size_t>(s.gcount()) != n)
        throw ShortRead{};
}
// Little-endian: the bytes 10 02 00 00 (hex) give 0x210, or 528. The top byte is widened to
// unsigned first, because shifting a value of 128 or more by 24 would run into the sign bit of an
// int.
uint32_t U32(const uint8_t* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t U16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Whether a chunk identifier stands at pos: four letters, digits or blanks, not starting with a
// blank (so a pad byte, zero by the rule, never passes for one).
bool ChunkIdAt(std::istream& s, int64_t pos, int64_t size) {
    if (pos + 4 > size)
        return false;
    // This read moves the stream, which does no harm because ParseWave seeks to pos again before
    // it reads the next chunk header.
    uint8_t id[4];
    s.seekg(pos);
    ReadExact(s, id, 4);
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = id[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum && (i == 0 || c != ' '))
            return false;
    }
    return true;
}

// Reads the RIFF header and the chunks; the reader's code tells the outcome.
bool ParseWave(TWaveFile& r) {
    std::istream& s = *r.stream;
    // A stream that has met its end keeps its error flags, and the seeks below would fail with
    // them set.
    s.clear();
    s.seekg(0, std::ios::end);
    r.streamSize = static_cast<int64_t>(s.tellg());
    // Covers an empty stream (0) as well as one whose position can't be told (-1).
    if (r.streamSize <= 0) {
        r.errorCode = kWaveNoStream;
        return false;
    }
    s.seekg(0);
    uint8_t h[8];
    ReadExact(s, h, 8);
    if (std::memcmp(h, "RIFF", 4) != 0) {
        r.errorCode = kWaveNotRiff;
        return false;
    }
    // The RIFF size leaves out the identifier and the size field itself, so a file of 1,000 bytes
    // must say 992. Extra bytes after the RIFF block, or a cut file, are refused here.
    if (static_cast<int64_t>(U32(h + 4)) != r.streamSize - 8) {
        r.errorCode = kWaveBadFormat;
        return false;
    }
    ReadExact(s, h, 4);
    if (std::memcmp(h, "WAVE", 4) != 0) {
        r.errorCode = kWaveNotWave;
        return false;
    }
    // The first chunk follows "RIFF", the size and "WAVE", four bytes each.
    int64_t pos = 12;
    for (;;) {
        // A file that ends before its "data" chunk (or the 2048 boundary) is damaged.
        if (pos + 8 > r.streamSize) {
            r.errorCode = kWaveOpenFailed;
            return false;
        }
        s.seekg(pos);
        ReadExact(s, h, 8);
        pos += 8;
        const uint32_t size = U32(h + 4);
        if (std::memcmp(h, "data", 4) == 0) {
            // The field is signed, so a claimed size such as 0xFFFFFFFF is cut to 0x7FFFFFFF
            // instead of turning negative. The stream now stands at dataStart, and WaveRead counts
            // on that for its first read.
            r.dataSize = static_cast<int32_t>(std::min<uint32_t>(size, 0x7fffffff));
            r.dataStart = static_cast<int32_t>(pos);
            break;
        }
        // Once a format with a nonzero tag has been read, later "fmt " chunks are skipped.
        if (std::memcmp(h, "fmt ", 4) == 0 && r.format.formatTag == 0) {
            // The plain PCM chunk has 16 bytes; the zeroed array then gives extraSize 0. A longer
            // chunk is read only up to 18 bytes, and the rest is passed over by the size step
            // below.
            uint8_t f[18] = {};
            const size_t n = std::min<uint32_t>(size, 18);
            ReadExact(s, f, n);
            r.format.formatTag = U16(f);
            r.format.channels = U16(f + 2);
            r.format.samplesPerSec = U32(f + 4);
            r.format.avgBytesPerSec = U32(f + 8);
            r.format.blockAlign = U16(f + 12);
            r.format.bitsPerSample = U16(f + 14);
            // The sample count is taken from "fact" only when the format came first and has tag 2;
            // for tag 1 it is worked out from the data size further down.
            r.format.extraSize = U16(f + 16);
        } else if (std::memcmp(h, "fact", 4) == 0 && r.sampleCount == 0 && r.format.formatTag == 2 && size >= 4) {
            uint8_t f[4];
            ReadExact(s, f, 4);
            r.sampleCount = static_cast<int32_t>(U32(f));
        }
        // Skip the chunk with its pad byte: chunks start at even offsets. Some writers leave the
        // pad byte out after an odd chunk; when the next chunk's identifier stands right after
        // it, reading goes on from there.
        pos += static_cast<int64_t>(size);
        // With an odd chunk of 5 bytes whose data starts at 20, pos is now 25. If an identifier
        // stands at 25 reading goes on there, otherwise at 26.
        if ((size & 1) != 0 && !ChunkIdAt(s, pos, r.streamSize))
            pos += 1;
        // Only landing exactly on 2048 ends the search without a "data" chunk; a chunk that
        // reaches beyond it keeps the loop going.
        if (pos == 2048)
            break;
    }
    switch (r.format.formatTag) {
        // No usable "fmt " chunk was found. False together with error code 0 is a result of its
        // own, which WaveOpenStream tells apart from the real errors.
        case 0:
            r.errorCode = 0;
            return false;
        case 1: {
            // A damaged header whose byte rate is below its sample rate has no frame size.
            const uint32_t frame = r.format.samplesPerSec ? r.format.avgBytesPerSec / r.format.samplesPerSec : 0;
            if (frame == 0) {
                r.errorCode = kWaveBadFormat;
                return false;
            }
            r.sampleCount = static_cast<int32_t>(static_cast<uint32_t>(r.dataSize) / frame);
            r.errorCode = 0;
            return true;
        }
        case 2:
            r.errorCode = kWaveAdpcm;
            return false;
        default:
            r.errorCode = kWaveBadFormat;
            return false;
    }
}
}  // namespace

// Takes ownership of the stream. The reader is reset first, so nothing from an earlier file
// remains; the parser relies on this, since it accepts a format only while the tag is still 0.
bool WaveOpenStream(std::unique_ptr<std::istream> stream, TWaveFile& reader) {
    WaveClose(reader);
    reader.stream = std::move(stream);
    if (!reader.stream) {
        reader.errorCode = kWaveNoStream;
        return false;
    }
    bool ok = false;
    try {
        ok = ParseWave(reader);
    } catch (const ShortRead&) {
        reader.errorCode = kWaveOpenFailed;
    }
    // When the format is missing the reader stays open although the result is false; the real
    // errors below close it.
    if (ok || (reader.errorCode == 0 && reader.format.formatTag == 0))
        return ok;
    // WaveClose resets the whole reader, including the error code, so the code is carried across
    // the call.
    const uint8_t code = reader.errorCode;
    WaveClose(reader);
    reader.errorCode = code;
    return false;
}

bool WaveOpenFile(const std::string& fileName, TWaveFile& reader) {
    auto f = std::make_unique<std::ifstream>(fileName, std::ios::binary);
    if (!f->is_open()) {
        WaveClose(reader);
        reader.errorCode = kWaveOpenFailed;
        return false;
    }
    return WaveOpenStream(std::move(f), reader);
}

// Returns the bytes read, 0 at the end of the data, or -1 without a stream. Reading goes on from
// the stream's own position, so successive calls deliver successive parts.
int32_t WaveRead(TWaveFile& reader, int32_t count, uint8_t* destination) {
    if (!reader.stream) {
        reader.errorCode = kWaveNoStream;
        return -1;
    }
    std::istream& s = *reader.stream;
    // A read that hit the end of the file leaves flags that would make tellg return -1 and spoil
    // the count below.
    s.clear();
    const int64_t at = static_cast<int64_t>(s.tellg());
    // Keeps the read inside the "data" chunk, even if other chunks follow. With data of 1,000
    // bytes starting at 44 and the stream at 844, 200 bytes are left, so a request for 500 gets
    // 200.
    const int64_t left = static_cast<int64_t>(reader.dataSize) - (at - reader.dataStart);
    const int64_t n = std::max<int64_t>(0, std::min<int64_t>(count, left));
    if (n == 0)
        return 0;
    s.read(reinterpret_cast<char*>(destination), n);
    return static_cast<int32_t>(s.gcount());
}

// Assigning a fresh reader destroys the stream, which closes the file, and returns all fields to
// their defaults. The result tells whether a stream was open.
bool WaveClose(TWaveFile& reader) {
    const bool had = reader.stream != nullptr;
    reader = TWaveFile{};
    return had;
}

// --- Errors ----------------------------------------------------------------------------------------

std::string SoundResultText(int32_t result) {
    switch (result) {
        case DS_OK:
            return "The request completed successfully.";
        case DSERR_ALLOCATED:
            return "The request failed because resources, such as a priority level, were already in use by another "
                   "caller.";
        case DSERR_CONTROLUNAVAIL:
            return "The control (volume, pan, and so forth) requested by the caller is not available.";
        case DSERR_INVALIDPARAM:
            return "An invalid parameter was passed to the returning function.";
        case DSERR_INVALIDCALL:
            return "This function is not valid for the current state of this object.";
        case DSERR_GENERIC:
            return "An undetermined error occurred inside the DirectSound subsystem.";
        case DSERR_PRIOLEVELNEEDED:
            return "The caller does not have the priority level required for the function to succeed.";
        case DSERR_OUTOFMEMORY:
            // The acute accent of the message is a byte of Windows-1252, as all the program's texts.
            return "The DirectSound subsystem could not allocate sufficient memory to complete the caller\xb4s "
                   "request.";
        case DSERR_BADFORMAT:
            return "The specified wave format is not supported.";
        case DSERR_UNSUPPORTED:
            return "The function called is not supported at this time.";
        case DSERR_NODRIVER:
            return "No sound driver is available for use.";
        case DSERR_ALREADYINITIALIZED:
            return "The object is already initialized.";
        case DSERR_NOAGGREGATION:
            return "The object does not support aggregation.";
        case DSERR_BUFFERLOST:
            return "The buffer memory has been lost and must be restored.";
        case DSERR_OTHERAPPHASPRIO:
            return "Another application has a higher priority level, preventing this call from succeeding.";
        case DSERR_UNINITIALIZED:
            return "The IDirectSound::Initialize method has not been called or has not been called successfully before "
                   "other methods were called.";
        case DSERR_NOINTERFACE:
            return "The requested COM interface is not available.";
        // Unlisted codes still get a text, so Check can build a message from whatever result it is
        // given.
        default:
            return "Unrecognized Error";
    }
}

// --- Buffers ---------------------------------------------------------------------------------------

TISGSoundBuffer::TISGSoundBuffer(TISGSound& sound) : TISGSoundBuffer(sound, "TISGSoundBuffer") {}

// Descendants pass their own class name, which also opens the messages of Check. The base name is
// refused, so the one-argument constructor above throws every time.
TISGSoundBuffer::TISGSoundBuffer(TISGSound& s, const char* name) : className(name), sound(&s) {
    if (className == "TISGSoundBuffer")
        throw EISGSoundError("A TISGSoundBuffer cannot be created", DSERR_INVALIDCALL);
}

// The buffer goes back through the mixer, and is left alone when the mixer no longer exists. The
// TISGSound object itself must outlive its buffers, because it is asked for the mixer here.
TISGSoundBuffer::~TISGSoundBuffer() {
    if (buffer && sound->Mixer())
        sound->Mixer()->ReleaseBuffer(buffer);
}

// Throws for every result but DS_OK. The guards in the methods below depend on this: after a
// failed test, the rest of the method doesn't run.
void TISGSoundBuffer::Check(int32_t result, const char* method) const {
    if (result != DS_OK)
        throw EISGSoundError(className + "." + method + ":\r" + SoundResultText(result), result);
}

void TISGSoundBuffer::Create(bool isStatic, uint8_t caps, uint32_t bytes, const TSoundFormat& f) {
    format = f;
    descFlags = caps | (isStatic ? 0x100u : 0u);
    plat::AudioMixer* mixer = sound->Mixer();
    if (!mixer)
        Check(DSERR_NODRIVER, "Create");
    const plat::PcmFormat pcm{f.samplesPerSec, f.channels, f.bitsPerSample};
    if (!pcm.Valid() || bytes == 0)
        Check(DSERR_BADFORMAT, "Create");
    // An earlier buffer is given up only after the mixer, format and size have passed their
    // checks.
    if (buffer)
        mixer->ReleaseBuffer(buffer);
    buffer = mixer->CreateBuffer(pcm, bytes);
    if (!buffer)
        Check(DSERR_OUTOFMEMORY, "Create");
    size = bytes;
}

// Copies nothing: region1 and region2 point straight into the buffer's data, and the caller writes
// count1 and count2 bytes there. The pointers are meant for use only until Unlock clears them.
void TISGSoundBuffer::Lock(uint32_t offset, uint32_t bytes, uint8_t mode) {
    if (!buffer)
        Check(DSERR_INVALIDCALL, "Lock");
    // Mode bit 1 replaces the offset with the current write position, and bit 2 replaces the
    // length with the whole buffer; both may be set together.
    if (mode & 1)
        offset = static_cast<uint32_t>(GetCursorPos());
    if (mode & 2)
        bytes = size;
    if (offset >= size || bytes > size)
        Check(DSERR_INVALIDPARAM, "Lock");
    // A region that runs past the end continues at the start, as in a ring.
    region1 = buffer->data.data() + offset;
    // In a buffer of 1,000 bytes, offset 800 and length 500 give count1 = 200 at the end and
    // count2 = 300 from the start. Without a wrap count2 is 0 and region2 is null.
    count1 = std::min(bytes, size - offset);
    count2 = bytes - count1;
    region2 = count2 ? buffer->data.data() : nullptr;
    locked = true;
}

void TISGSoundBuffer::Unlock() {
    if (!locked)
        return;
    region1 = region2 = nullptr;
    count1 = count2 = 0;
    locked = false;
}

void TISGSoundBuffer::Play(bool looping) {
    if (!buffer)
        Check(DSERR_INVALIDCALL, "Play");
    sound->Mixer()->Play(buffer, looping);
}

// Without a buffer this does nothing, whereas Play throws.
void TISGSoundBuffer::Stop() {
    if (buffer)
        sound->Mixer()->Stop(buffer);
}

void TISGSoundBuffer::SetVol(int32_t v) {
    // The clamped value is stored before the buffer is tested, so it is kept even when the call
    // then throws. SetPan works the same way.
    volume = std::clamp(v, -10000, 0);
    if (!buffer)
        Check(DSERR_INVALIDCALL, "SetVol");
    sound->Mixer()->SetVolume(buffer, volume);
}

void TISGSoundBuffer::SetPan(int32_t p) {
    pan = std::clamp(p, -10000, 10000);
    if (!buffer)
        Check(DSERR_INVALIDCALL, "SetPan");
    sound->Mixer()->SetPan(buffer, pan);
}

// Returns the write position, not the play position; both are kept in lastPlay and lastWrite. Lock
// uses the result as its offset in mode 1.
int32_t TISGSoundBuffer::GetCursorPos() {
    if (!buffer)
        Check(DSERR_INVALIDCALL, "GetCursorPos");
    uint32_t play = 0, write = 0;
    sound->Mixer()->GetCursors(buffer, play, write);
    lastPlay = static_cast<int32_t>(play);
    lastWrite = static_cast<int32_t>(write);
    return lastWrite;
}

bool TISGSoundBuffer::GetPlayStatus() {
    if (!buffer)
        Check(DSERR_INVALIDCALL, "GetPlayStatus");
    return sound->Mixer()->IsPlaying(buffer);
}

// Moves the buffer over without copying sound data. Both samples should belong to the same
// TISGSound, since the buffer will later be released through this one's mixer. Volume, pan and
// lock state are not taken over.
void TISGSoundBuffer::AdoptBuffer(TISGSoundBuffer& from) {
    if (buffer && sound->Mixer())
        sound->Mixer()->ReleaseBuffer(buffer);
    buffer = std::move(from.buffer);
    // The source must forget the buffer, or its destructor would release what this sample now
    // holds.
    from.buffer = nullptr;
    format = from.format;
    size = from.size;
    descFlags = from.descFlags;
}

namespace {
bool EndsWithOgg(const std::string& name) {
    // Also keeps the subtraction below from wrapping round for names shorter than the extension.
    if (name.size() < 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ogg";
}

// Without an application object the line is dropped.
void LogLine(const std::string& text) {
    if (TQLXApplication* app = QLXApp())
        app->WriteProtocol(text);
}
}  // namespace

// The result is never null. A file that can't be read or decoded gives a sample with its file name
// but no buffer, on which Play throws DSERR_INVALIDCALL; errors from Create, such as a missing
// mixer, are passed on as exceptions.
std::unique_ptr<TISGSoundFileSample> TISGSoundFileSample::CreateFromFile(TISGSound& sound, const std::string& name,
                                                                         uint8_t caps) {
    auto sample = std::make_unique<TISGSoundFileSample>(sound);
    sample->fileName = name;
    // The name's ending alone picks the decoder, in upper or lower case; the content isn't looked
    // at, and everything else is read as a wave file.
    if (EndsWithOgg(name)) {
        // Ogg Vorbis data is decoded whole into a static buffer.
        plat::PcmFormat pcm;
        std::vector<uint8_t> data;
        if (!plat::OggDecodeFile(name, pcm, data) || data.empty())
            return sample;
        TISGSoundSample filled(sound);
        filled.Create(true, caps, static_cast<uint32_t>(data.size()), {pcm.rate, pcm.channels, pcm.bits});
        filled.Lock(0, static_cast<uint32_t>(data.size()), 0);
        // A lock of the full length from offset 0 can't wrap, so region1 covers all the data and
        // region2 isn't needed.
        std::memcpy(filled.region1, data.data(), filled.count1);
        filled.Unlock();
        sample->AdoptBuffer(filled);
        return sample;
    }
    TWaveFile reader;
    if (!WaveOpenFile(name, reader))
        return sample;
    // Never trust the size the "data" chunk claims: a file that holds less is refused before a
    // buffer of the claimed size is made.
    const int64_t held = reader.streamSize - reader.dataStart;
    if (held < reader.dataSize) {
        LogLine("EOF in file: " + name);
        WaveClose(reader);
        return sample;
    }
    // Create refuses a length of 0 with an exception, so a wave without sound data returns here as
    // a sample without a buffer.
    if (reader.dataSize <= 0) {
        WaveClose(reader);
        return sample;
    }
    const TSoundFormat f{static_cast<int32_t>(reader.format.samplesPerSec), reader.format.channels,
                         reader.format.bitsPerSample};
    // The sound is loaded into a temporary sample. If reading fails, its destructor releases the
    // half-filled buffer and the returned sample never gets it.
    TISGSoundSample filled(sound);
    try {
        filled.Create(true, caps, static_cast<uint32_t>(reader.dataSize), f);
    } catch (...) {
        WaveClose(reader);
        throw;
    }
    filled.Lock(0, static_cast<uint32_t>(reader.dataSize), 0);
    const int32_t got = WaveRead(reader, static_cast<int32_t>(filled.count1), filled.region1);
    // Catches a short read as well as the -1 of WaveRead.
    if (got < static_cast<int32_t>(filled.count1)) {
        LogLine("EOF in file: " + name);
        filled.Unlock();
        WaveClose(reader);
        return sample;
    }
    filled.Unlock();
    sample->AdoptBuffer(filled);
    WaveClose(reader);
    return sample;
}
