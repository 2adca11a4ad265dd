/*
 * Overwrites a file in one or more passes and then deletes it. WipeFile checks the file through an
 * open handle, reopens that handle for writing, renames the file to a temporary name, and lets
 * PassBlock choose and WritePass write the block of each pass. The blocks and the write buffer are
 * members that successive passes reuse, so one object serves one wipe at a time. After the rename,
 * a failure generally leaves the file under its temporary name, which the outcome then carries.
 */
#include "results/secure_wipe.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {

namespace {

constexpr size_t kBufferBlocks = 2048;  // 1 MiB per write call
// With full 1 MiB writes the listener is called once every 16 MiB.
constexpr int kPumpEveryWrites = 16;
constexpr int kTempNameAttempts = 100;

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
// continues until the buffer is full. On false the buffer may be partly filled.
bool SystemRandom(void* data, size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Milliseconds since boot, time in suspend included, cut to 32 bits; the value starts again from 0
// after about 49.7 days.
uint32_t TickCount() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

// Inode numbers are unique only within one device, so both have to agree.
bool SameFile(const FileStat& a, const FileStat& b) { return a.Device == b.Device && a.Inode == b.Inode; }

WipeOutcome Outcome(int32_t code, FileFailure failure, int error = 0, std::string temp = {}) {
    return WipeOutcome{code, failure, error, std::move(temp)};
}

}  // namespace

int WipePassCount(uint8_t passes, uint8_t method) {
    switch (method) {
    case 0:
    case 1: return passes;
    case 2: return 3;
    case 3: return 35;
    default: return 0;
    }
}

SecureWipe::SecureWipe(FileLayer& files) : files_(files) {
    InitGutmannPatterns();
    FillDoDBlocks();
}

// Fills the table in the order of the passes: 5 entries, 16 from the loop (0x00, 0x11, up to 0xFF)
// and 6 more make the 27 that gutmann_ holds. The loop variable is an int because a uint8_t would
// wrap past 0xFF and never end the loop.
void SecureWipe::InitGutmannPatterns() {
    size_t i = 0;
    const auto add = [&](uint8_t a, uint8_t b, uint8_t c) { gutmann_[i++] = GutmannPattern{a, b, c}; };
    add(0x55, 0x55, 0x55);
    add(0xAA, 0xAA, 0xAA);
    add(0x92, 0x49, 0x24);
    add(0x49, 0x24, 0x92);
    add(0x24, 0x92, 0x49);
    for (int v = 0x00; v <= 0xFF; v += 0x11)
        add(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v));
    add(0x92, 0x49, 0x24);
    add(0x49, 0x24, 0x92);
    add(0x24, 0x92, 0x49);
    add(0x6D, 0xB6, 0xDB);
    add(0xB6, 0xDB, 0x6D);
    add(0xDB, 0x6D, 0xB6);
}

// Draws into a local block first, so that a failure halfway leaves random_ untouched.
bool SecureWipe::FillRandomBlock() {
    WipeBlock block;
    if (!SystemRandom(block.data(), block.size()))
        return false;
    random_ = block;
    return true;
}

void SecureWipe::FillDoDBlocks() {
    dodZero_.fill(0x00);
    ones_.fill(0xFF);
}

void SecureWipe::ClearZeroBlock() { zero_.fill(0x00); }

// An index outside 1 to 27 leaves the block as it was. As 512 is not a multiple of 3, the last
// byte of a block is the pattern's second, and the next block starts over with the first.
void SecureWipe::FillPatternBlock(uint8_t index) {
    if (index < 1 || index > gutmann_.size())
        return;
    const GutmannPattern& p = gutmann_[index - 1u];
    for (size_t k = 0; k < pattern_.size(); ++k)
        pattern_[k] = p[k % 3];
}

// The name can collide with an existing one; WipeFile handles that by trying again. Without random
// bytes, the process id mixed with the clock takes their place.
std::string SecureWipe::MakeWipeTempName() {
    uint32_t r = 0;
    if (!SystemRandom(&r, sizeof r))
        r = static_cast<uint32_t>(::getpid()) ^ TickCount();
    return "$" + std::to_string(TickCount()) + "-" + std::to_string(r % 4095u) + ".tmp";
}

