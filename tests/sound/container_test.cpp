// The sound container, the voice code reader and the voice lines on small test folders with a
// test mixer and a seeded random source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/controller.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "framework/gametypes.h"
#include "tests/sound/soundfiles.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"

namespace {
using namespace soundtest;

std::vector<int16_t> Tone(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
    return s;
}

// A program folder with data/sound/ and the container on a test mixer; the games' figures say how
// each game's comments and voice lines go.
struct SoundFixture : ::testing::Test {
    TempProgramFolder folder;
    plat::AudioMixer mixer{22050};
    std::unique_ptr<TSoundContainer> sc;
    std::string sound;

    void SetUp() override {
        SeedRandom(4711);
        UseGameFigures();
        sound = folder.Path() + "/data/sound/";
        std::filesystem::create_directories(sound);
        for (int v = 1; v <= 6; ++v)
            std::filesystem::create_directories(sound + std::to_string(v));
        SoundServices() = {};
        SoundServices().Levels = [](int& s, int& e, int& m) { s = e = m = 1; };
        VoiceServices() = {};
        VoiceServices().ProgramFolder = [this] { return folder.Path(); };
        sc = std::make_unique<TSoundContainer>(&mixer, folder.Path());
        sc->ApplyVolumes(false);
        SoundContainer() = sc.get();
        cg.gameType = gtCanasta;
        cg.seatCount = 4;
        for (int s = 1; s <= 8; ++s)
            cg.voices[s] = 0;
    }
    void TearDown() override {
        SoundContainer() = nullptr;
        delete SCReader();
        SCReader() = nullptr;
        sc.reset();
        SoundServices() = {};
        VoiceServices() = {};
        ClearGameSlots();
    }
    void Wave(const std::string& path, size_t samples = 50) { WriteFile(path, MonoWave(Tone(samples))); }
    const TISGSoundFileSample& Slot(int i) { return *sc->slotSamples[static_cast<size_t>(i)]; }
    // Mixes until no voice line is playing any more.
    void MixFrames(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
    }
};

TEST_F(SoundFixture, TheOggFormIsLoadedBeforeTheWaveAndPlays) {
    Wave(sound + "up.wav");
    WriteOggTone(sound + "up.ogg", 0.3, 440);
    ASSERT_TRUE(sc->PlaySound("up", 0, 100, 0, false));
    EXPECT_EQ(Slot(1).FileName(), sound + "up.ogg");
    ASSERT_TRUE(Slot(1).HasBuffer());
    EXPECT_GT(Slot(1).Size(), 10000u);
    MixFrames(4000);
    uint32_t play = 0, write = 0;
    EXPECT_TRUE(sc->slotSamples[1]->GetPlayStatus());
    sc->slotSamples[1]->GetCursorPos();
    (void)play;
    (void)write;
    EXPECT_EQ(Slot(1).LastPlayCursor(), 8000);
    // A name that is found nowhere plays nothing.
    EXPECT_FALSE(sc->PlaySound("nothing", 0, 100, 0, false));
}

TEST_F(SoundFixture, VariantsAreChosenEquallyAndNeverPastAGap) {
    for (const char* n : {"a", "a2", "a3", "b", "b3"})
        Wave(sound + n + ".wav");
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) {
        sc->PlaySound("a", 0, 100, 0, false);
        ++seen[Slot(sc->slotIndex).FileName()];
        sc->PlaySound("b", 0, 100, 0, false);
        ++seen[Slot(sc->slotIndex).FileName()];
    }
    for (const char* n : {"a", "a2", "a3"})
        EXPECT_NEAR(seen[sound + n + ".wav"], 1000, 120) << n;
    EXPECT_EQ(seen[sound + "b.wav"], 3000);
    EXPECT_EQ(seen[sound + "b3.wav"], 0);
}

