/*
 * Runs two background threads, each with its own mutex and condition variable guarding what
 * callers hand over. The first takes whole jobs from a queue, while the second reads one record of
 * merged music requests and turns it into calls on the attached container. Both take their work
 * out under the lock and carry it out with the lock released, so posting does not wait for a
 * running job or player call. Terminate has to come before WaitFor, since both loops end only on
 * the terminated flag.
 */
#include "core/workers.h"

#include <time.h>

#include <chrono>

#include "core/soundcontainer.h"

namespace {
// The processor time of the calling thread: a job's own share, whatever else the machine runs.
int64_t ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole microseconds, the rest cut off: 2 s and 5,000,900 ns give 2,005,000.
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace

// The new thread uses the mutex, queue and flags at once, so thread_ must stay the last member
// declared: members are constructed in that order.
TAIThread::TAIThread() : thread_([this] { Execute(); }) {}

TAIThread::~TAIThread() {
    Terminate();
    WaitFor();
}

// A job already running is not interrupted; it finishes before the loop sees the flag.
void TAIThread::Terminate() {
    std::lock_guard<std::mutex> hold(mutex_);
    terminated_ = true;
    jobs_.clear();
    wake_.notify_all();
}

void TAIThread::WaitFor() {
    // A joined thread is no longer joinable, which lets a second call return at once. The id check
    // keeps a call made from the worker itself from joining its own thread.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool TAIThread::Post(std::function<void()> job) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (terminated_)
        return false;
    jobs_.push_back(std::move(job));
    wake_.notify_all();
    return true;
}

int TAIThread::Pending() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return static_cast<int>(jobs_.size());
}

void TAIThread::Execute() {
    for (;;) {
        // Declared inside the loop so that the job and whatever it captured are destroyed before
        // the next wait.
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate also covers a job posted before the wait began, whose notification
            // nobody heard.
            wake_.wait(lock, [this] { return terminated_ || !jobs_.empty(); });
            if (terminated_)
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        const int64_t start = ThreadMicroseconds();
        job();
        // Counted only after the job returns, so a running job does not show in the total yet.
        busyUs_.fetch_add(ThreadMicroseconds() - start, std::memory_order_acq_rel);
    }
    finished_ = true;
}

// --- The music worker -------------------------------------------------------------------------

TMPThread::TMPThread(bool start) {
    // Without a thread, finished_ is set here because Execute, which otherwise sets it, never
    // runs.
    if (start)
        thread_ = std::thread([this] { Execute(); });
    else
        finished_ = true;
}

// The thread must end before the container is detached: Execute closes the player through
// container_ on its way out and would skip that if it were already null.
TMPThread::~TMPThread() {
    Terminate();
    WaitFor();
    Attach(nullptr);
}

void TMPThread::Attach(TSoundContainer* container) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A round in progress still uses the container it took.
    wake_.wait(lock, [this] { return !serving_; });
    // The back pointer is cleared only if it still names this worker, so another worker attached
    // to the container since then keeps its place.
    if (container_ && container_ != container && container_->musicWorker == this)
        container_->musicWorker = nullptr;
    container_ = container;
    if (container)
        container->musicWorker = this;
    wake_.notify_all();
}

void TMPThread::Terminate() {
    std::lock_guard<std::mutex> hold(mutex_);
    terminated_ = true;
    wake_.notify_all();
}

// Here terminated_ is a plain bool, unlike the atomic in TAIThread, so even reading it needs the
// lock.
bool TMPThread::Terminated() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return terminated_;
}

void TMPThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TMPThread::Post(const std::function<void(TMusicRequests&)>& change) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The change runs before Post returns, which is why callers may capture their arguments by
    // reference. It runs under the lock and must not call back into a method that takes it.
    change(requests_);
    wake_.notify_all();
}

void TMPThread::NoteNarration() {
    // The tutorial posts these on the main thread: its narration state goes with them.
    TSoundContainer* c = nullptr;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        c = container_;
    }
    if (c)
        c->NoteNarration();
}

void TMPThread::RequestMusic(const std::string& name, int32_t start, int32_t end, bool reopen) {
    NoteNarration();
    Post([&](TMusicRequests& r) { r.playA = {true, name, start, end, reopen}; });
}

void TMPThread::RequestMusic2(const std::string& name, int32_t start, int32_t end, bool reopen) {
    NoteNarration();
    Post([&](TMusicRequests& r) { r.playB = {true, name, start, end, reopen}; });
}

