/*
 * Reads regular files in blocks, either pushed to a callback or pulled through a FileStream.
 * ReadFile opens by path and ReadFoundFile gets its descriptor from tf::OpenFoundFile; both then
 * run the same loop in ReadOpenFile. The base class can make a stream from any reader by holding
 * the whole file in memory, while PosixFileReader overrides that with a stream on the descriptor.
 * A consumer may already have received data when a read fails, so callers must discard what they
 * gathered when the result is false.
 */
#include "platform/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {
namespace {

// Closes the descriptor on every return path; a negative value means the open failed. Copying is
// barred because a second close could hit a number already reused for another file.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Small files need no block of full size; the loop reads on until the end whatever the size.
constexpr std::size_t kSmallBlock = 64 * 1024;

// Reads the open regular file Fd of status St.
bool ReadOpenFile(int fd, const struct stat& st, std::uint64_t maxBytes, const FileReader::Consumer& consume) {
    // A limit of zero succeeds without calling the consumer.
    if (maxBytes == 0)
        return true;

    // Large reads profit from a wider read-ahead; a head read would only fetch what nobody reads.
    if (maxBytes > PosixFileReader::kBlockSize)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // The reported size only shapes the buffer. A file that reports 0 bytes, as many in /proc do,
    // still gets a block and is read until the end.
    const std::uint64_t expected = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) + 1 : 1;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(
        {PosixFileReader::kBlockSize, maxBytes, std::max<std::uint64_t>(expected, kSmallBlock)}));
    // Plain new leaves the bytes unset, where make_unique would zero a block that read overwrites
    // anyway.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);

    std::uint64_t total = 0;
    while (total < maxBytes) {
        // The last request is cut to the limit: with a block of 65,536 and a limit of 100,000,
        // full reads ask for 65,536 and then 34,464.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes - total));
        const ssize_t n = ::read(fd, buffer.get(), want);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so the same read is repeated.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;  // a short read is not the end; only a read of nothing is
        consume(buffer.get(), static_cast<std::size_t>(n));
        total += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

bool PosixFileReader::ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) {
    // O_NONBLOCK only keeps the open of a pipe from waiting for a writer; regular files ignore it.
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    // The check is made on the open descriptor, so it concerns the very file that is read, even if
    // the path is renamed meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ReadOpenFile(fd.get(), st, maxBytes, consume);
}

bool PosixFileReader::ReadFoundFile(const FoundFile& file, std::uint64_t maxBytes, const Consumer& consume) {
    struct stat st {};
    // The prefix is needed because the member function of the same name hides this one. It also
    // fills the status, which is used only when the descriptor is valid.
    FdGuard fd(tf::OpenFoundFile(file, st));
    return fd.get() >= 0 && ReadOpenFile(fd.get(), st, maxBytes, consume);
}

namespace {

// Bytes read before, handed out in steps.
class HeldStream final : public FileStream {
public:
    explicit HeldStream(std::string bytes) : bytes_(std::move(bytes)) {}
    long Read(unsigned char* buffer, std::size_t size) override {
        // The position never passes the end, so the subtraction cannot wrap. Ten bytes read in
        // steps of four give 4, 4, 2 and then 0 for the end.
        const std::size_t n = std::min(size, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

class FdStream final : public FileStream {
public:
    // Takes over the descriptor and closes it when destroyed; the status serves only to decide on
    // read-ahead.
    FdStream(int fd, const struct stat& st) : fd_(fd) {
        if (st.st_size > static_cast<off_t>(PosixFileReader::kBlockSize))
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~FdStream() override { ::close(fd_); }
    FdStream(const FdStream&) = delete;
    FdStream& operator=(const FdStream&) = delete;
    long Read(unsigned char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            // Returns the bytes read, possibly fewer than asked for, 0 at the end and -1 on an
            // error other than an interruption.
            if (n >= 0 || errno != EINTR)
                return n < 0 ? -1 : static_cast<long>(n);
        }
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<FileStream> FileReader::OpenFoundFile(const FoundFile& file) {
    std::string bytes;
    // A failed read gives no stream at all, so a partly read file is never handed out.
    if (!ReadFoundFile(file, kWholeFile, [&bytes](const unsigned char* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        }))
        return nullptr;
    return std::make_unique<HeldStream>(std::move(bytes));
}

std::unique_ptr<FileStream> PosixFileReader::OpenFoundFile(const FoundFile& file) {
    struct stat st {};
    const int fd = tf::OpenFoundFile(file, st);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FdStream>(fd, st);
}

FileReader& SystemFileReader() {
    // Built on the first call and then shared by all callers.
    static PosixFileReader reader;
    return reader;
}

bool ReadWholeFileText(const std::string& fileName, std::string& content) {
    std::string out;
    const bool complete = SystemFileReader().ReadWholeFile(
        fileName, [&out](const unsigned char* data, std::size_t size) { out.append(reinterpret_cast<const char*>(data), size); });
    if (!complete)
        return false;
    // Assigned only after a complete read, so the caller's string keeps its old value on failure.
    content = std::move(out);
    return true;
}

}  // namespace tf