TEST_F(SoundFixture, EffectsTakeLoudnessAndPanFromTheCardsPlace) {
    Wave(sound + "_leg.wav");
    struct Case {
        int pile;
        float anchorX, anchorZ, slotX;
        int volume, pan;
    };
    const Case cases[] = {
        {2, 600, -1000, 50, TSoundContainer::VolumeToCentibels(60), 0},  // factor 60, centred
        {1, 1200, 0, 10, 0, 1200},                                       // x 1210 in the own hand: right
        {1, 650, 0, 0, 0, 0},                                            // x 650: centred
        {3, 90, 400, 0, 0, -1200},                                       // left, nearer: full loudness
    };
    for (const Case& c : cases) {
        TSpieler& p = TablePile(c.pile);
        p.anker[0] = c.anchorX;
        p.anker[2] = c.anchorZ;
        p.slot(1).pos[0] = c.slotX;
        sc->PlayEffect(10, c.pile, 1);
        EXPECT_EQ(Slot(sc->slotIndex).Volume(), c.volume) << c.pile << "/" << c.anchorX;
        EXPECT_EQ(Slot(sc->slotIndex).Pan(), c.pan) << c.pile << "/" << c.anchorX;
    }
    // Level 6 silences the effects.
    SoundServices().Levels = [](int& s, int& e, int& m) { s = m = 1, e = 6; };
    sc->ApplyVolumes(false);
    const int before = sc->slotIndex;
    sc->PlayEffect(10, 0, 0);
    EXPECT_EQ(sc->slotIndex, before);
}

TEST_F(SoundFixture, VoiceLinesRingThroughNineSlotsAndPanBySeat) {
    Wave(sound + "line.wav");
    sc->voiceVolume = 40;
    for (int i = 1; i <= 10; ++i) {
        sc->SpeakLine(sound + "line.wav", 4);
        EXPECT_EQ(sc->slotIndex, i == 10 ? 1 : i);
    }
    // Seat 4 of 4: fully right, round(40 x 1.05 + 5) + 5 = 52.
    EXPECT_EQ(Slot(1).Pan(), 1200);
    EXPECT_EQ(Slot(1).Volume(), TSoundContainer::VolumeToCentibels(52));
    EXPECT_EQ(sc->slotVoice[1], 1);
    EXPECT_EQ(sc->slotSeat[1], 4);
    sc->SpeakLine(sound + "line.wav", 2);
    EXPECT_EQ(Slot(2).Pan(), -1200);
    // The speech level "Aus" says nothing.
    SoundServices().Levels = [](int& s, int& e, int& m) { e = m = 1, s = 6; };
    sc->ApplyVolumes(false);
    EXPECT_EQ(sc->voiceVolume, 0);
    sc->SpeakLine(sound + "line.wav", 3);
    EXPECT_EQ(sc->slotIndex, 2);
}

TEST_F(SoundFixture, TheQueueHoldsFiveLinesAndTheSettingFiltersCodes) {
    std::string follow = "next";
    for (int i = 0; i < 6; ++i)
        sc->QueueVoice("x" + std::to_string(i), follow, 2, 0);
    ASSERT_EQ(sc->queue.size(), 5u);
    EXPECT_EQ(sc->queue[0].followUp, "next");
    EXPECT_EQ(sc->queue[1].followUp, "");
    EXPECT_EQ(sc->queue[4].fileName, "x4");
    sc->queue.clear();
    struct Case {
        int setting, code, game;
        bool queued;
    };
    const Case cases[] = {{3, 0, gtCanasta, true},  {2, 0, gtCanasta, false},    {2, 28, gtCanasta, true},
                          {2, 41, gtCanasta, true}, {2, 35, gtBlackjack, false}, {2, 39, gtBlackjack, true},
                          {1, 30, gtCanasta, false}};
    for (const Case& c : cases) {
        SoundServices().VoiceLineSetting = [&c] { return c.setting; };
        cg.gameType = static_cast<uint8_t>(c.game);
        std::string f;
        sc->QueueVoice("y", f, 3, c.code);
        EXPECT_EQ(sc->queue.size(), c.queued ? 1u : 0u) << c.setting << "/" << c.code;
        sc->queue.clear();
    }
}

