// The sound data in data/sound/: every effect and every recording named in the six codes.txt
// reads with the program's own reader, and every text of the voice generator's table is found.
#include <gtest/gtest.h>

#include <fstream>

#include "core/controller.h"
#include "core/isgsound.h"
#include "core/voicelines.h"
#include "framework/gametypes.h"
#include "platform/encoding.h"
#include "tests/support/fakes.h"

namespace {

std::string Sound() {
    return RepoDataFolder() + "/sound/";
}

// The format fields are looked at only after a successful open, and before WaveClose, which runs
// on either outcome. The last condition compares the claimed data size with the bytes left from
// the data's start, so a file cut short fails even if its header is intact.
bool Reads(const std::string& path) {
    TWaveFile r;
    const bool ok = WaveOpenFile(path, r) && r.dataSize > 1000 && r.format.samplesPerSec == 22050 &&
                    r.format.bitsPerSample == 16 && r.format.channels == 1 && r.streamSize - r.dataStart >= r.dataSize;
    WaveClose(r);
    return ok;
}

TEST(SoundData, EffectsAndRecordingsRead) {
    for (const char* e : {"up", "down", "over", "_leg", "_leg2", "_leg3", "_sel", "_zieh", "_x", "applaus",
                          "applaushigh", "_cleg", "_eleg", "poch"}) {
        TWaveFile r;
        EXPECT_TRUE(WaveOpenFile(Sound() + e + ".wav", r)) << e;
        WaveClose(r);
    }
    // The reader and the file lookup below work from the folder above the data folder, so the hook
    // is set before either is used.
    VoiceServices().ProgramFolder = [] { return RepoDataFolder() + "/.."; };
    RecordingMessageSink sink;
    TSCReader reader(RepoDataFolder() + "/..", 18);
    EXPECT_EQ(reader.missingRecordings, 0);
    EXPECT_TRUE(sink.shown.empty());
    cg.gameType = gtCanasta;
    // Each of the 6 voices needs at least one recording for each of the 34 codes.
    for (int voice = 1; voice <= 6; ++voice)
        for (int code = 10; code <= 43; ++code) {
            EXPECT_GE(reader.Count(voice, code), 1) << voice << "." << code;
            for (int k = 1; k <= reader.Count(voice, code); ++k) {
                const std::string& n = reader.Name(voice, code, k);
                // Entries shorter than two characters are passed over and no file is looked for.
                if (n.size() < 2)
                    continue;
                std::string name, path;
                VoiceFileForVoice(n, voice, name, path);
                EXPECT_TRUE(Reads(path)) << path;
            }
        }
    // Drops the hook, so later tests in the same process do not inherit this folder.
    VoiceServices() = {};
}

// The names and fragments of tools/voicelines.txt, in both language columns of the fragments.
TEST(SoundData, EveryTextOfTheTableIsFoundInEveryVoice) {
    std::vector<std::string> texts, keys;
    std::ifstream table(RepoDataFolder() + "/../tools/voicelines.txt");
    size_t names = 0;
    for (std::string utf8; std::getline(table, utf8);) {
        // The table is UTF-8; the program's texts and the fragments file are Windows-1252.
        const std::string line = plat::W1252(utf8);
        if (line.rfind("name|", 0) == 0) {
            ++names;
            // For "name|ABC|x" the second bar is at 8, so 8 - 5 = 3 characters are taken. Without
            // a second bar, substr stops at the line's end.
            texts.push_back(line.substr(5, line.find('|', 5) - 5));
        }
        if (line.rfind("fragment|", 0) == 0)
            keys.push_back(line.substr(9));
    }
    // An unreadable table would otherwise pass: no texts, no names and no keys satisfy the count
    // below.
    ASSERT_FALSE(keys.empty());
    std::ifstream frags(RepoDataFolder() + "/local/fragments.txt", std::ios::binary);
    for (std::string line; std::getline(frags, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (const std::string& k : keys)
            if (line.rfind(k + "#", 0) == 0) {
                // In "k#1#ab#cd" the marks are at 1, 3 and 6: the field "1" is skipped, "ab" and
                // "cd" are taken.
                const size_t a = line.find('#'), b = line.find('#', a + 1), c = line.find('#', b + 1);
                texts.push_back(line.substr(b + 1, c - b - 1));
                texts.push_back(line.substr(c + 1));
            }
    }
    // Each key brings two texts, so one absent from the fragments leaves the sum two short.
    EXPECT_EQ(texts.size(), names + 2 * keys.size());
    VoiceServices().ProgramFolder = [] { return RepoDataFolder() + "/.."; };
    cg.gameType = gtCanasta;
    for (int seat = 1; seat <= 6; ++seat) {
        cg.voices[seat] = 0;
        for (const std::string& t : texts) {
            std::string name, path;
            VoiceFileFor(t, seat, name, path);
            EXPECT_TRUE(Reads(path)) << t << " in voice " << seat;
        }
    }
    VoiceServices() = {};
}

}  // namespace
