// The protocol log, the exception handler and the exception report shown to the user.
#include <cxxabi.h>

#include <cstdio>
#include <memory>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxmessages.h"
#include "framework/qlxservices.h"
#include "platform/window.h"

namespace {
// Null until SetMessageSink is called, in which case MessageText uses the platform's box. The
// pointer is only borrowed: nothing here deletes it, so the sink has to outlive its use or be
// reset to null.
TQLXMessageSink* gSink = nullptr;

// Binary mode writes the line end exactly as given. The file is created when missing and closed
// after each line, so earlier lines do not wait in a buffer if the program ends abruptly. A file
// that cannot be opened throws EInOutError.
void AppendTo(const std::string& file, const std::string& text) {
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) throw EInOutError("Cannot open " + file);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    std::fflush(f);
    std::fclose(f);
}
}  // namespace

void SetMessageSink(TQLXMessageSink* sink) { gSink = sink; }
TQLXMessageSink* GetMessageSink() { return gSink; }

std::string ExceptionClassName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free and not
    // delete. If demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void AppendRotatedLine(const std::string& file, const std::string& rotated, const std::string& text, size_t limit) {
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fclose(f);
        // The 2 stands for the line end. With a limit of 1000, a file of 990 bytes and a text of
        // 10 make 1002, so the file is renamed and the line starts a new one. An empty file is not
        // renamed, so a text longer than the limit is still written.
        if (size > 0 && static_cast<size_t>(size) + text.size() + 2 > limit) std::rename(file.c_str(), rotated.c_str());
    }
    AppendTo(file, text);
}

void TQLXApplication::WriteProtocol(const std::string& text) {
    AppendRotatedLine(protocolFile, programFolder + "/proto3.old.txt", text, protocolLimit);
}

void TQLXApplication::AppendLine(const std::string& fileName, const std::string& text) { AppendTo(fileName, text); }

int TQLXApplication::MessageText(const std::string& text, const std::string& caption, bool yesNo) {
    // The sink's answer is passed on. Without a sink nobody can choose, so a yes-or-no question
    // counts as answered with no.
    if (gSink) return gSink->Show(text, caption, yesNo);
    plat::FallbackMessageBox(text, caption);
    return yesNo ? mrNo : mrOK;
}

void TQLXApplication::HandleException(const std::exception_ptr& ex) {
    // Platform and socket errors are passed over.
    try {
        // Throwing the exception again is the way to learn its type from an exception_ptr. Types
        // not named here fall through to the report.
        std::rethrow_exception(ex);
    } catch (const EPlatformError&) {
        return;
    } catch (const ESocketError& e) {
        // Not shown to the player, but a silent socket failure is hard to find without a trace.
        try {
            // A failure to write the log is swallowed, since an exception leaving the handler
            // would replace the one being handled.
            WriteProtocol(std::string("Socket error: ") + e.what());
        } catch (...) {
        }
        return;
    } catch (...) {
    }
    // The call stack.
    try {
        // The call stack is an extra: if getting it fails, the report is still made.
        if (QLXNeighbours().EnsureCallStackText) QLXNeighbours().EnsureCallStackText();
    } catch (...) {
    }
    // The report.
    std::string report;
    if (QLXNeighbours().FormatExceptionReport) {
        report = QLXNeighbours().FormatExceptionReport(ex, nullptr);
    } else {
        // Without a formatter a short report is built in the form ShowExceptionReport searches,
        // with "Type: " in front and a carriage return after the name.
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            report = "Type: " + ExceptionClassName(e) + "\r\nMessage: " + e.what() + "\r\n";
        } catch (...) {
            report = "Type: unknown\r\nMessage: \r\n";
        }
    }
    ShowExceptionReport(report);
}

void TQLXApplication::ShowExceptionReport(const std::string& report) {
    const auto dll = report.find(".dll'");
    if (dll == std::string::npos) {
        MessageText(report, "Error in " + programFileName, false);
    } else {
        const auto quote = report.rfind('\'', dll);
        // The module name runs from the quote before it to the end of ".dll". With the quote at 20
        // and the dot at 24, the length is 24 + 4 - 20 - 1 = 7, as in "abc.dll".
        const std::string module =
            quote == std::string::npos ? report.substr(0, dll + 4) : report.substr(quote + 1, dll + 4 - quote - 1);
        std::string type;
        const auto t = report.find("Type: ");
        if (t != std::string::npos) {
            const auto end = report.find('\r', t + 6);
            // The label is 6 characters long; the type is what follows up to the carriage return,
            // or to the end of the report when there is none.
            type = report.substr(t + 6, end == std::string::npos ? std::string::npos : end - (t + 6));
        }
        if (!type.empty())
            MessageText(type + " in external module '" + module + "'", "Error", false);
        else
            MessageText(report, "Error in " + module, false);
    }
    // The quit state is set after the message call has returned, so the user has seen the report
    // before the program begins to end.
    errorFlag = 1;
    state = qsQuit;
    // After a report the program always ends.
    closing = 1;
}
