/*
 * Forwards log lines through a replaceable function pointer.
 */
#include "framework/qlxprotocol.h"

void (*ProtocolLineSink)(const std::string& text) = nullptr;

void ProtocolLine(const std::string& text) {
    if (!ProtocolLineSink)
        return;
    // Swallows whatever the sink throws, so callers carry on.
    try {
        ProtocolLineSink(text);
    } catch (...) {
    }
}
