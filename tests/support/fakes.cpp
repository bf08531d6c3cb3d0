/*
 * Puts a test in control of time, random numbers, message boxes, the current folder and the
 * settings store. The clock, the message sink and the program folder install themselves in their
 * constructors and undo that in their destructors, so they belong in nested scopes, the last one
 * made ending first. The seeding helpers have no such end: the seed hook they install stays until
 * something replaces it. All of this is state of the whole process, so tests that use it cannot
 * run side by side in one process.
 */
#include "tests/support/fakes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ctlservices.h"
#include "framework/qlxrandom.h"
#include "platform/settings.h"
#include "platform/ticks.h"

#ifndef ZZ_SOURCE_DIR
#define ZZ_SOURCE_DIR "."
#endif

// The tick source captures this object's address, so the clock must not be moved or copied while
// it is installed.
FakeClock::FakeClock(uint32_t start) : now_(start) {
    plat::SetTickSource([this] { return now_; });
}

// Removes the source before the object it points to is gone. An earlier FakeClock is not put back,
// so two should not overlap.
FakeClock::~FakeClock() { plat::SetTickSource(nullptr); }

void SettleFades(TQLXApplication& app, FakeClock& clock) {
    for (int k = 0; k < 4; ++k) {
        clock.Advance(400);
        app.UpdateFades();
    }
}

void SeedRandom(uint32_t seed) { RandSeed(seed); }

void FixedDeals(uint32_t seed) {
    RandSeed(seed);
    CtlServices().SeedFromClock = [seed] { RandSeed(seed); };
}

// With first = 11 the source is seeded with 11 at once, the first game started seeds 11 again and
// the second 12. The counter lives inside the hook.
void SeededDeals(uint32_t first) {
    RandSeed(first);
    CtlServices().SeedFromClock = [next = first]() mutable { RandSeed(next++); };
}

// Text that is not a number reads as 0 and so gives 1, as does 0.5; 2.5 is taken as it is.
double TestTimeScale() {
    const char* text = std::getenv("ZZ_TEST_TIME_SCALE");
    const double scale = text ? std::atof(text) : 1.0;
    return scale > 1.0 ? scale : 1.0;
}

// Rounds to the nearest second: 3 at a scale of 1.5 is 4.5 and gives 5.
int ScaledSeconds(int seconds) {
    return static_cast<int>(seconds * TestTimeScale() + 0.5);
}

RecordingMessageSink::RecordingMessageSink() : previous_(GetMessageSink()) { SetMessageSink(this); }

RecordingMessageSink::~RecordingMessageSink() { SetMessageSink(previous_); }

int RecordingMessageSink::Show(const std::string& text, const std::string& caption, bool yesNo) {
    shown.push_back({text, caption, yesNo});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return yesNo ? mrNo : mrOK;
}

std::string RepoDataFolder() { return std::string(ZZ_SOURCE_DIR) + "/data"; }

namespace {
int gFoldersAlive = 0;  // TempProgramFolders alive: the innermost one's store is the one in use
}  // namespace

TempProgramFolder::TempProgramFolder(bool withData) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zztest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    previous_ = std::filesystem::current_path().string();
    if (withData) {
        // Read-only parts are linked; settings/ is copied, so a test that saves settings or high
        // scores never writes into the repository.
        std::filesystem::create_directory(path_ + "/data");
        for (const auto& entry : std::filesystem::directory_iterator(RepoDataFolder())) {
            const std::string target = path_ + "/data/" + entry.path().filename().string();
            if (entry.path().filename() == "settings") {
                std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive);
            } else if (entry.path().filename() == "quellux") {
                // The option files are saved where they were found: they are copied, the
                // pictures linked.
                std::filesystem::create_directory(target);
                for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
                    const std::string to = target + "/" + file.path().filename().string();
                    if (file.path().extension() == ".dco")
                        std::filesystem::copy(file.path(), to);
                    else
                        std::filesystem::create_symlink(file.path(), to);
                }
            } else {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
    }
    // Entered only after the data is set up, because a relative source root is looked up from the
    // folder that was current before.
    std::filesystem::current_path(path_);
    if (++gFoldersAlive > 1)
        previousSettings_ = plat::SettingsFilePath();
    plat::SetSettingsFile(File("settings.txt"));
}

TempProgramFolder::~TempProgramFolder() {
    // Back to the store before this folder: the enclosing folder's, or the default.
    plat::SetSettingsFile(--gFoldersAlive > 0 ? previousSettings_ : std::string());
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // Symbolic links are removed without being followed, so the repository's files stay. The error
    // code overloads keep a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, so a missing protocol looks the same as
// an empty one.
std::string TempProgramFolder::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plain 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The file header of 14 bytes and the info header of 40; fields not set below stay zero.
    std::string s(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    put32(2, 54 + stride * h);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    s[26] = 1;
    s[28] = 24;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        row.resize(static_cast<size_t>(stride), '\0');
        s += row;
    }
    std::ofstream(path, std::ios::binary) << s;
}

std::unique_ptr<TQLXApplication> MakeTestApp(bool withGL) {
    auto app = std::make_unique<TQLXApplication>(withGL);
    if (withGL) app->InitDisplay(640, 480, false);
    return app;
}
