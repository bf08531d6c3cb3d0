/*
 * Turns a caught exception into two texts: a full record appended to the log file and a shorter
 * one returned for the player. Nothing is written until SetErrorLogFile has opened the named file
 * successfully. A call stack captured at the raise, or by EnsureCallStackText, waits in the
 * platform layer until FormatExceptionReport reads and clears it, so the capture has to come
 * before the report. InstallErrorLog switches the raise capture on and hands the three functions
 * to the framework.
 */
#include "shell/exceptions.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxservices.h"
#include "platform/paths.h"
#include "platform/stacktrace.h"
#include "platform/ticks.h"

namespace {
std::mutex gMutex;  // the log file name and switch may be read from any thread
std::string gLogFile;
bool gLoggingEnabled = false;

std::string FileName() {
    const std::string exe = plat::ExecutablePath();
    // Cuts after the last separator: "/opt/zz/game" gives "game", and a path without one is
    // returned whole.
    const auto cut = exe.find_last_of("\\/:");
    return cut == std::string::npos ? exe : exe.substr(cut + 1);
}

std::string DateTimeText() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return buf;
}
}  // namespace

void SetErrorLogFile(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLogFile = fileName;
    gLoggingEnabled = false;
    // Append mode creates a missing file and leaves earlier reports in place, so this doubles as
    // the test that the file can be written.
    FILE* f = std::fopen(fileName.c_str(), "ab");
    if (f) {
        std::fclose(f);
        gLoggingEnabled = true;
    }
}

bool ErrorLoggingEnabled() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLoggingEnabled;
}

void EnsureCallStackText() {
    if (!plat::HasCapturedStack()) plat::CaptureStackNow();
}

std::string FormatExceptionReport(const std::exception_ptr& ex, const std::string* additional) {
    std::string className = "Exception";
    std::string message;
    try {
        std::rethrow_exception(ex);
    } catch (const ESocketError&) {
        return {};
    } catch (const std::exception& e) {
        className = ExceptionClassName(e);
        message = e.what();
    } catch (...) {
        className = "unknown exception";
    }
    std::string userText = "Type: " + className + "\r\nMessage: " + message + "\r\n";
    std::string report = "\r\n\r\nERROR IN " + FileName() + " " + DateTimeText() + " " +
                         std::to_string(plat::GetTickCount()) + " " + std::string(62, '-') + "\r\n" + userText;
    if (additional) report += "Additional: " + *additional + "\r\n";
    const bool haveStack = plat::HasCapturedStack();
    std::string addressText;
    if (const void* address = plat::CapturedRaiseAddress()) {
        addressText = "Error address: " + plat::AddressText(address);
        userText += addressText;
        report += addressText + "\r\n";
    }
    report += plat::CapturedStackText();
    // Without this the next exception would be reported with this one's stack.
    plat::ClearCapturedStack();
    bool written = false;
    {
        // Held over the whole append, so that reports from two threads don't mix and the file name
        // can't change midway.
        std::lock_guard<std::mutex> lock(gMutex);
        if (gLoggingEnabled) {
            if (FILE* f = std::fopen(gLogFile.c_str(), "ab")) {
                report += "\r\n";
                written = std::fwrite(report.data(), 1, report.size(), f) == report.size();
                // fclose flushes the buffer and can fail on a full disk. It stands first in the
                // condition so that the file is closed after a short write too.
                written = std::fclose(f) == 0 && written;
            }
        }
    }
    // Only promise the debug information when it really reached the file.
    if ((haveStack || additional) && written) userText += "\r\n\r\nDebug information written to errors.txt";
    return userText;
}

void InstallErrorLog() {
    plat::EnableRaiseCapture(true);
    TQLXNeighbours& n = QLXNeighbours();
    n.SetErrorLogFile = SetErrorLogFile;
    n.EnsureCallStackText = EnsureCallStackText;
    n.FormatExceptionReport = FormatExceptionReport;
}
