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

// Seeds the program-wide random source.
void SeedRandom(uint32_t seed);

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

// A fresh, empty program folder for one test; the test runs inside it. With withData the
// repository's data/ is linked in, except data/settings/, which is a private copy.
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
};

// The repository's data/ folder.
std::string RepoDataFolder();

// A main form for tests: headless (no window, no GL) or with an offscreen GL window.
std::unique_ptr<TQLXApplication> MakeTestApp(bool withGL);

// Writes a plain 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b);

#endif