TEST_F(SoundFixture, TheLastTenThousandBytesNoLongerHoldTheVoice) {
    Wave(sound + "long.wav", 15000);  // 30,000 bytes
    Wave(sound + "next.wav");
    sc->SpeakLine(sound + "long.wav", 3);
    std::string f;
    sc->QueueVoice(sound + "next.wav", f, 2, 0);
    EXPECT_EQ(sc->VoiceBusy(3), 3);
    EXPECT_EQ(sc->VoiceBusy(2), 0);
    EXPECT_EQ(sc->VoiceBusy(0), 3);
    EXPECT_EQ(sc->queue.size(), 1u);  // still speaking: the queued line waits
    // 30,000 - 2 x 10,000 - 440 of lead leaves fewer than 10,000 bytes ahead.
    MixFrames(10000);
    EXPECT_TRUE(sc->slotSamples[1]->GetPlayStatus());
    EXPECT_EQ(sc->VoiceBusy(3), 0);
    EXPECT_EQ(sc->VoiceBusy(0), 3);  // starts the queued line
    EXPECT_TRUE(sc->queue.empty());
    EXPECT_EQ(Slot(2).FileName(), sound + "next.wav");
    EXPECT_EQ(sc->slotSeat[2], 2);
}

TEST_F(SoundFixture, NormalisationTable) {
    struct Case {
        const char* text;
        bool drop, strip;
        int game;
        const char* name;
    };
    const Case cases[] = {
        {"Ich passe!", false, false, gtCanasta, "Ich_passe!"},
        {"Ich passe!", true, false, gtCanasta, "Ich_passe"},
        {"Ich passe!", false, true, gtCanasta, "Ich_passe"},
        {"Hit!", false, true, gtBlackjack, "Hit!"},
        {"Hit!", true, false, gtBlackjack, "Hit"},
        {"Don't", false, true, gtBlackjack, "Dont"},
        {"Noch eine?", false, false, gtCanasta, "Noch_eine_"},
        {"Na ?", false, true, gtCanasta, "Na_"},
        {"\xdc"
         "ber M\xe4use",
         false, false, gtCanasta, "Ueber_Maeuse"},
        {"Caf\xe9, bitte.", false, false, gtCanasta, "Cafe_bitte_"},
        {"% , ja", false, true, gtCanasta, "_ja"},
        {"Re-Solo", false, false, gtCanasta, "Re_Solo"},
        {"\"Gut\"", true, false, gtCanasta, "Gut"},
    };
    for (const Case& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.game);
        EXPECT_EQ(VoiceNormalizeName(c.text, c.drop, c.strip), c.name) << c.text;
    }
    // A seat without a voice entry speaks in its own number's voice.
    cg.voices[3] = 0;
    cg.voices[2] = 5;
    EXPECT_EQ(VoiceFilePath("x", 3), folder.Path() + "/data/sound/3/x.wav");
    EXPECT_EQ(VoiceFilePath("x", 2), folder.Path() + "/data/sound/5/x.wav");
    // The first form whose file exists wins; none: the last form.
    Wave(sound + "3/Ich_passe.wav");
    std::string name, path;
    VoiceFileFor("Ich passe!", 3, name, path);
    EXPECT_EQ(name, "Ich_passe");
    VoiceFileFor("Weg!", 3, name, path);
    EXPECT_EQ(path, sound + "3/Weg.wav");
}

// codes.txt for one voice from (label, variants) per code 10.. in order; the rest empty.
void WriteCodes(const std::string& file, const std::vector<std::vector<std::string>>& codes) {
    std::ofstream f(file, std::ios::binary);
    for (int code = 10; code <= 43; ++code) {
        const size_t i = static_cast<size_t>(code - 10);
        std::string line = "L" + std::to_string(code) + "#";
        if (i < codes.size())
            for (const std::string& v : codes[i])
                line += v + "#";
        f << line << "#\r\n";
    }
}

