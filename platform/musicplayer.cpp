#include "platform/musicplayer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/oggreader.h"

namespace plat {

int64_t ThousandthsToFrames(int64_t length, int thousandths) {
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(length) / 1000.0 * thousandths));
}

namespace {

// The decoder as the mixer pulls it. The reader, the position and the end change on the player's
// thread and are read on the mixing thread, so both sides hold the stream's lock. The player never
// calls the mixer while it holds this lock (the mixer calls Pull under its own lock).
struct OggStream : MixStream {
    std::mutex mutex;
    OggReader reader;
    int channels = 1;
    int64_t position = 0;  // frames delivered
    int64_t end = 0;       // the frame after the last one to deliver

    int Pull(int16_t* out, int frames) override {
        std::lock_guard<std::mutex> hold(mutex);
        const int want = static_cast<int>(std::clamp<int64_t>(end - position, 0, frames));
        if (want == 0)
            return 0;
        const int block = channels * 2;
        const long bytes = reader.Read(reinterpret_cast<uint8_t*>(out), want * block);
        const int got = bytes > 0 ? static_cast<int>(bytes / block) : 0;
        if (got < want) {
            // Fewer frames than asked: the stream has ended (or cannot be read on). The track is
            // over, so that the next one starts, even when damaged pages left it shorter than its
            // length.
            position = end;
            return got;
        }
        // The stream's own position: frames lost in a skipped hole count as passed.
        const int64_t at = reader.TellFrames();
        position = std::clamp<int64_t>(at, position + got, end);
        return got;
    }
};

class OggMusicPlayer : public MusicPlayer {
public:
    explicit OggMusicPlayer(AudioMixer& m) : mixer(m) {}
    ~OggMusicPlayer() override { Close(); }

    bool Open(const std::string& path) override {
        Close();
        auto s = std::make_shared<OggStream>();
        if (!s->reader.Open(path) || s->reader.LengthFrames() <= 0)
            return false;
        const PcmFormat format = s->reader.Format();
        s->channels = format.channels;
        length = s->reader.LengthFrames();
        s->end = length;
        buffer = mixer.CreateStream(format, s);
        if (!buffer) {
            length = 0;
            return false;
        }
        stream = s;
        mixer.SetGain(buffer, volume / 1000.0);
        return true;
    }

    void Close() override {
        if (buffer) {
            // Once released the mixing thread no longer sees the buffer, and the stream goes with it.
            mixer.Stop(buffer);
            mixer.ReleaseBuffer(buffer);
        }
        buffer.reset();
        stream.reset();
        length = 0;
        paused = false;
    }

    bool IsOpen() const override { return buffer != nullptr; }
    int64_t Length() const override { return length; }

    bool Play() override {
        if (!buffer)
            return false;
        {
            std::lock_guard<std::mutex> hold(stream->mutex);
            stream->end = length;
        }
        paused = false;
        mixer.Play(buffer, false);
        return true;
    }

    bool PlayRange(int start, int end) override {
        if (!buffer)
            return false;
        const int64_t from = std::clamp<int64_t>(ThousandthsToFrames(length, start), 0, length);
        const int64_t to = std::clamp<int64_t>(ThousandthsToFrames(length, end), 0, length);
        if (to <= from)
            return false;
        mixer.Stop(buffer);
        {
            std::lock_guard<std::mutex> hold(stream->mutex);
            if (!stream->reader.Seek(from))
                return false;
            stream->position = from;
            stream->end = to;
        }
        mixer.ResetStream(buffer);
        paused = false;
        mixer.Play(buffer, false);
        return true;
    }

    void Pause() override {
        if (Mode() != MusicMode::Playing)
            return;
        mixer.Stop(buffer);
        paused = true;
    }

    void Resume() override {
        if (!paused)
            return;
        paused = false;
        mixer.Play(buffer, false);
    }

    void Stop() override {
        if (buffer)
            mixer.Stop(buffer);
        paused = false;
    }

    MusicMode Mode() const override {
        if (!buffer)
            return MusicMode::Stopped;
        if (paused)
            return MusicMode::Paused;
        return mixer.IsPlaying(buffer) ? MusicMode::Playing : MusicMode::Stopped;
    }

    int64_t Position() const override {
        if (!stream)
            return 0;
        std::lock_guard<std::mutex> hold(stream->mutex);
        return stream->position;
    }

    void SetVolume(int value) override {
        volume = std::clamp(value, 0, 1000);
        if (buffer)
            mixer.SetGain(buffer, volume / 1000.0);
    }

private:
    AudioMixer& mixer;
    std::shared_ptr<OggStream> stream;
    MixBufferPtr buffer;
    int64_t length = 0;
    bool paused = false;
    int volume = 1000;
};

}  // namespace

std::unique_ptr<MusicPlayer> CreateMusicPlayer(AudioMixer* mixer) {
    if (!mixer)
        return nullptr;
    return std::make_unique<OggMusicPlayer>(*mixer);
}

}  // namespace plat
