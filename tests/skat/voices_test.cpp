// Skat's spoken lines go through the sound the shell connects, and every line the game says is
// recorded in every voice: the bid and held values of both bid tables, the passes, the Kontra
// levels, the lines of the Skat and the Ramsch, and every game's name with every deck style's
// suit names, spoken word by word; the English texts of these lines too.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "games/trick/skat.h"
#include "platform/paths.h"
#include "shell/env.h"
#include "tests/sound/voicedriver.h"
#include "tests/support/fakes.h"

namespace {

int gStyle = 1;

class Voices : public VoiceDriver {};

// The lines Skat says in the loaded language: (text, the code the flow passes).
std::vector<std::pair<std::string, int>> SkatLines() {
    std::vector<std::pair<std::string, int>> lines;
    for (int base : {20, 24}) {
        skatbidtablebase(base);
        const auto& t = SkatSt().bidTable;
        for (int i = 1; i <= t[kSkatBidCount]; ++i)
            lines.push_back({std::to_string(t[i]), 14});
    }
    for (const char* key :
         {"f_skat_passe", "f_skat_gesund", "f_skat_nimmtskatauf", "f_skat_schiebt", "f_skat_jungfrau", "f_skat_rumsag"})
        lines.push_back({ctlui::Fragment(key), 1});
    skattexts();
    for (int k = 1; k <= 4; ++k)
        lines.push_back({SkatKontraNames[k], 1});
    TSkatGame& g = SkatSt().game;
    for (int style = 1; style <= 3; ++style) {
        gStyle = style;
        DeckStyleHook = [] { return gStyle; };
        for (int type : {1, 2, 3, 4, int(sgNull), int(sgGrand)})
            for (int hand = 0; hand <= 1; ++hand)
                for (int level : {int(slNormal), int(slSchneiderAngesagt), int(slSchwarzAngesagt), int(slOffen)})
                    for (int spitze = 0; spitze <= 1; ++spitze) {
                        g.gameType = static_cast<uint32_t>(type);
                        g.hand = static_cast<uint8_t>(hand);
                        g.level = static_cast<uint8_t>(level);
                        g.spitze = spitze;
                        lines.push_back({SkatGameName(), 4});
                    }
    }
    DeckStyleHook = nullptr;
    return lines;
}

TEST_F(Voices, EveryLineIsRecordedInEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    const TSkatFlowServices& sv = SkatFlowServices();
    ASSERT_TRUE(sv.PlayVoice) << "the shell connects Skat's voice";
    cg.gameType = gtSkat;
    const auto lines = SkatLines();
    SayInEverySeatsVoice([&](int seat) {
        for (const auto& [text, code] : lines)
            sv.PlayVoice(text, seat, code);
    });
    EXPECT_EQ(MissingRecording(), "");
}

// The game's name is said word by word ("Kreuz Hand Schneider" has no recording of its own), the
// other lines each by its own recording, and "warten.." only shows in the bubble.
TEST_F(Voices, TheGamesNameIsSaidWordByWord) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    cg.gameType = gtSkat;
    cg.voices[2] = 0;
    env.voice = 3;  // every voice line
    const TSkatFlowServices& sv = SkatFlowServices();
    auto queued = [](const std::string& text, int seat, int code) {
        SoundContainer()->queue.clear();
        SkatFlowServices().PlayVoice(text, seat, code);
        std::vector<std::string> files;
        for (const auto& q : SoundContainer()->queue)
            files.push_back(q.fileName.substr(q.fileName.find_last_of('/') + 1));
        return files;
    };
    ASSERT_TRUE(sv.PlayVoice);
    EXPECT_EQ(queued("Kreuz Hand Schneider", 2, 4),
              (std::vector<std::string>{"Kreuz.wav", "Hand.wav", "Schneider.wav"}));
    EXPECT_EQ(queued("Ich nehme den Skat auf", 2, 0), (std::vector<std::string>{"Ich_nehme_den_Skat_auf.wav"}));
    EXPECT_EQ(queued("18", 2, 14), (std::vector<std::string>{"18.wav"}));
    EXPECT_TRUE(queued("warten..", 0, 0).empty());
    SoundContainer()->queue.clear();
}

// The English texts: each line's recording, and each word of the games' names.
TEST(SkatVoiceData, TheEnglishLinesAreRecordedInEveryVoice) {
    std::map<std::string, std::string> english;
    std::ifstream frags(RepoDataFolder() + "/local/fragments.txt", std::ios::binary);
    for (std::string line; std::getline(frags, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t a = line.find('#'), b = line.find('#', a + 1), c = line.find('#', b + 1);
        if (c != std::string::npos)
            english[line.substr(0, a)] = line.substr(c + 1);
    }
    std::vector<std::string> texts;
    for (const char* key :
         {"f_skat_passe", "f_skat_gesund", "f_skat_nimmtskatauf", "f_skat_schiebt", "f_skat_jungfrau", "f_skat_rumsag",
          "f_skat_kontra", "f_skat_re", "f_skat_sup", "f_skat_hirsch", "f_skat_offen", "f_skat_schneider",
          "f_skat_schwarz", "f_skat_spitze", "f_franz_farbname_kreuz", "f_franz_farbname_pik", "f_franz_farbname_herz",
          "f_franz_farbname_karo"}) {
        ASSERT_TRUE(english.count(key)) << key;
        texts.push_back(english[key]);
    }
    for (const char* word : {"Null", "Grand", "Hand"})
        texts.push_back(word);
    VoiceServices().ProgramFolder = [] { return RepoDataFolder() + "/.."; };
    cg.gameType = gtSkat;
    for (int seat = 1; seat <= 6; ++seat) {
        cg.voices[seat] = 0;
        for (const std::string& t : texts) {
            std::string name, path;
            VoiceFileFor(t, seat, name, path);
            EXPECT_TRUE(plat::FileExists(path)) << t << " in voice " << seat;
        }
    }
    VoiceServices() = {};
}

}  // namespace