TEST_F(SoundFixture, TheCodeReaderCountsSkipsAndNeverRepeats) {
    std::vector<std::vector<std::string>> codes(34, std::vector<std::string>{"Hallo"});
    codes[0].clear();
    for (int i = 1; i <= 14; ++i)
        codes[0].push_back("v" + std::to_string(i));  // 14 variants: the list runs into code 11
    codes[2] = {"a", "b", "c"};
    codes[3] = {"nur"};
    codes[23] = {"Kontra", "%?", "Xy"};  // read as code 34 after the shift below
    for (int v = 1; v <= 6; ++v) {
        WriteCodes(sound + std::to_string(v) + "/codes.txt", codes);
        Wave(sound + std::to_string(v) + "/Hallo.wav");
    }
    struct Case {
        uint8_t edition;
        int count34, missing;
    };
    // Edition 18 looks for every recording: v1..v13, "nur" and "Kontra" are missing in each voice;
    // edition 4 skips the codes they stand under.
    for (const Case& c : {Case{4, 0, 0}, Case{18, 3, 6 * 15}}) {
        TSCReader r(folder.Path(), c.edition);
        EXPECT_EQ(r.Count(1, 34), c.count34);
        EXPECT_EQ(r.Count(2, 10), c.edition == 18 ? 12 : 0);
        EXPECT_EQ(r.missingRecordings, c.missing) << int(c.edition);
        EXPECT_EQ(r.Name(1, 10, 13), "v13");
        EXPECT_EQ(r.Count(1, 11), 0);  // its label was v14, then the empty token
        EXPECT_EQ(r.Name(1, 11, 1), "");
        EXPECT_EQ(r.Count(3, 12), 1);           // "L11#Hallo#" shifted into code 12
        EXPECT_EQ(r.Name(1, 34, 1), "Kontra");  // a skipped code still returns its first name
        EXPECT_EQ(r.PickVariant(34, 1), "Kontra");
    }
    TSCReader r(folder.Path(), 18);
    EXPECT_EQ(r.Count(1, 12), 1);
    // Code 13 holds "L12#a#b#c#": after the shift it reads as code 13's variants.
    ASSERT_EQ(r.Count(1, 13), 3);
    std::string previous;
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string p = r.PickVariant(13, 1);
        EXPECT_NE(p, previous);
        previous = p;
        ++seen[p];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.PickVariant(14, 2), "nur");
    EXPECT_EQ(r.PickVariant(14, 2), "nur");
}

TEST_F(SoundFixture, CommentsFollowTheSeatTheMoodAndTheCodes) {
    std::vector<std::vector<std::string>> codes(34, std::vector<std::string>{"Hallo"});
    for (int c = 27; c <= 33; ++c)
        codes[static_cast<size_t>(c - 10)] = {"c" + std::to_string(c)};
    for (int v = 1; v <= 6; ++v)
        WriteCodes(sound + std::to_string(v) + "/codes.txt", codes);
    SCReader() = new TSCReader(folder.Path(), 18);
    cg.gameType = gtSkat;  // no once-per-round rule
    // Seat 1 never comments.
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(sc->SayComment(1, 0, 1, 2, 100));
    EXPECT_TRUE(sc->queue.empty());
    struct Case {
        int f, g;
        std::set<std::string> lines;
    };
    const Case cases[] = {{1, 2, {"c31", "c32"}}, {2, 1, {"c31", "c32"}}, {-2, -1, {"c28", "c29"}}, {3, 0, {"c33"}}};
    for (const Case& c : cases) {
        std::set<std::string> heard;
        int said = 0;
        for (int i = 0; i < 200; ++i) {
            sc->queue.clear();
            if (!sc->SayComment(3, 0, c.f, c.g, 100))
                continue;
            ++said;
            ASSERT_EQ(sc->queue.size(), 1u);
            const std::string& path = sc->queue[0].fileName;
            heard.insert(path.substr(path.rfind('/') + 1, 3));
        }
        EXPECT_EQ(heard, c.lines) << c.f << "," << c.g;
        EXPECT_NEAR(said, 180, 20);  // mood 100 speaks nine times in ten
    }
    // "Comments only" still lets them through: a comment's recording is queued with its code.
    SoundServices().VoiceLineSetting = [] { return 2; };
    sc->queue.clear();
    for (int i = 0; i < 20 && sc->queue.empty(); ++i)
        sc->SayComment(3, 0, 1, 2, 100);
    EXPECT_EQ(sc->queue.size(), 1u);
    // A phrase with "%" held back behind a speaking line becomes the follow-up with the text put in.
    Wave(sound + "3/long.wav", 15000);
    Wave(sound + "3/_Schade_.wav");
    sc->SpeakLine(sound + "3/long.wav", 3);
    sc->queue.clear();
    delete SCReader();
    codes[20] = {"% Schade."};  // code 30
    for (int v = 1; v <= 6; ++v)
        WriteCodes(sound + std::to_string(v) + "/codes.txt", codes);
    SCReader() = new TSCReader(folder.Path(), 18);
    PlayVoice("Ende", 3, 30, false);
    ASSERT_EQ(sc->queue.size(), 2u);
    EXPECT_EQ(sc->queue[0].fileName, sound + "3/Ende.wav");
    EXPECT_EQ(sc->queue[0].followUp, "Ende Schade.");
    EXPECT_EQ(sc->queue[1].fileName, sound + "3/_Schade_.wav");
    // The comments setting 1 silences them.
    SoundServices().CommentsSetting = [] { return 1; };
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(sc->SayComment(3, 0, 1, 2, 100));
}

