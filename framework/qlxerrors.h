// The exception classes of the program. Their names appear in the error log's "Type: " line,
// so they keep their Delphi-style names (EInOutError, ERangeError, ...) that log readers know.
#ifndef ZZ_FRAMEWORK_QLXERRORS_H
#define ZZ_FRAMEWORK_QLXERRORS_H

#include <stdexcept>
#include <string>

// A file could not be created, opened, read or written.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index left its range (Pascal's range check).
class ERangeError : public std::out_of_range {
public:
    ERangeError() : std::out_of_range("Range check error") {}
    using std::out_of_range::out_of_range;
};

// A platform call failed; the framework's exception handler passes over it, as over socket
// errors.
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A socket failed; never reported to the user.
class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class name of an exception as the error log shows it ("ERangeError", "std::bad_alloc").
std::string ExceptionClassName(const std::exception& e);

#endif
