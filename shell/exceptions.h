// The error log: every unexpected exception is written to errors.txt with its call stack.
#ifndef ZZ_SHELL_EXCEPTIONS_H
#define ZZ_SHELL_EXCEPTIONS_H

#include <exception>
#include <string>

// Names the log file; creates it empty when missing. Logging is off when that fails.
void SetErrorLogFile(const std::string& fileName);
bool ErrorLoggingEnabled();
// Captures the call stack now unless a raise already left one.
void EnsureCallStackText();
// Builds the report of an exception, appends the full record to the log file and returns the
// text for the user (empty for socket errors, which are not reported).
std::string FormatExceptionReport(const std::exception_ptr& ex, const std::string* additional);
// Installs the raise hook and offers the error log to the framework.
void InstallErrorLog();

#endif