void TMPThread::PostWatchEnd() {
    Post([](TMusicRequests& r) { r.watchEnd = true; });
}
void TMPThread::PostResume() {
    Post([](TMusicRequests& r) { r.resume = true; });
}
void TMPThread::PostPause() {
    Post([](TMusicRequests& r) { r.pause = true; });
}
void TMPThread::PostVolume(int32_t value) {
    // Negative values become 0 because -1 means no request: -5 is served as volume 0 instead of
    // being ignored.
    Post([value](TMusicRequests& r) { r.volume = value < 0 ? 0 : value; });
}
void TMPThread::PostNext(bool cancelClose) {
    Post([cancelClose](TMusicRequests& r) {
        r.next = true;
        // Next is served before close, so a close left waiting would shut the player one round
        // after the new track began.
        if (cancelClose)
            r.close = false;
    });
}
void TMPThread::PostOpenNew(const std::string& file) {
    Post([&](TMusicRequests& r) {
        r.openNew = true;
        r.openNewFile = file;
    });
}
void TMPThread::PostClose() {
    Post([](TMusicRequests& r) { r.close = true; });
}

TMusicRequests TMPThread::Pending() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

// Leaves out watchEnd, which may wait for the next timed look, while the requests tested here call
// for a round at once.
bool TMPThread::WaitingBesidesWatch() const {
    const TMusicRequests& r = requests_;
    return r.resume || r.pause || r.volume >= 0 || r.playB.set || r.playA.set || r.next || r.openNew || r.close;
}

TMusicServed TMPThread::ServeRound() {
    TSoundContainer* c = nullptr;
    bool watch = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!container_)
            return TMusicServed::None;
        c = container_;
        serving_ = true;
        watch = requests_.watchEnd;
    }
    // The container is ours until serving_ is cleared; the player is touched on this thread only.
    TMusicServed served = TMusicServed::None;
    // While the track still plays, watchEnd stays set and the round goes on to the other requests.
    if (watch && !c->MusicPlaying()) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            // Cleared before MusicEnded is called, so a watch posted during that call is not wiped
            // out.
            requests_.watchEnd = false;
        }
        c->MusicEnded();
        served = TMusicServed::WatchEnd;
    } else {
        // Take the first request waiting, in the serving order, out of the record.
        TMusicPlayRequest play;
        std::string file;
        int32_t volume = -1;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            TMusicRequests& r = requests_;
            // Only one branch is taken and the rest stay in the record: resume, volume 300 and
            // close waiting together need three rounds, in that order.
            if (r.resume) {
                r.resume = false;
                served = TMusicServed::Resume;
            } else if (r.pause) {
                r.pause = false;
                served = TMusicServed::Pause;
            } else if (r.volume >= 0) {
                volume = r.volume;
                r.volume = -1;
                served = TMusicServed::Volume;
            } else if (r.playB.set) {
                play = r.playB;
                r.playB = {};
                served = TMusicServed::PlayB;
            } else if (r.playA.set) {
                play = r.playA;
                r.playA = {};
                served = TMusicServed::PlayA;
            } else if (r.next) {
                r.next = false;
                served = TMusicServed::Next;
            } else if (r.openNew) {
                r.openNew = false;
                file = r.openNewFile;
                served = TMusicServed::OpenNew;
            } else if (r.close) {
                r.close = false;
                served = TMusicServed::Close;
            }
        }
        switch (served) {
            case TMusicServed::Resume:
                // PostWatchEnd takes the mutex itself, so this switch has to run after the lock
                // above is released.
                if (c->ResumePlayer())
                    PostWatchEnd();
                break;
            case TMusicServed::Pause:
                c->PausePlayer();
                break;
            case TMusicServed::Volume:
                c->SetMusicVolume(volume);
                break;
            case TMusicServed::PlayB:
            case TMusicServed::PlayA:
                c->PlayMusic(play.name, play.start, play.end, play.reopen);
                break;
            case TMusicServed::Next:
                c->PlayNextTrack();
                break;
            case TMusicServed::OpenNew:
                c->OpenNewPlayer(file);
                break;
            case TMusicServed::Close:
                c->ClosePlayer();
                break;
            default:
                break;
        }
    }
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Attach waits for this flag, so it is cleared only after the last use of c, and the
        // notification follows to wake it.
        serving_ = false;
    }
    wake_.notify_all();
    return served;
}

void TMPThread::Execute() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Sleep until a request comes; while a track plays, wake a few times a second to look
            // for its end.
            bool round = false;
            while (!terminated_ && !round) {
                if (container_ && WaitingBesidesWatch()) {
                    round = true;
                } else if (container_ && requests_.watchEnd) {
                    // Only a full interval without a notification starts a round for the watch. A
                    // wake-up before that goes round the loop again, where a new request or the
                    // end of the thread is noticed first.
                    round = wake_.wait_for(lock, std::chrono::milliseconds(kWatchIntervalMs)) ==
                            std::cv_status::timeout;
                } else {
                    wake_.wait(lock);
                }
            }
            if (terminated_)
                break;
        }
        ServeRound();
    }
    // On the way out the player is stopped and closed here, on the thread that owns it.
    TSoundContainer* c = nullptr;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        c = container_;
        // Marks the closing as a round too, so that Attach cannot swap the container away while
        // ClosePlayer runs.
        serving_ = c != nullptr;
    }
    if (c)
        c->ClosePlayer();
    {
        std::lock_guard<std::mutex> hold(mutex_);
        serving_ = false;
    }
    wake_.notify_all();
    finished_ = true;
}
