// A copy of the real program started in a folder of its own, for the tests that run the program
// as a player starts it.
#ifndef ZZ_TESTS_SUPPORT_PROGRAM_H
#define ZZ_TESTS_SUPPORT_PROGRAM_H

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/fakes.h"

// A started copy of the program. Whatever way the test leaves (a failed ASSERT included), a copy
// that was not waited for is killed and reaped, so that no copy outlives the test.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::string& folder) {
        // The copies one test starts share a runtime folder of that test's own, so they meet each
        // other's single-start lock but never that of a copy another test runs at the same time.
        const std::string runtime = (std::filesystem::temp_directory_path() / ("zz-runtime-" + std::to_string(getpid()))).string();
        mkdir(runtime.c_str(), 0700);
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(99);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~StartedProgram() {
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Not yet ended; an ended copy is reaped here.
    bool Running() {
        if (pid_ <= 0 || reaped_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0)
            return true;
        reaped_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    void Signal(int sig) {
        if (Running())
            kill(pid_, sig);
    }
    // The exit code once the copy has ended within the time; -1 after killing one that did not.
    int WaitExit(int seconds) {
        for (int i = 0; i < seconds * 20 && Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
            return -1;
        }
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitCode_ = -1;
};

inline bool WaitForText(const TempProgramFolder& folder, const std::string& file, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (folder.Read(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

#endif
