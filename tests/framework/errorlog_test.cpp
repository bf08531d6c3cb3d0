// The exception report: its layout in errors.txt, the user text, and what the handler passes over.
#include <gtest/gtest.h>

#include <regex>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxservices.h"
#include "shell/exceptions.h"
#include "tests/support/fakes.h"
#include "platform/stacktrace.h"

namespace {

// Kept as a function of its own because ReportLayoutInTheLogFile searches the logged stack for
// this name; renaming it or folding it into CatchRange breaks that check.
void ThrowRange() { throw ERangeError(); }

// Throws for real instead of using make_exception_ptr, so that a raise takes place and its stack
// can be captured. The returned pointer keeps the exception alive after the catch block ends;
// nullptr would come back only if ThrowRange did not throw.
std::exception_ptr CatchRange() {
    try {
        ThrowRange();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

class ErrorLog : public ::testing::Test {
protected:
    // The captured stack outlives a single test, so it is cleared here; otherwise a raise from an
    // earlier test could turn up in this test's first report.
    void SetUp() override {
        InstallErrorLog();
        plat::ClearCapturedStack();
    }
    // Switches raise capture off again, so later tests in the same process throw without it.
    void TearDown() override { plat::EnableRaiseCapture(false); }
    TempProgramFolder folder;
};

TEST_F(ErrorLog, ReportLayoutInTheLogFile) {
    SetErrorLogFile(folder.File("errors.txt"));
    ASSERT_TRUE(ErrorLoggingEnabled());
    const std::string additional = "while dealing";
    const std::string user = FormatExceptionReport(CatchRange(), &additional);
    const std::string log = folder.Read("errors.txt");
    // Two empty lines, the header with name, date, time, tick and 62 dashes, then the fields.
    const std::regex header("^\r\n\r\nERROR IN [^ ]+ \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d \\d+ -{62}\r\n");
    EXPECT_TRUE(std::regex_search(log, header)) << log;
    // One search string spans all three fields, so it checks their order and that nothing stands
    // between them, not just that each is present.
    EXPECT_NE(log.find("\r\nType: ERangeError\r\nMessage: Range check error\r\nAdditional: while dealing\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error address: "), std::string::npos);
    // The stack names the function that raised.
    EXPECT_NE(log.find("ThrowRange"), std::string::npos) << log;
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test.
    EXPECT_EQ(user.rfind("Type: ERangeError\r\nMessage: Range check error\r\nError address: ", 0), 0u) << user;
    EXPECT_NE(user.find("\r\n\r\nDebug information written to errors.txt"), std::string::npos);
}

TEST_F(ErrorLog, SecondReportWithoutNewRaiseHasNoStack) {
    SetErrorLogFile(folder.File("errors.txt"));
    // The same exception is reported twice with no throw in between. The first report uses up the
    // captured stack, so the second has neither an error address nor the note about the log file.
    const auto ex = CatchRange();
    FormatExceptionReport(ex, nullptr);
    const std::string second = FormatExceptionReport(ex, nullptr);
    EXPECT_EQ(second.find("Error address: "), std::string::npos);
    EXPECT_EQ(second.find("Debug information written"), std::string::npos);
}

TEST_F(ErrorLog, SocketErrorsLeaveNoEntry) {
    SetErrorLogFile(folder.File("errors.txt"));
    const std::string user = FormatExceptionReport(std::make_exception_ptr(ESocketError("reset")), nullptr);
    EXPECT_TRUE(user.empty());
    EXPECT_TRUE(folder.Read("errors.txt").empty());
}

TEST_F(ErrorLog, UnwritableLogStillGivesUserTextWithoutThePromise) {
    // The parent folders do not exist, so the file cannot be opened and logging counts as
    // disabled. The user text must still carry the exception type.
    SetErrorLogFile(folder.File("no/such/folder/errors.txt"));
    EXPECT_FALSE(ErrorLoggingEnabled());
    const std::string user = FormatExceptionReport(CatchRange(), nullptr);
    EXPECT_NE(user.find("Type: ERangeError"), std::string::npos);
    EXPECT_EQ(user.find("Debug information written"), std::string::npos);
}

TEST_F(ErrorLog, HandlerShowsReportAndEndsTheProgram) {
    RecordingMessageSink sink;
    TQLXApplication app(false);
    // Set by hand because StartUp is not called here; the handler needs a running application that
    // it can move to quitting.
    app.state = qsRunning;
    app.HandleException(CatchRange());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Error in " + app.programFileName);
    EXPECT_NE(sink.shown[0].text.find("Type: ERangeError"), std::string::npos);
    EXPECT_TRUE(app.errorFlag);
    EXPECT_TRUE(app.IsQuitting());
    // This test never calls SetErrorLogFile, so the entry has to reach errors.txt in the program
    // folder without that call.
    EXPECT_NE(folder.Read("errors.txt").find("ERROR IN "), std::string::npos);
}

TEST_F(ErrorLog, HandlerPassesOverPlatformAndSocketErrors) {
    RecordingMessageSink sink;
    TQLXApplication app(false);
    app.state = qsRunning;
    app.HandleException(std::make_exception_ptr(EPlatformError("x")));
    app.HandleException(std::make_exception_ptr(ESocketError("connection reset")));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(app.IsQuitting());
    // The socket error is not shown, but it leaves a trace in the protocol log.
    EXPECT_NE(folder.Read("proto3.txt").find("connection reset"), std::string::npos);
}

TEST_F(ErrorLog, ExternalModuleReports) {
    RecordingMessageSink sink;
    TQLXApplication app(false);
    // With a Type line, the text is reduced to the type and the quoted module name. The second
    // report has no Type line, and there the module name goes into the caption instead.
    app.ShowExceptionReport("Type: EAccessViolation\r\nMessage: at 'libfoo.dll' x\r\n");
    app.ShowExceptionReport("Message: in 'libbar.dll' x\r\n");
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].caption, "Error");
    EXPECT_EQ(sink.shown[0].text, "EAccessViolation in external module 'libfoo.dll'");
    EXPECT_EQ(sink.shown[1].caption, "Error in libbar.dll");
}

TEST_F(ErrorLog, ExceptionInAFrameReachesTheReport) {
    RecordingMessageSink sink;
    TQLXApplication app(false);
    app.OnEvent = [](int id, int) {
        // The throw happens inside the event handler, so it has to travel out through DoFrame and
        // be caught in the loop. Were it reported without ending the loop, every further frame
        // would throw again and StartUp would not return.
        if (id == evFrame) ThrowRange();
    };
    app.StartUp();  // the report ends the loop
    EXPECT_TRUE(app.errorFlag);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_NE(sink.shown[0].text.find("ERangeError"), std::string::npos);
}

}  // namespace