TEST_F(SoundFixture, ABubbleWaitsForItsQueuedRecording) {
    auto app = MakeTestApp(false);
    const int d = app->CreateDialog(0, 0, 800, 600, false, "#ipanel", false, 0, "", 1);
    std::vector<int> bubbles;
    for (int s = 0; s <= 10; ++s) {
        bubbles.push_back(app->CreateElement(ekTextHolder, 0, 0, "", 10, 10, 0, 1));
        app->SetVisibleNow(d, bubbles.back(), false);
    }
    VoiceServices().PanelDialog = [d] { return d; };
    VoiceServices().BubbleElement = [&bubbles](int seat) { return bubbles[static_cast<size_t>(seat)]; };
    Wave(sound + "2/Erster.wav", 15000);
    Wave(sound + "3/Zweiter.wav", 15000);
    FakeClock clock;
    PlayVoice("Erster", 2, 1, false);
    EXPECT_EQ(app->GetElementText(d, bubbles[2]), "?Erster");
    EXPECT_TRUE(app->IsVisible(d, bubbles[2]));
    EXPECT_EQ(cg.gs.bubbles[2].state, kBubbleArmed);
    EXPECT_EQ(sc->VoiceBusy(0), 3);  // starts the first line
    PlayVoice("Zweiter", 3, 1, false);
    // Held back: queued with its text as follow-up, no bubble yet.
    EXPECT_FALSE(app->IsVisible(d, bubbles[3]));
    ASSERT_EQ(sc->queue.size(), 1u);
    EXPECT_EQ(sc->queue[0].followUp, "Zweiter");
    EXPECT_EQ(sc->VoiceBusy(0), 3);
    EXPECT_FALSE(app->IsVisible(d, bubbles[3]));
    MixFrames(15000);
    EXPECT_EQ(sc->VoiceBusy(0), 3);  // the first has ended: the second starts with its bubble
    EXPECT_TRUE(app->IsVisible(d, bubbles[3]));
    EXPECT_EQ(app->GetElementText(d, bubbles[3]), "?Zweiter");
    EXPECT_EQ(sc->slotSeat[sc->slotIndex], 3);
    // Kinds 0 and 2 show a bubble and queue nothing; with keep the sweep finds no element.
    sc->queue.clear();
    MixFrames(20000);
    PlayVoice("Nur so", 4, 0, true);
    PlayVoice("Auch so", 2, 2, false);
    EXPECT_TRUE(sc->queue.empty());
    EXPECT_EQ(app->GetElementText(d, bubbles[4]), "?Nur so");
    EXPECT_EQ(cg.gs.bubbles[4].element, 0);
    EXPECT_EQ(app->GetElementText(d, bubbles[2]), "?Auch so");
}

}  // namespace
