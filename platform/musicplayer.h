// The music player: one Ogg Vorbis file at a time, decoded while it is heard and streamed into the
// mixer. Positions and the length are in sample frames of the file; a range can be given in
// thousandths of the length. The volume is 0..1000, a linear factor of value / 1000 on the samples.
//
// MusicPlayer is the face the music worker drives; tests put a scripted player in its place.
#ifndef ZZ_PLATFORM_MUSICPLAYER_H
#define ZZ_PLATFORM_MUSICPLAYER_H

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace plat {

enum class MusicMode { Stopped, Playing, Paused };

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Opens a file at position 0, closing the one open before. False for a missing file or one that
    // is no Ogg Vorbis stream (".mp3" and the like are not decoded).
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // In sample frames; 0 while nothing is open.
    virtual int64_t Length() const = 0;
    // Plays from the position to the end; false when nothing is open.
    virtual bool Play() = 0;
    // Plays from round(length / 1000 x start) to round(length / 1000 x end); false when nothing is
    // open or the range is empty.
    virtual bool PlayRange(int start, int end) = 0;
    // Pause and Resume act only in the modes they leave; both keep the position.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual MusicMode Mode() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetVolume(int value) = 0;
};

// The frame at a thousandth of a length, halves to the even neighbour.
int64_t ThousandthsToFrames(int64_t length, int thousandths);

// The player on a mixer; without a mixer nothing can be heard and creating one gives null.
std::unique_ptr<MusicPlayer> CreateMusicPlayer(AudioMixer* mixer);

}  // namespace plat

#endif
