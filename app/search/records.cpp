/*
 * Packs file names into large shared blocks and turns binary checksum keys into text.
 */
#include "app/search/records.h"

#include <stdexcept>

#include "app/search/checksum.h"

namespace tf {

std::string ChecksumKey::Text() const { return DigestText(Bytes.data(), Length); }

std::uint64_t NameArena::Add(std::string_view name) {
    if (name.size() > UINT16_MAX)
        throw std::length_error("file name too long");  // no file system gives such names
    // A name is never split over two blocks, because Get returns one contiguous view.
    if (kBlockSize - used_ < name.size()) {
        blocks_.push_back(std::make_unique<char[]>(kBlockSize));
        used_ = 0;
    }
    // Block number above the low 20 bits: block 2, position 5 gives 2097157.
    const std::uint64_t offset = (static_cast<std::uint64_t>(blocks_.size() - 1) << kBlockBits) | used_;
    std::memcpy(blocks_.back().get() + used_, name.data(), name.size());
    used_ += name.size();
    return offset;
}

}  // namespace tf
