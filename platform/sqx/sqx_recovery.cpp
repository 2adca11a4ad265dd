/*
 * Runs the external par2 program as a child process to write and check recovery files beside an
 * archive, and deletes such files. CreateRecovery and VerifyRecovery build the argument list and
 * pass it to RunTool, which starts the child in the archive's folder, polls it and turns its end
 * into a ToolEnd. Deletion scans the folder instead of guessing names, because the volume numbers
 * in them vary. Nothing is kept in memory between calls; the result lies on the disk.
 */
#include "platform/sqx/sqx_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/sqx/sqx_common.h"

extern char** environ;

namespace sqx {

ToolEnd RunTool(const std::vector<std::string>& arguments, const std::string& folder,
                const std::function<bool()>& keepGoing) {
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so these must stay unchanged until
    // posix_spawnp has returned.
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applies to the child alone; the bare base names passed to par2 are resolved in this folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return ToolEnd::Missing;

    const timespec tenth{0, 100'000'000};
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs, which lets the loop go on to keepGoing and
        // the pause.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // 127: the spawned shell could not find the program.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                return ToolEnd::Missing;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ToolEnd::Succeeded : ToolEnd::Failed;
        }
        if (done < 0 && errno != EINTR)
            return ToolEnd::Failed;
        if (keepGoing && !keepGoing()) {
            ::kill(pid, SIGTERM);
            // Waits without WNOHANG so that the ended child is reaped and leaves no zombie; this
            // lasts until the child has reacted to SIGTERM.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return ToolEnd::Stopped;
        }
        ::nanosleep(&tenth, nullptr);
    }
}

namespace {

std::vector<std::string> RecoveryFiles(const std::string& archivePath) {
    std::vector<std::string> found;
    const std::string folder = FolderOf(archivePath);
    const std::string base = BaseNameOf(archivePath);
    // A folder that cannot be opened gives an empty list, the same as one without recovery files.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir))
        if (SqxIsRecoveryFileOf(base, entry->d_name))
            found.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    return found;
}

}  // namespace

bool HasRecoveryFiles(const std::string& archivePath) {
    // Looks for the index file alone; volumes lying there without it do not count.
    return ::access((archivePath + ".par2").c_str(), F_OK) == 0;
}

void RemoveRecoveryFiles(const std::string& archivePath) {
    for (const std::string& file : RecoveryFiles(archivePath))
        ::unlink(file.c_str());
}

ToolEnd CreateRecovery(const std::string& archivePath, int percent, const std::function<bool()>& keepGoing) {
    // Files of an earlier run describe the old archive content and must not mix with the new set.
    RemoveRecoveryFiles(archivePath);
    const std::string folder = FolderOf(archivePath);
    const std::string base = BaseNameOf(archivePath);
    // 500 blocks and a few threads: par2's defaults (2000 blocks, a thread per core) cost many
    // times the work and spin on a loaded machine.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // With percent 10 the argument reads "-r10"; "--" keeps a base name that starts with a dash
    // from being taken as an option.
    const ToolEnd end = RunTool({"par2", "create", "-q", "-q", "-b500", "-t" + std::to_string(threads),
                                 "-r" + std::to_string(percent), "-n1", "-B" + folder, "--", base + ".par2", base},
                                folder, keepGoing);
    if (end != ToolEnd::Succeeded)
        RemoveRecoveryFiles(archivePath);
    return end;
}

ToolEnd VerifyRecovery(const std::string& archivePath, const std::function<bool()>& keepGoing) {
    const std::string folder = FolderOf(archivePath);
    const std::string base = BaseNameOf(archivePath);
    // hardware_concurrency may give 0 when the count is unknown; the clamp makes that 1, and 16
    // becomes 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    return RunTool({"par2", "verify", "-q", "-q", "-t" + std::to_string(threads), "-B" + folder, "--", base + ".par2"},
                   folder, keepGoing);
}

}  // namespace sqx