// The pointer refers to a member that a later pass may refill, so it must be used before the next
// call. Method 2 expects WipeFile to have filled random_ beforehand, while methods 1 and 3 draw a
// fresh block for each random pass. In method 3, passes 5 to 31 map to patterns 1 to 27, and the
// four passes on either side are random.
const WipeBlock* SecureWipe::PassBlock(uint8_t method, int pass) {
    switch (method) {
    case 0: return &zero_;
    case 1: return FillRandomBlock() ? &random_ : nullptr;
    case 2: return pass == 1 ? &dodZero_ : pass == 2 ? &ones_ : &random_;
    case 3:
        if (pass >= 5 && pass <= 31) {
            FillPatternBlock(static_cast<uint8_t>(pass - 4));
            return &pattern_;
        }
        return FillRandomBlock() ? &random_ : nullptr;
    default: return nullptr;
    }
}

// Returns 0 or an error number. A file of 1000 bytes needs (1000 + 511) / 512 = 2 blocks, and its
// single write is cut to 1000 bytes so that the file does not grow. An empty file gets no write,
// only the sync.
int SecureWipe::WritePass(int fd, const WipeBlock& block, WipeListener* listener) {
    FileStat st;
    if (const int error = files_.Stat(fd, st); error != 0)
        return error;
    // As many blocks as the file needs, up to one large write; a small file costs no large fill.
    const size_t blocks = static_cast<size_t>(
        std::min<int64_t>((st.Size + static_cast<int64_t>(kWipeBlockSize) - 1) / static_cast<int64_t>(kWipeBlockSize),
                          static_cast<int64_t>(kBufferBlocks)));
    buffer_.resize(blocks * kWipeBlockSize);
    for (size_t b = 0; b < blocks; ++b)
        std::copy(block.begin(), block.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(b * kWipeBlockSize));
    int writes = 0;
    for (int64_t offset = 0; offset < st.Size;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(st.Size - offset, static_cast<int64_t>(buffer_.size())));
        if (const int error = files_.WriteAt(fd, buffer_.data(), n, offset); error != 0)
            return error;
        offset += static_cast<int64_t>(n);
        if (listener && ++writes % kPumpEveryWrites == 0)
            listener->Writing();
    }
    return files_.Sync(fd);
}

