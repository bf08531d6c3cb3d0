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
    return std::pow(10.0, centibels / 2000.0);
}

AudioMixer::AudioMixer(int rate) : outputRate(rate > 0 ? rate : 44100) {}

uint32_t AudioMixer::WriteLead(const PcmFormat& format) {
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

void AudioMixer::ReleaseBuffer(const MixBufferPtr& buffer) {
    std::lock_guard<std::mutex> hold(mutex);
    buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

void AudioMixer::Write(const MixBufferPtr& buffer, uint32_t offset, const uint8_t* bytes, uint32_t count) {
    if (!buffer || offset >= buffer->data.size())
        return;
    std::lock_guard<std::mutex> hold(mutex);
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(buffer->data.size()) - offset);
    std::memcpy(buffer->data.data() + offset, bytes, n);
}

void AudioMixer::Play(const MixBufferPtr& buffer, bool looping) {
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    const double frames = static_cast<double>(buffer->data.size() / static_cast<size_t>(buffer->format.BlockAlign()));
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

void AudioMixer::GetCursors(const MixBufferPtr& buffer, uint32_t& play, uint32_t& write) {
    play = write = 0;
    if (!buffer)
        return;
    std::lock_guard<std::mutex> hold(mutex);
    const uint32_t align = static_cast<uint32_t>(buffer->format.BlockAlign());
    const uint32_t size = static_cast<uint32_t>(buffer->data.size());
    play = std::min(static_cast<uint32_t>(buffer->position) * align, size);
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

namespace {
// One channel of frame i as a value of -32768..32767.
double SampleAt(const MixBuffer& b, size_t frame, int channel) {
    const size_t at =
        frame * static_cast<size_t>(b.format.BlockAlign()) +
        static_cast<size_t>(b.format.channels == 2 ? channel : 0) * static_cast<size_t>(b.format.bits / 8);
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
    acc.assign(static_cast<size_t>(frames) * 2, 0.0);
    for (const MixBufferPtr& bp : buffers) {
        MixBuffer& b = *bp;
        if (!b.playing)
            continue;
        const size_t count = b.data.size() / static_cast<size_t>(b.format.BlockAlign());
        if (count == 0) {
            b.playing = false;
            continue;
        }
        const double gain = CentibelGain(b.volume);
        // The pan lowers the other side by its amount.
        const double left = gain * (b.pan > 0 ? CentibelGain(-b.pan) : 1.0);
        const double right = gain * (b.pan < 0 ? CentibelGain(b.pan) : 1.0);
        const double step = static_cast<double>(b.format.rate) / outputRate;
        const double end = static_cast<double>(count);
        for (int i = 0; i < frames; ++i) {
            if (b.position >= end) {
                if (!b.looping) {
                    b.playing = false;
                    b.position = end;
                    break;
                }
                b.position = std::fmod(b.position, end);
            }
            const size_t i0 = static_cast<size_t>(b.position);
            const double frac = b.position - static_cast<double>(i0);
            size_t i1 = i0 + 1;
            if (i1 >= count)
                i1 = b.looping ? 0 : i0;
            for (int c = 0; c < 2; ++c) {
                const double s0 = SampleAt(b, i0, c);
                const double v = frac > 0 ? s0 + (SampleAt(b, i1, c) - s0) * frac : s0;
                acc[static_cast<size_t>(i) * 2 + static_cast<size_t>(c)] += v * (c == 0 ? left : right);
            }
            b.position += step;
        }
        if (b.playing && !b.looping && b.position >= end) {
            b.playing = false;
            b.position = end;
        }
    }
    for (size_t k = 0; k < acc.size(); ++k)
        out[k] = static_cast<int16_t>(std::clamp(std::lround(acc[k]), -32768L, 32767L));
}

// --- The device -------------------------------------------------------------------------------

namespace {
struct Device {
    SDL_AudioDeviceID id = 0;
    std::unique_ptr<AudioMixer> mixer;
};
Device& TheDevice() {
    static Device d;
    return d;
}

void Callback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    std::lock_guard<std::mutex> hold(mixer->Lock());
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
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioClose() {
    Device& d = TheDevice();
    if (!d.id)
        return;
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    d.mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer* AudioDeviceMixer() {
    return TheDevice().mixer.get();
}

}  // namespace plat
