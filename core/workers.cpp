#include "core/workers.h"

TAIThread::TAIThread() : thread_([this] { Execute(); }) {}

TAIThread::~TAIThread() {
    WaitFor();
}

void TAIThread::WaitFor() {
    if (thread_.joinable())
        thread_.join();
}

void TAIThread::Execute() {
    requestKind = 0;
    result = 0;
    pending = 0;
    ready = 0;
    finished_ = true;
}