WipeOutcome SecureWipe::WipeFile(const std::string& fileName, uint8_t passes, uint8_t method, uint8_t& passCounter,
                                 const Datei* record, WipeListener* listener) {
    FileStat st;
    const int missing = files_.LinkStat(fileName, st);
    if (missing == ENOENT || missing == ENOTDIR)
        return Outcome(WipeMissing, FileFailure::Missing);
    if (method > 3)
        return Outcome(WipeBadMethod, FileFailure::Failed);
    if (missing != 0)
        return Outcome(WipeNoAccess, FileFailure::NoAccess, missing);

    // Every check is made on a handle of the very file that is then written, before its name changes.
    int held = -1;
    if (const int error = files_.Open(fileName, OpenMode::Inspect, held); error != 0) {
        if (error == ENOENT)
            return Outcome(WipeMissing, FileFailure::Missing);
        // A symbolic link put in the file's place after the look is never followed.
        return error == ELOOP ? Outcome(WipeNotRegular, FileFailure::NotRegular)
                              : Outcome(WipeNoAccess, FileFailure::NoAccess, error);
    }
    FileStat now;
    int error = files_.Stat(held, now);
    // Starts with the code WipeDone, which here means that no check has objected yet.
    WipeOutcome refusal;
    if (error != 0)
        refusal = Outcome(WipeNoAccess, FileFailure::NoAccess, error);
    else if (now.Type != FileType::Regular)
        refusal = Outcome(WipeNotRegular, FileFailure::NotRegular);
    else if (now.Links > 1)
        refusal = Outcome(WipeHardLinks, FileFailure::HardLinks);
    else if (!SameFile(now, st))
        refusal = Outcome(WipeChanged, FileFailure::Replaced);
    else if (record) {
        if (const FileFailure f = CompareWithSearch(now, *record); f != FileFailure::None)
            refusal = Outcome(f == FileFailure::NotRegular ? WipeNotRegular : WipeChanged, f);
    }
    if (refusal.Code != WipeDone) {
        files_.Close(held);
        return refusal;
    }
    // The writable descriptor comes from the checked handle, not from the name, so a file that
    // takes over the name in the meantime is not opened.
    int fd = -1;
    error = files_.Reopen(held, OpenMode::ReadWrite, fd);
    // The read-only mark of this platform is the owner's missing write permission; the wipe clears it.
    if ((error == EACCES || error == EPERM) && (now.Mode & S_IWUSR) == 0 && now.Owner == ::geteuid() &&
        files_.ChangeMode(held, now.Mode | S_IWUSR) == 0)
        error = files_.Reopen(held, OpenMode::ReadWrite, fd);
    files_.Close(held);
    if (error != 0)
        return Outcome(WipeNoAccess, FileFailure::NoAccess, error);

    // Keeps the slash, so "/data/a.txt" gives "/data/". A name without a slash gives an empty
    // folder, because npos + 1 is 0. Staying in the same folder makes the move a plain rename.
    const std::string folder = fileName.substr(0, fileName.rfind('/') + 1);
    std::string temp;
    bool renamed = false;
    for (int attempt = 0; attempt < kTempNameAttempts && !renamed; ++attempt) {
        temp = folder + MakeWipeTempName();
        renamed = files_.Move(fileName, temp);
        FileStat clash;
        if (!renamed && files_.LinkStat(temp, clash) != 0)
            break;  // not a name that exists: the file cannot be renamed at all
    }
    if (!renamed) {
        files_.Close(fd);
        return Outcome(WipeNotRenamed, FileFailure::NotRenamed);
    }
    FileStat moved;
    if (files_.LinkStat(temp, moved) != 0 || !SameFile(moved, now)) {
        // Another file took the name between the checks and the rename: it gets its name back.
        files_.Close(fd);
        if (files_.Move(temp, fileName))
            return Outcome(WipeChanged, FileFailure::Replaced);
        return Outcome(WipeWriteFailed, FileFailure::WipeIncomplete, 0, temp);
    }

    const int total = WipePassCount(passes, method);
    if (method == 0)
        ClearZeroBlock();
    // Method 2 draws its random block before the first pass, although only pass 3 writes it. If
    // that fails, the loop ends with EIO before anything is overwritten.
    bool haveRandom = true;
    if (method == 2) {
        haveRandom = FillRandomBlock();
        FillDoDBlocks();
    }
    for (int pass = 1; pass <= total; ++pass) {
        const WipeBlock* block = haveRandom ? PassBlock(method, pass) : nullptr;
        error = block ? WritePass(fd, *block, listener) : EIO;
        if (error != 0) {
            files_.Close(fd);
            return Outcome(WipeWriteFailed, FileFailure::WipeIncomplete, error, temp);
        }
        // Counted only after WritePass has synced the file. The counter is not reset here, so it
        // continues from the caller's value.
        ++passCounter;
        if (listener)
            listener->PassDone(pass, temp);
    }
    // A close can still report a write error, so the file is not deleted unless it succeeds.
    if (error = files_.Close(fd); error != 0)
        return Outcome(WipeWriteFailed, FileFailure::WipeIncomplete, error, temp);

    // Only the file that was overwritten is deleted, never one that took its name meanwhile.
    if (files_.LinkStat(temp, moved) != 0 || !SameFile(moved, now))
        return Outcome(WipeTempNotDeleted, FileFailure::TempNotDeleted, 0, temp);
    if (error = files_.Unlink(temp); error != 0)
        return Outcome(WipeTempNotDeleted, FileFailure::TempNotDeleted, error, temp);
    return Outcome(WipeDone, FileFailure::None);
}

}  // namespace tf
