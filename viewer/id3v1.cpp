/*
 * Reads the 128-byte tag block from the end of a file and cuts its fixed byte ranges into UTF-8
 * texts and numbers. LoadFromFile resets the object, fetches the block, looks for the letters TAG
 * and settles the revision before it cuts the comment, because the revision decides how bytes 97
 * to 126 are divided. The genre stays a number in the object; its name comes from a separate table
 * lookup.
 */
#include "viewer/id3v1.h"

#include <QString>
#include <cstring>

#include "viewer/text_file.h"

namespace pellucor {

namespace {

// The standard list (0 to 79) and the common extensions (80 to 147), with the spellings the
// program has always shown.
constexpr std::array<const char*, ID3v1GenreCount> ID3v1GenreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock",
    // 80
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam",
    "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House",
    "Hardcore", "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap",
    "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue",
    "Salsa", "Trash Metal", "Anime", "JPop", "Synthpop",
};
// A dropped or doubled name would shift the genres after it, so three positions are checked at
// compile time by first letter: 17 is Rock, 40 AlternRock, 92 Progessive Rock.
static_assert(ID3v1GenreNames[17][0] == 'R' && ID3v1GenreNames[40][0] == 'A' && ID3v1GenreNames[92][0] == 'P');

// Trims from the end only, and stops at offset, so a field of nothing but blanks or zeros gives an
// empty text. A year field holding "99" and two zero bytes shrinks from four bytes to two. The
// length is passed on explicitly, so a zero byte inside the text does not cut it short.
std::string TagText(const ID3v1Block& block, size_t offset, size_t length) {
    size_t end = offset + length;
    while (end > offset && block[end - 1] <= 32)
        --end;
    const auto* text = reinterpret_cast<const char*>(block.data() + offset);
    return QString::fromLatin1(text, static_cast<qsizetype>(end - offset)).toStdString();
}

}  // namespace

// Assigning a fresh object keeps the default values in one place, the member initializers.
void TID3v1::Clear() { *this = TID3v1(); }

bool ReadID3v1Block(const std::string& fileName, ID3v1Block& buffer) {
    buffer.fill(0);
    const auto size = static_cast<qint64>(buffer.size());
    const auto tail = ReadFilePart(fileName, -size, size);
    // A file shorter than the block holds no tag.
    if (tail && tail->Bytes.size() == size)
        std::memcpy(buffer.data(), tail->Bytes.constData(), buffer.size());
    return true;
}

// Bytes 125 and 126 of 0 and 7 give revision 2 with track 7; 0 and 0, or two blanks, are just the
// padding of a 30-byte comment and give 1.
uint8_t DetectID3v1Revision(const ID3v1Block& block) {
    return (block[125] == 0 && block[126] != 0) || (block[125] == 32 && block[126] != 32) ? 2 : 1;
}

bool TID3v1::LoadFromFile(const std::string& fileName) {
    Clear();
    ID3v1Block block;
    if (!ReadID3v1Block(fileName, block))
        return false;
    // No mark is not an error: the result is true, with TagFound false and the defaults left by
    // Clear.
    if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G')
        return true;
    TagFound = true;
    TagRevision = DetectID3v1Revision(block);
    Title = TagText(block, 3, 30);
    Artist = TagText(block, 33, 30);
    Album = TagText(block, 63, 30);
    Year = TagText(block, 93, 4);
    // In revision 2 the comment ends at byte 124, byte 125 is the marker and byte 126 the track.
    // In revision 1 the comment runs to byte 126 and TrackNumber stays 0.
    if (TagRevision == 2) {
        Comment = TagText(block, 97, 28);
        TrackNumber = block[126];
    } else {
        Comment = TagText(block, 97, 30);
    }
    // Stored unchecked: a value of 148 or more is kept as it is and gets an empty name from
    // ID3v1GenreName.
    GenreIndex = block[127];
    return true;
}

std::string ID3v1GenreName(int index) {
    return index >= 0 && index < ID3v1GenreCount ? ID3v1GenreNames[static_cast<size_t>(index)] : std::string();
}

}  // namespace pellucor
