// Shared test fixtures: a fake clock, a seeded random source, a message sink that records what
// would have been shown, a private program folder, and the application object with or without
// an offscreen GL context.
#ifndef ZZ_TESTS_SUPPORT_FAKES_H
#define ZZ_TESTS_SUPPORT_FAKES_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxmessages.h"

// Replaces the tick counter while it lives.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 100000);
    ~FakeClock();
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t t) { now_ = t; }
    uint32_t Now() const { return now_; }

private:
    uint32_t now_;
};

// Runs the dialogs' fades to their end: 1.6 s on the clock, in four steps.
void SettleFades(TQLXApplication& app, FakeClock& clock);

// Seeds the program-wide random source.
void SeedRandom(uint32_t seed);
// Every game the test starts draws from `seed`: the controller seeds the random source from the
// real clock when a game is chosen, which would give each run other cards and other opponents.
void FixedDeals(uint32_t seed);
// The games the test starts draw from `first`, `first` + 1 and on, one seed per game started:
// other cards every deal, the same ones every run.
void SeededDeals(uint32_t first);

// The factor a test takes its limits of real time by (waits for other processes, not what it
// checks): ZZ_TEST_TIME_SCALE, which the suite sets from its CMake value of that name for a busy
// machine; 1 when unset or below 1.
double TestTimeScale();
// Seconds of real time a test may wait for what takes `seconds` on an idle machine, at the scale.
int ScaledSeconds(int seconds);

// Records every message box and answers from a script (then with the default answer).
class RecordingMessageSink : public TQLXMessageSink {
public:
    struct Shown {
        std::string text, caption;
        bool yesNo;
    };
    RecordingMessageSink();
    ~RecordingMessageSink() override;
    int Show(const std::string& text, const std::string& caption, bool yesNo) override;
    std::vector<Shown> shown;
    std::deque<int> answers;

private:
    TQLXMessageSink* previous_;
};

// A fresh, empty program folder for one test; the test runs inside it, and its settings.txt is the
// settings store while it lives (what a user or another run left in the real store never reaches a
// test). With withData the repository's data/ is linked in, except data/settings/, which is a
// private copy.
class TempProgramFolder {
public:
    explicit TempProgramFolder(bool withData = false);
    ~TempProgramFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Read(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
    std::string previousSettings_;
};

// The repository's data/ folder.
std::string RepoDataFolder();

// A main form for tests: headless (no window, no GL) or with an offscreen GL window.
std::unique_ptr<TQLXApplication> MakeTestApp(bool withGL);

// Writes a plain 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b);

#endif
