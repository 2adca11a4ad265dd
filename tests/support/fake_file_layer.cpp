/*
 * Each operation asks Fire whether a planned error should replace it, and otherwise goes on to the
 * real POSIX layer, so tests work on true files. Open and Reopen note the path of each new
 * descriptor in handles_ and Close drops it. Calls that carry only a descriptor can thus be
 * matched with faults and actions, which are keyed by path.
 */
#include "fake_file_layer.h"

#include "services/qkutils.h"

namespace tf::test {

// Setting a fault again for the same operation and path replaces the earlier one, including what
// was left of its count.
void FakeFileLayer::FailOn(Op op, const std::string& path, int error, int count) {
    faults_[{op, path}] = Fault{error, count};
}

void FakeFileLayer::Before(Op op, const std::string& path, Action action) { before_[{op, path}] = std::move(action); }

// The action runs before the fault is looked up, so it runs even when the call then fails, and a
// fault it sets takes effect on this same call.
int FakeFileLayer::Fire(Op op, const std::string& path, const std::string& target) {
    if (auto it = before_.find({op, path}); it != before_.end()) {
        // The action is taken out and erased before it runs. It can therefore use this layer
        // itself without starting again, or set a new action for the same key.
        Action action = std::move(it->second);
        before_.erase(it);
        action(path, target);
    }
    auto it = faults_.find({op, path});
    if (it == faults_.end() || it->second.Count == 0)
        return 0;
    // With a count of 2, two calls fail and leave 0, after which the entry stays but has no
    // effect. A negative count is not lowered, so that fault lasts.
    if (it->second.Count > 0)
        --it->second.Count;
    return it->second.Error;
}

std::string FakeFileLayer::PathOf(int fd) const {
    const auto it = handles_.find(fd);
    return it == handles_.end() ? std::string() : it->second;
}

int FakeFileLayer::LinkStat(const std::string& path, FileStat& st) {
    if (const int e = Fire(Op::LinkStat, path))
        return e;
    return real_.LinkStat(path, st);
}

int FakeFileLayer::Open(const std::string& path, OpenMode mode, int& fd) {
    if (const int e = Fire(Op::Open, path))
        return e;
    const int e = real_.Open(path, mode, fd);
    if (e == 0)
        handles_[fd] = path;
    return e;
}

int FakeFileLayer::Reopen(int fd, OpenMode mode, int& newFd) {
    // The new descriptor gets the path of the old one, so faults set for the file apply to both.
    const std::string path = PathOf(fd);
    if (const int e = Fire(Op::Reopen, path))
        return e;
    const int e = real_.Reopen(fd, mode, newFd);
    if (e == 0)
        handles_[newFd] = path;
    return e;
}

int FakeFileLayer::Stat(int fd, FileStat& st) {
    if (const int e = Fire(Op::Stat, PathOf(fd)))
        return e;
    return real_.Stat(fd, st);
}

int FakeFileLayer::ChangeMode(int fd, uint32_t mode) {
    if (const int e = Fire(Op::ChangeMode, PathOf(fd)))
        return e;
    return real_.ChangeMode(fd, mode);
}

int FakeFileLayer::WriteAt(int fd, const void* data, size_t size, int64_t offset) {
    if (const int e = Fire(Op::WriteAt, PathOf(fd)))
        return e;
    return real_.WriteAt(fd, data, size, offset);
}

int FakeFileLayer::Sync(int fd) {
    if (const int e = Fire(Op::Sync, PathOf(fd)))
        return e;
    return real_.Sync(fd);
}

int FakeFileLayer::Close(int fd) {
    // The path has to be read before the entry is erased, or Fire would look for an empty path.
    const std::string path = PathOf(fd);
    handles_.erase(fd);
    const int e = real_.Close(fd);  // a handle is closed even when the call is made to fail
    if (const int fault = Fire(Op::Close, path))
        return fault;
    return e;
}

int FakeFileLayer::Unlink(const std::string& path) {
    if (const int e = Fire(Op::Unlink, path))
        return e;
    return real_.Unlink(path);
}

bool FakeFileLayer::Move(const std::string& from, const std::string& to) {
    // The caller learns only that the move failed: the error number is dropped. An action gets
    // both paths, though only the source selects it.
    if (Fire(Op::Move, from, to) != 0)
        return false;
    const bool moved = copyMoves ? MoveFileByRoute(from, to, MoveRoute::CopyThenDelete) : real_.Move(from, to);
    if (moved)
        moves.push_back(from + " -> " + to);
    return moved;
}

}  // namespace tf::test
