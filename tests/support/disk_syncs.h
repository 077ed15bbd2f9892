// The syncs of the platform's safe file write, watched while the object lives: the path each
// sync was made on, and what one chosen file held at that moment, so a test can tell that the
// new bytes were on the disk before they replaced the old ones and that the folder was synced
// after. Syncs of the paths the filter names fail with EIO, as a failing disk's do, or with the
// errno given (0: a failure that says no reason).
#pragma once

#include "full_disk.h"
#include "ox3k/platform/fd_io.h"
#include "temp_dir.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class DiskSyncs {
public:
    struct Sync {
        std::string path;                    // what the descriptor was open on
        std::optional<std::string> watched;  // the watched file's bytes then (nullopt: missing)
    };

    explicit DiskSyncs(
        std::string watchedFile, std::function<bool(const std::string& path)> fails = {}, int error = EIO)
    {
        state() = {std::move(watchedFile), std::move(fails), error, {}};
        platform::detail::g_syncStandIn = &sync;
    }
    ~DiskSyncs()
    {
        platform::detail::g_syncStandIn = nullptr;
        state() = {};
    }
    DiskSyncs(const DiskSyncs&) = delete;
    DiskSyncs& operator=(const DiskSyncs&) = delete;

    const std::vector<Sync>& syncs() const { return state().syncs; }

private:
    struct State {
        std::string watched;
        std::function<bool(const std::string&)> fails;
        int error = EIO;
        std::vector<Sync> syncs;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static int sync(int fd)
    {
        State& s = state();
        const std::string path = FullDisk::pathOf(fd);
        s.syncs.push_back({path, readFile(s.watched)});
        if (s.fails && s.fails(path)) {
            errno = s.error;
            return -1;
        }
        return ::fsync(fd);
    }
};

} // namespace testing_support
