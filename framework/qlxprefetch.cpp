#include "framework/qlxprefetch.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/paths.h"

namespace {

struct TPrefetchEntry {
    std::string key;
    bool done = false;
    bool read = false;
    bool ok = false;
    std::string bytes;
    TDecodedImage picture;
    std::string error;
};

// One store for the program's one start; the workers fill its entries in list order.
struct TPrefetchStore {
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::unique_ptr<TPrefetchEntry>> entries;
    size_t next = 0;
    std::vector<std::thread> workers;

    ~TPrefetchStore() { Join(); }
    void Join() {
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
        workers.clear();
    }
};

TPrefetchStore& Store() {
    static TPrefetchStore store;
    return store;
}

// The same file under a relative or an absolute name, with "." and ".." resolved.
std::string Key(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(plat::MapPath(path), ec);
    return ec ? path : p.lexically_normal().string();
}

bool IsBmp(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".bmp";
}

void Work() {
    TPrefetchStore& s = Store();
    for (;;) {
        TPrefetchEntry* e = nullptr;
        {
            std::lock_guard<std::mutex> g(s.lock);
            if (s.next >= s.entries.size()) return;
            e = s.entries[s.next++].get();
        }
        // Decoded outside the lock; the entry is this worker's until it is marked done.
        std::string bytes, error;
        TDecodedImage picture;
        const bool read = ReadWholeFile(e->key, bytes);
        const bool ok = read && (IsBmp(e->key) ? DecodeBmp(bytes, picture, error) : DecodeJpeg(bytes, picture, error));
        {
            std::lock_guard<std::mutex> g(s.lock);
            e->read = read;
            e->ok = ok;
            e->bytes = std::move(bytes);
            e->picture = std::move(picture);
            e->error = std::move(error);
            e->done = true;
        }
        s.finished.notify_all();
    }
}

}  // namespace

void StartPicturePrefetch(const std::vector<std::string>& paths) {
    TPrefetchStore& s = Store();
    EndPicturePrefetch();
    {
        std::lock_guard<std::mutex> g(s.lock);
        for (const std::string& p : paths) {
            if (!plat::FileExists(p)) continue;
            auto e = std::make_unique<TPrefetchEntry>();
            e->key = Key(p);
            s.entries.push_back(std::move(e));
        }
        s.next = 0;
    }
    // Three workers: the start's main thread and Mesa's threads keep the rest of the machine.
    const size_t n = std::min<size_t>(3, s.entries.size());
    for (size_t i = 0; i < n; ++i) s.workers.emplace_back(Work);
}

bool TakePrefetchedPicture(const std::string& path, std::string& bytes, bool& ok, TDecodedImage& picture,
                           std::string& error) {
    TPrefetchStore& s = Store();
    std::unique_lock<std::mutex> g(s.lock);
    if (s.entries.empty()) return false;
    const std::string key = Key(path);
    const auto it = std::find_if(s.entries.begin(), s.entries.end(),
                                 [&](const std::unique_ptr<TPrefetchEntry>& e) { return e && e->key == key; });
    if (it == s.entries.end()) return false;
    TPrefetchEntry* e = it->get();
    s.finished.wait(g, [&] { return e->done; });
    std::unique_ptr<TPrefetchEntry> taken = std::move(*it);
    // The slot stays (the workers index the list); an emptied slot no longer matches.
    if (!taken->read) return false;
    bytes = std::move(taken->bytes);
    ok = taken->ok;
    picture = std::move(taken->picture);
    error = std::move(taken->error);
    return true;
}

void EndPicturePrefetch() {
    TPrefetchStore& s = Store();
    {
        // The workers finish the picture they hold and take no other.
        std::lock_guard<std::mutex> g(s.lock);
        s.next = s.entries.size();
    }
    s.Join();
    std::lock_guard<std::mutex> g(s.lock);
    s.entries.clear();
    s.next = 0;
}
