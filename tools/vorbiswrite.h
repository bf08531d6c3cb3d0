// Our Ogg Vorbis writer on libvorbisenc: PCM of one or two channels as a file of variable bit rate.
// The music generator and the tests' small sound files use it.
#ifndef ZZ_TOOLS_VORBISWRITE_H
#define ZZ_TOOLS_VORBISWRITE_H

#include <string>
#include <vector>

// channels: one or two sequences of equal length, samples in -1..1. quality: -0.1 .. 1 (libvorbis's
// scale). serial: the stream's serial number, fixed so that a rerun writes the same bytes.
bool WriteOggVorbis(const std::string& path, const std::vector<std::vector<float>>& channels, int rate,
                    float quality, int serial);

#endif
