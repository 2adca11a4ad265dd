/*
 * Compares files block by block and uses this to split the candidate groups of a search into sets
 * of truly equal files. Both public comparisons only differ in how they open the files; the work
 * is done on the open descriptors. The pass over the result list expects records with the same Key
 * and Size to stand next to each other. It collects confirmed records in a second list and swaps
 * that in at the end, so an aborted pass leaves ResultList as it was.
 */
#include "app/search/byte_compare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/search/progress.h"
#include "app/search/search_observer.h"
#include "services/steplog.h"

namespace tf {

namespace {

constexpr size_t kBlock = 256 * 1024;

// Owns one descriptor and closes it on destruction. A negative value stands for a failed open and
// is passed on for the comparison to reject.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {
        if (fd_ >= 0)
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    // Non-blocking, so that a fifo put in a file's place cannot stall the comparison.
    explicit Fd(const std::string& path) : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor number twice, perhaps after it was given to another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Fills the buffer as far as the file goes; -1 on a read error. A short read is not the end.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0) {
            // A signal came before any byte was read, so the read is simply repeated.
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// True when both open files are regular files of equal size and hold the same bytes.
bool CompareOpenFiles(const Fd& a, const Fd& b) {
    if (a.get() < 0 || b.get() < 0)
        return false;
    struct stat sa {}, sb {};
    if (::fstat(a.get(), &sa) != 0 || ::fstat(b.get(), &sb) != 0)
        return false;
    // The type is checked on the open descriptor, not the path, so it holds for the very file that
    // is read. Different sizes settle the answer without reading.
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    std::unique_ptr<char[]> bufA(new char[kBlock]), bufB(new char[kBlock]);
    for (;;) {
        const ssize_t na = ReadFull(a.get(), bufA.get(), kBlock);
        const ssize_t nb = ReadFull(b.get(), bufB.get(), kBlock);
        // Full blocks are requested from both, so different lengths mean that a file changed its
        // size after the check above.
        if (na < 0 || nb < 0 || na != nb)
            return false;
        // Both ended together with no difference found. A file of 600 KiB takes blocks of 256, 256
        // and 88 KiB, then an empty one; two empty files are equal at once.
        if (na == 0)
            return true;
        if (std::memcmp(bufA.get(), bufB.get(), static_cast<size_t>(na)) != 0)
            return false;
    }
}

int OpenFound(const FoundFile& file) {
    struct stat st {};
    return OpenFoundFile(file, st);
}

}  // namespace

bool CompareFilesBinary(const std::string& path1, const std::string& path2) {
    return CompareOpenFiles(Fd(path1), Fd(path2));
}

bool CompareFilesBinary(const FoundFile& file1, const FoundFile& file2) {
    return CompareOpenFiles(Fd(OpenFound(file1)), Fd(OpenFound(file2)));
}

StepStatus ByteToByteComparison(SearchData& data, SearchObserver& observer) {
    observer.Pump();
    auto& list = data.ResultList;
    if (data.AbortFlag)
        return StepStatus::Aborted;
    if (list.empty())
        return StepStatus::Continue;
    WriteStepLog("search", 8700, "Byte-To-Byte Comparison called");
    observer.Report(ReportLine::Text("ID5058"));
    observer.ProgressReset(static_cast<int64_t>(list.size()));

    std::vector<FileRecord> kept;
    kept.reserve(list.size());
    // Marks records already placed in a set, by their index in the list.
    std::vector<bool> partner(list.size(), false);
    const auto file = [&](const FileRecord& d) { return data.FoundFileOf(d); };
    size_t runEnd = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        StepProgressCompare(data, observer, static_cast<int64_t>(i));
        if (data.AbortFlag)
            return StepStatus::Aborted;
        // Candidates are only the later records of the same run.
        if (i >= runEnd) {
            runEnd = i + 1;
            while (runEnd < list.size() && list[runEnd].Key == list[i].Key && list[runEnd].Size == list[i].Size)
                ++runEnd;
        }
        // Its set was completed by an earlier base, so it need not serve as a base itself.
        if (partner[i])
            continue;
        const auto base = file(list[i]);
        if (!base)
            continue;
        bool baseKept = false;
        // The base's position plus one, so set numbers are unique in the list and never 0. If
        // contents in a run go A, B, A, B, records 0 and 2 get set 1, records 1 and 3 get set 2,
        // and they are kept in the order 0, 2, 1, 3.
        const int32_t set = static_cast<int32_t>(i) + 1;
        for (size_t j = i + 1; j < runEnd; ++j) {
            if (partner[j])
                continue;  // already equal to an earlier base, so not to this one
            const auto other = file(list[j]);
            if (!other || !CompareFilesBinary(*base, *other))
                continue;
            // The base is added with its first match, so a record without a match is left out.
            if (!baseKept) {
                kept.push_back(list[i]);
                kept.back().ConfirmedSet = set;
                baseKept = true;
            }
            kept.push_back(list[j]);
            kept.back().ConfirmedSet = set;
            partner[j] = true;
            observer.Pump();
            if (data.AbortFlag)
                return StepStatus::Aborted;
        }
    }
    list = std::move(kept);
    data.ResultCount = static_cast<int32_t>(list.size());
    return StepStatus::Continue;
}

}  // namespace tf
