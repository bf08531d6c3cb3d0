/*
 * Keeps two program-wide strings, created on first use, returned by reference.
 */
#include "core/devtexts.h"

std::string& AITraceText() {
    static std::string text;
    return text;
}

std::string& TestLogText() {
    static std::string text;
    return text;
}
