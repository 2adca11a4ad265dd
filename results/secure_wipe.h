#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "results/file_actions.h"

namespace tf {

inline constexpr size_t kWipeBlockSize = 512;
using WipeBlock = std::array<uint8_t, kWipeBlockSize>;
using GutmannPattern = std::array<uint8_t, 3>;

// Results of WipeFile.
enum WipeCode : int32_t {
    WipeDone = 0,             // overwritten and deleted
    WipeBadMethod = 101,      // Method greater than 3
    WipeMissing = 102,        // the file does not exist
    WipeNotRenamed = 103,     // could not be renamed; it keeps its name and its contents
    WipeWriteFailed = 105,    // opening, writing, flushing or closing failed: left under TempName
    WipeTempNotDeleted = 106, // overwritten, but TempName could not be deleted
    WipeNotRegular = 107,     // a symbolic link or no regular file: left alone
    WipeHardLinks = 108,      // more than one hard link: left alone
    WipeChanged = 109,        // not the file the search found: left alone
    WipeNoAccess = 110,       // cannot be opened for writing: left alone
};

struct WipeOutcome {
    int32_t Code = WipeDone;
    FileFailure Failure = FileFailure::None;
    int Error = 0;
    std::string TempName;  // codes 105 and 106: the name the file has now
};

// Told while a file is wiped. The delete dialog shows the pass counter and lets events run; tests
// read the file back after each pass.
class WipeListener {
public:
    virtual ~WipeListener() = default;
    // Pass (from 1) is written and flushed; the file is named TempName now.
    virtual void PassDone(int pass, const std::string& tempName) = 0;
    // Between two large writes of a pass.
    virtual void Writing() {}
};

// The passes Method writes for Passes: methods 0 and 1 write Passes, method 2 three, method 3 35.
int WipePassCount(uint8_t passes, uint8_t method);

// The pattern blocks of the secure wipe and their random source (the kernel's generator, one for the
// whole run), for one wipe at a time.
class SecureWipe {
public:
    explicit SecureWipe(FileLayer& files);

    void InitGutmannPatterns();
    // False when the system gave no random bytes (the block is then left as it was).
    bool FillRandomBlock();
    void FillDoDBlocks();
    void ClearZeroBlock();
    // Pattern Index (1 to 27) repeated; every block starts with the pattern's first byte.
    void FillPatternBlock(uint8_t index);
    // "$" + milliseconds since boot + "-" + a random number from 0 to 4094 + ".tmp".
    std::string MakeWipeTempName();

    // Overwrites the file with the passes of Method, each flushed to the disk, then deletes it.
    // Refuses, before anything is renamed or written, a symbolic link, anything but a regular file, a
    // file with more than one hard link and, with Record, a file that is not the one the search found.
    // The temporary name is one that did not exist. PassCounter rises by one after every pass.
    WipeOutcome WipeFile(const std::string& fileName, uint8_t passes, uint8_t method, uint8_t& passCounter,
                         const Datei* record = nullptr, WipeListener* listener = nullptr);

    const WipeBlock& ZeroBlock() const { return zero_; }
    const WipeBlock& RandomBlock() const { return random_; }
    const WipeBlock& DoDZeroBlock() const { return dodZero_; }
    const WipeBlock& OnesBlock() const { return ones_; }
    const WipeBlock& PatternBlock() const { return pattern_; }
    const std::array<GutmannPattern, 27>& GutmannPatterns() const { return gutmann_; }

private:
    // The block pass Pass (from 1) of Method writes, filled for it; null when no random bytes came.
    const WipeBlock* PassBlock(uint8_t method, int pass);
    int WritePass(int fd, const WipeBlock& block, WipeListener* listener);

    FileLayer& files_;
    WipeBlock zero_{}, random_{}, dodZero_{}, ones_{}, pattern_{};
    std::array<GutmannPattern, 27> gutmann_{};
    std::vector<uint8_t> buffer_;  // the pass's block repeated, for large writes
};

}  // namespace tf
