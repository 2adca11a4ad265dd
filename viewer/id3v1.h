#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pellucor {

// The fixed 128-byte block at the end of an MP3 file.
using ID3v1Block = std::array<unsigned char, 128>;

// The ID3v1 tag of one file. Texts are UTF-8, decoded from Latin-1 (the tag's character set), with
// the trailing characters of code 0 to 32 removed; a zero byte inside a text stays.
class TID3v1 {
public:
    bool TagFound = false;
    uint8_t TagRevision = 1;  // 1 = ID3v1.0, 2 = ID3v1.1 (comment of 28 bytes and a track number)
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Year;
    std::string Comment;
    uint8_t TrackNumber = 0;
    uint8_t GenreIndex = 255;  // 255: no genre

    void Clear();  // back to the values above
    // True when the block could be read, with or without a tag; never throws.
    bool LoadFromFile(const std::string& fileName);
};

// The last 128 bytes of the file into Buffer, which keeps zeros where nothing could be read: a
// missing file or one shorter than 128 bytes yields a block without a tag. Never throws.
bool ReadID3v1Block(const std::string& fileName, ID3v1Block& buffer);
// 2 when byte 125 is 0 and byte 126 is not, or byte 125 is a blank and byte 126 is not; else 1.
uint8_t DetectID3v1Revision(const ID3v1Block& block);

inline constexpr int ID3v1GenreCount = 148;
// The genre's name; empty for an index outside the table (255 included).
std::string ID3v1GenreName(int index);

}  // namespace pellucor
