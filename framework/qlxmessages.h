// Where message boxes go when no dialog can show them: before the dialogs exist, and in tests,
// which install a sink that records what would have been shown and gives scripted answers.
#ifndef ZZ_FRAMEWORK_QLXMESSAGES_H
#define ZZ_FRAMEWORK_QLXMESSAGES_H

#include <string>

// Answer codes of message boxes.
enum : int { mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TQLXMessageSink {
public:
    virtual ~TQLXMessageSink() = default;
    // Returns the answer (mrOK, mrYes, mrNo).
    virtual int Show(const std::string& text, const std::string& caption, bool yesNo) = 0;
};

// nullptr removes the sink.
void SetMessageSink(TQLXMessageSink* sink);
TQLXMessageSink* GetMessageSink();

#endif
