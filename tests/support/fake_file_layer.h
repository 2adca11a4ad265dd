#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_layer.h"

namespace tf::test {

// The system's file layer with faults put in: chosen calls on chosen files fail, or something
// happens on disk just before them (a file replaced between a check and the act).
class FakeFileLayer final : public FileLayer {
public:
    enum class Op { LinkStat, Open, Reopen, Stat, ChangeMode, WriteAt, Sync, Close, Unlink, Move };
    using Action = std::function<void(const std::string& path, const std::string& target)>;

    // Every Op on Path fails with Error (a handle counts as the path it was opened with; a move as its
    // source). Count: how many calls fail before the call works again (-1: all).
    void FailOn(Op op, const std::string& path, int error, int count = -1);
    // Runs Action once, just before the first Op on Path.
    void Before(Op op, const std::string& path, Action action);
    // Moves go the way a move to another file system goes: copy, sync, delete.
    bool copyMoves = false;

    std::vector<std::string> moves;  // "from -> to" of every successful move
    int OpenHandles() const { return static_cast<int>(handles_.size()); }

    int LinkStat(const std::string& path, FileStat& st) override;
    int Open(const std::string& path, OpenMode mode, int& fd) override;
    int Reopen(int fd, OpenMode mode, int& newFd) override;
    int Stat(int fd, FileStat& st) override;
    int ChangeMode(int fd, uint32_t mode) override;
    int WriteAt(int fd, const void* data, size_t size, int64_t offset) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Unlink(const std::string& path) override;
    bool Move(const std::string& from, const std::string& to) override;

private:
    struct Fault {
        int Error;
        int Count;
    };
    int Fire(Op op, const std::string& path, const std::string& target = {});
    std::string PathOf(int fd) const;

    PosixFileLayer real_;
    std::map<std::pair<Op, std::string>, Fault> faults_;
    std::map<std::pair<Op, std::string>, Action> before_;
    std::map<int, std::string> handles_;
};

}  // namespace tf::test
