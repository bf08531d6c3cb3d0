/*
 * Mixes PCM buffers and pulled streams into 16-bit stereo and feeds the result to SDL's output
 * device. Callers change buffers through AudioMixer methods that take its mutex; the device
 * callback holds the same mutex around Mix, which reads those fields and moves the position of
 * playing buffers on. Streams go through MixStreamed, which pulls frames into a window as it needs
 * them. One static Device owns the mixer and the SDL handle, so AudioDeviceMixer gives a mixer
 * only between a successful AudioOpen and AudioClose.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

double CentibelGain(int centibels) {
    if (centibels <= kVolumeSilent)
        return 0.0;
    if (centibels >= 0)
        return 1.0;
    // 2000 hundredths of a decibel are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and
    // -600 about 0.5.
    return std::pow(10.0, centibels / 2000.0);
}

AudioMixer::AudioMixer(int rate) : outputRate(rate > 0 ? rate : 44100) {}

uint32_t AudioMixer::WriteLead(const PcmFormat& format) {
    // Dividing first keeps the lead at whole frames: 22050 Hz 16-bit mono gives 220 frames, which
    // are 440 bytes.
    return static_cast<uint32_t>(format.rate / 100) * static_cast<uint32_t>(format.BlockAlign());
}

MixBufferPtr AudioMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    if (!format.Valid())
        return nullptr;
    auto b = std::make_shared<MixBuffer>();
    b->format = format;
    // Silence: 128 for unsigned 8-bit data, 0 for 16-bit.
    b->data.assign(bytes, format.bits == 8 ? 128 : 0);
    std::lock_guard<std::mutex> hold(mutex);
    buffers.push_back(b);
    return b;
}

MixBufferPtr AudioMixer::CreateStream(const PcmFormat& format, std::shared_ptr<MixStream> source) {
    // Streams take 16-bit data only, because the window they are pulled into holds int16_t
    // samples.
    if (!format.Valid() || format.bits != 16 || !source)
        return nullptr;
    auto b = std::make_shared<MixBuffer>();
    b->format = format;
    b->stream = std::move(source);
    // Room for a callback's worth of frames, so the mixing thread rarely allocates.
    b->window.reserve(static_cast<size_t>(8192 * format.channels));
    std::lock_guard<std::mutex> hold(mutex);
    buffers.push_back(b);
    return b;
}

void AudioMixer::ResetStream(const MixBufferPtr& buffer) {
    if (!buffer || !buffer->stream)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    // The playing flag is left alone, so a stream that already ran out needs a new Play after
    // this.
    buffer->window.clear();
    buffer->position = 0;
    buffer->streamEnded = false;
}

void AudioMixer::ReleaseBuffer(const MixBufferPtr& buffer) {
    std::lock_guard<std::mutex> hold(mutex);
    // Only the mixer's reference goes; the buffer lives on while a caller holds its pointer. The
    // lock keeps the list from changing under a running Mix.
    buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

void AudioMixer::Write(const MixBufferPtr& buffer, uint32_t offset, const uint8_t* bytes, uint32_t count) {
    if (!buffer || offset >= buffer->data.size())
        return;
    std::lock_guard<std::mutex> hold(mutex);
    // The offset is below the size here, so the subtraction cannot wrap. Writing 300 bytes at 900
    // into a 1000-byte buffer stores 100.
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(buffer->data.size()) - offset);
    std::memcpy(buffer->data.data() + offset, bytes, n);
}

void AudioMixer::Play(const MixBufferPtr& buffer, bool looping) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    if (buffer->stream) {
        // A stream goes on where it stopped; it ends when its source does.
        buffer->looping = false;
        // A stream whose source has ended plays on only if the window still holds a whole frame
        // past the position; otherwise ResetStream has to come first.
        buffer->playing = !buffer->streamEnded || buffer->position + 1 <= StreamFrames(*buffer);
        return;
    }
    const double frames = static_cast<double>(buffer->data.size() / static_cast<size_t>(buffer->format.BlockAlign()));
    // A stopped buffer resumes where it was; one that ran to its end starts again from the
    // beginning.
    if (buffer->position >= frames)
        buffer->position = 0;
    buffer->looping = looping;
    buffer->playing = frames > 0;
}

void AudioMixer::Stop(const MixBufferPtr& buffer) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    buffer->playing = false;
}

void AudioMixer::SetVolume(const MixBufferPtr& buffer, int volume) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    buffer->volume = std::clamp(volume, kVolumeSilent, 0);
}

void AudioMixer::SetPan(const MixBufferPtr& buffer, int pan) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    buffer->pan = std::clamp(pan, kPanLeft, kPanRight);
}

void AudioMixer::SetGain(const MixBufferPtr& buffer, double gain) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    buffer->gain = std::clamp(gain, 0.0, 1.0);
}

void AudioMixer::GetCursors(const MixBufferPtr& buffer, uint32_t& play, uint32_t& write) {
    play = write = 0;
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    const uint32_t align = static_cast<uint32_t>(buffer->format.BlockAlign());
    const uint32_t size = static_cast<uint32_t>(buffer->data.size());
    // The position counts frames, the cursors bytes. A stream has no data, so both its cursors
    // come out as 0.
    play = std::min(static_cast<uint32_t>(buffer->position) * align, size);
    // A 1000-byte buffer of 22050 Hz 16-bit mono at frame 400 has play at 800 and write at 1240,
    // which becomes 240 when looping and 1000 when not.
    write = play + WriteLead(buffer->format);
    // A looping buffer's cursor wraps round; a buffer played once ends at its size.
    if (buffer->looping && size > 0)
        write %= size;
    else
        write = std::min(write, size);
}

bool AudioMixer::IsPlaying(const MixBufferPtr& buffer) {
    if (!buffer)
        return false;
    std::lock_guard<std::mutex> hold(mutex);
    return buffer->playing;
}

size_t AudioMixer::BufferCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return buffers.size();
}

double AudioMixer::StreamFrames(const MixBuffer& b) {
    return static_cast<double>(b.window.size() / static_cast<size_t>(b.format.channels));
}

namespace {
// One channel of frame i as a value of -32768..32767.
double SampleAt(const MixBuffer& b, size_t frame, int channel) {
    const size_t at =
        frame * static_cast<size_t>(b.format.BlockAlign()) +
        static_cast<size_t>(b.format.channels == 2 ? channel : 0) * static_cast<size_t>(b.format.bits / 8);
    // Unsigned 8-bit data is centred on 128 and scaled to the 16-bit range: 0 gives -32768, 255
    // gives 32512.
    if (b.format.bits == 8)
        return (static_cast<int>(b.data[at]) - 128) * 256.0;
    return static_cast<int16_t>(static_cast<uint16_t>(b.data[at] | (b.data[at + 1] << 8)));
}
}  // namespace

void AudioMixer::Mix(int16_t* out, int frames) {
    if (frames <= 0)
        return;
    // The sums are kept between calls, so the audio thread does not allocate once it runs.
    std::vector<double>& acc = scratch;
    // Summing in double lets several loud buffers pass the 16-bit range on the way; clipping
    // happens once, at the end.
    acc.assign(static_cast<size_t>(frames) * 2, 0.0);
    for (const MixBufferPtr& bp : buffers) {
        MixBuffer& b = *bp;
        if (!b.playing)
            continue;
        if (b.stream) {
            MixStreamed(b, acc.data(), frames);
            continue;
        }
        const size_t count = b.data.size() / static_cast<size_t>(b.format.BlockAlign());
        if (count == 0) {
            b.playing = false;
            continue;
        }
        const double gain = CentibelGain(b.volume) * b.gain;
        // The pan lowers the other side by its amount.
        const double left = gain * (b.pan > 0 ? CentibelGain(-b.pan) : 1.0);
        const double right = gain * (b.pan < 0 ? CentibelGain(b.pan) : 1.0);
        // Source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so every other output
        // frame falls halfway between two source frames.
        const double step = static_cast<double>(b.format.rate) / outputRate;
        const double end = static_cast<double>(count);
        for (int i = 0; i < frames; ++i) {
            if (b.position >= end) {
                if (!b.looping) {
                    b.playing = false;
                    b.position = end;
                    break;
                }
                // Keeping the overshoot instead of going back to 0 holds the loop in time: with
                // 100 frames, 100.5 becomes 0.5. It also copes with a step longer than the buffer.
                b.position = std::fmod(b.position, end);
            }
            const size_t i0 = static_cast<size_t>(b.position);
            const double frac = b.position - static_cast<double>(i0);
            size_t i1 = i0 + 1;
            // After the last frame a loop blends into its first one, which avoids a jump at the
            // seam; a buffer played once holds its last frame.
            if (i1 >= count)
                i1 = b.looping ? 0 : i0;
            for (int c = 0; c < 2; ++c) {
                const double s0 = SampleAt(b, i0, c);
                const double v = frac > 0 ? s0 + (SampleAt(b, i1, c) - s0) * frac : s0;
                acc[static_cast<size_t>(i) * 2 + static_cast<size_t>(c)] += v * (c == 0 ? left : right);
            }
            b.position += step;
        }
        // Catches a buffer that ended exactly with this block, so IsPlaying answers false now
        // rather than one Mix later.
        if (b.playing && !b.looping && b.position >= end) {
            b.playing = false;
            b.position = end;
        }
    }
    for (size_t k = 0; k < acc.size(); ++k)
        out[k] = static_cast<int16_t>(std::clamp(std::lround(acc[k]), -32768L, 32767L));
}

void AudioMixer::MixStreamed(MixBuffer& b, double* acc, int frames) {
    const size_t channels = static_cast<size_t>(b.format.channels);
    const double gain = CentibelGain(b.volume) * b.gain;
    const double left = gain * (b.pan > 0 ? CentibelGain(-b.pan) : 1.0);
    const double right = gain * (b.pan < 0 ? CentibelGain(b.pan) : 1.0);
    const double step = static_cast<double>(b.format.rate) / outputRate;
    // Frames are pulled as the interpolation needs them: the frame under the position and the one
    // after it.
    const auto have = [&](size_t needed) {
        while (!b.streamEnded && b.window.size() / channels < needed) {
            const size_t old = b.window.size();
            // At least 1024 frames are asked for, so the source is not called for each output
            // frame. The window grows first to let Pull write into its tail, then shrinks to what
            // arrived.
            const int want = std::max(1024, static_cast<int>(needed - old / channels));
            b.window.resize(old + static_cast<size_t>(want) * channels);
            const int got = std::clamp(b.stream->Pull(b.window.data() + old, want), 0, want);
            b.window.resize(old + static_cast<size_t>(got) * channels);
            // A short pull marks the end; after it the source is not pulled again until
            // ResetStream clears the flag.
            if (got < want)
                b.streamEnded = true;
        }
        return b.window.size() / channels >= needed;
    };
    const auto sample = [&](size_t frame, int c) {
        return static_cast<double>(b.window[frame * channels + (channels == 2 ? static_cast<size_t>(c) : 0)]);
    };
    for (int i = 0; i < frames; ++i) {
        const size_t i0 = static_cast<size_t>(b.position);
        const double frac = b.position - static_cast<double>(i0);
        // Without a frame under the position the stream is over, and the rest of the block keeps
        // what other buffers added.
        if (!have(i0 + 1)) {
            b.playing = false;
            break;
        }
        // The following frame is pulled only when there is a fraction to blend; at the very end it
        // is missing and the last frame is used unblended.
        const bool next = frac > 0 && have(i0 + 2);
        for (int c = 0; c < 2; ++c) {
            const double s0 = sample(i0, c);
            const double v = next ? s0 + (sample(i0 + 1, c) - s0) * frac : s0;
            acc[static_cast<size_t>(i) * 2 + static_cast<size_t>(c)] += v * (c == 0 ? left : right);
        }
        b.position += step;
    }
    // The frames passed are dropped; the position keeps its fraction.
    const size_t passed = std::min(static_cast<size_t>(b.position), b.window.size() / channels);
    b.window.erase(b.window.begin(), b.window.begin() + static_cast<std::ptrdiff_t>(passed * channels));
    b.position -= static_cast<double>(passed);
    if (b.streamEnded && b.position >= StreamFrames(b))
        b.playing = false;
}

// --- The device -------------------------------------------------------------------------------

namespace {
struct Device {
    SDL_AudioDeviceID id = 0;
    std::unique_ptr<AudioMixer> mixer;
    // A program that ends without closing the device (a test, an exit on error) destroys this at
    // exit: the device's thread must stop before the mixer it mixes goes.
    ~Device() {
        if (id)
            SDL_CloseAudioDevice(id);
    }
};
Device& TheDevice() {
    static Device d;
    return d;
}

void Callback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    std::lock_guard<std::mutex> hold(mixer->Lock());
    // Two channels of 16 bits make four bytes a frame, so a 4096-byte block is 1024 frames.
    mixer->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

bool AudioOpen() {
    Device& d = TheDevice();
    if (d.id)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    const int rate = 44100;
    auto mixer = std::make_unique<AudioMixer>(rate);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // This raw pointer stays valid after the move into d.mixer below, since moving a unique_ptr
    // does not move the object.
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // SDL converts our 16-bit stereo stream to whatever the device wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    d.id = id;
    d.mixer = std::move(mixer);
    // SDL opens a device paused, so the callback first runs after this call, when d already holds
    // the id and the mixer.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioClose() {
    Device& d = TheDevice();
    if (!d.id)
        return;
    // Closing waits for a running callback to finish, so it has to come before the mixer is
    // destroyed. Pointers got from AudioDeviceMixer are dead afterwards.
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    d.mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer* AudioDeviceMixer() {
    return TheDevice().mixer.get();
}

}  // namespace plat
