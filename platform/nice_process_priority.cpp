/*
 * Applies one nice value to the calling thread and then to the other threads listed under
 * /proc/self/task, stopping at the first refusal and passing its errno back.
 */
#include "platform/nice_process_priority.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace tf {

namespace {

std::vector<id_t> ThreadIds() {
    std::vector<id_t> ids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long id = std::strtol(entry->d_name, &end, 10);
            // The folder also yields "." and ".."; only names that are whole positive numbers are
            // thread ids.
            if (end != entry->d_name && *end == '\0' && id > 0)
                ids.push_back(static_cast<id_t>(id));
        }
        ::closedir(dir);
    }
    return ids;
}

}  // namespace

bool NiceProcessPriority::SetNiceValue(int nice, int& errorNumber) {
    errorNumber = 0;
    // The calling thread first: when the system refuses it, no other thread has changed.
    if (::setpriority(PRIO_PROCESS, 0, nice) != 0) {
        errorNumber = errno;
        return false;
    }
    const id_t self = static_cast<id_t>(::gettid());
    for (const id_t id : ThreadIds()) {
        // A thread may end after it was listed; ESRCH then counts as done.
        if (id != self && ::setpriority(PRIO_PROCESS, id, nice) != 0 && errno != ESRCH) {
            errorNumber = errno;
            return false;
        }
    }
    return true;
}

}  // namespace tf
