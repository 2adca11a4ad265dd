/*
 * Checks the reading of the 128-byte ID3v1 tag at the end of a file, from the revision rule on raw
 * bytes to whole files loaded from a temporary folder. Tag builds the test tags, whose bytes 125
 * and 126 decide between the two revisions. One reader object is loaded several times on purpose,
 * since each load has to replace what the one before left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_env.h"
#include "viewer/id3v1.h"

namespace pellucor {
namespace {

// A 128-byte tag with each field padded by Pad.
std::string Tag(const std::string& title, const std::string& comment, unsigned char b125, unsigned char b126,
                unsigned char genre, char pad = '\0') {
    // Title, artist, album, year and comment start at 3, 33, 63, 93 and 97, and the genre is byte
    // 127. Title and comment are copied without a length check, so the caller has to keep each
    // within 30 bytes.
    std::string t(128, pad);
    std::memcpy(t.data(), "TAG", 3);
    std::memcpy(t.data() + 3, title.data(), title.size());
    std::memcpy(t.data() + 33, "Artist", 6);
    std::memcpy(t.data() + 63, "Album", 5);
    std::memcpy(t.data() + 93, "1999", 4);
    std::memcpy(t.data() + 97, comment.data(), comment.size());
    // Written after the comment, so these two bytes replace the comment's 29th and 30th.
    t[125] = static_cast<char>(b125);
    t[126] = static_cast<char>(b126);
    t[127] = static_cast<char>(genre);
    return t;
}

TEST(ID3v1, RevisionRule) {
    // The rule reads only bytes 125 and 126, so the rest of the block can stay zero. Revision 2
    // needs a zero or a blank in the first and something else in the second: 32 and 5 give 2,
    // while 32 and 32 give 1.
    ID3v1Block b{};
    const struct {
        unsigned char b125, b126;
        uint8_t revision;
    } cases[] = {{0, 7, 2}, {0, 0, 1}, {32, 32, 1}, {32, 5, 2}, {65, 66, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.b125) + "/" + std::to_string(c.b126));
        b[125] = c.b125;
        b[126] = c.b126;
        EXPECT_EQ(DetectID3v1Revision(b), c.revision);
    }
}

TEST(ID3v1, FieldsOfBothRevisionsWithoutTheirPadding) {
    tf::test::TempDir dir;
    // Revision 2: comment of 28 bytes, then zero and the track.
    TID3v1 tag;
    // The 500 bytes in front show that the tag is found from the end of the file.
    ASSERT_TRUE(tag.LoadFromFile(dir.write("r2.mp3", std::string(500, 'x') + Tag("Song", "Nice", 0, 7, 17))));
    EXPECT_TRUE(tag.TagFound);
    EXPECT_EQ(tag.TagRevision, 2);
    EXPECT_EQ(tag.Title, "Song");
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Album, "Album");
    EXPECT_EQ(tag.Year, "1999");
    EXPECT_EQ(tag.Comment, "Nice");
    EXPECT_EQ(tag.TrackNumber, 7);
    EXPECT_EQ(ID3v1GenreName(tag.GenreIndex), "Rock");

    // Revision 1 padded with blanks: the comment runs to byte 126 and loses its trailing blanks.
    const std::string comment28 = "A comment of 28 letters, ok.";
    // The 28 letters fill bytes 97 to 124, and the two blanks after them make this revision 1.
    ASSERT_TRUE(tag.LoadFromFile(dir.write("r1.mp3", Tag("Title", comment28, 32, 32, 147, ' '))));
    EXPECT_EQ(tag.TagRevision, 1);
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Comment, comment28);
    // The load before this one left track 7 in the same object; revision 1 has no track, so it has
    // to go back to 0.
    EXPECT_EQ(tag.TrackNumber, 0);
    EXPECT_EQ(ID3v1GenreName(tag.GenreIndex), "Synthpop");

    // A title of 30 letters comes out whole; Latin-1 bytes become their characters.
    const std::string thirty(30, 'T');
    // Thirty letters fill bytes 3 to 32 with no zero after them, so the reader has to stop at the
    // field's length or it would run on into "Artist".
    std::string latin = Tag(thirty, "M\xFCller", 0, 0, 255);
    ASSERT_TRUE(tag.LoadFromFile(dir.write("full.mp3", latin)));  // exactly 128 bytes: only the tag
    EXPECT_EQ(tag.Title, thirty);
    EXPECT_EQ(tag.Comment, "M\xC3\xBCller");
    EXPECT_EQ(tag.GenreIndex, 255);
    EXPECT_EQ(ID3v1GenreName(tag.GenreIndex), "");
}

TEST(ID3v1, NoTagGivesEmptyFields) {
    tf::test::TempDir dir;
    const std::string cases[] = {
        dir.write("plain.mp3", std::string(300, 'a')),          // no "TAG" in the last 128 bytes
        dir.write("short.mp3", std::string("TAG") + std::string(100, 'b')),  // shorter than a tag
        dir.folder() + "missing.mp3",
        dir.folder(),  // a folder
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        TID3v1 tag;
        tag.Title = "left over";
        // A file without a tag, and even a missing one, still counts as loaded; only TagFound
        // tells the difference.
        EXPECT_TRUE(tag.LoadFromFile(file));
        EXPECT_FALSE(tag.TagFound);
        // The title set before the load has to be gone, and the genre falls back to 255, which has
        // no name.
        EXPECT_EQ(tag.Title, "");
        EXPECT_EQ(tag.GenreIndex, 255);
        EXPECT_EQ(tag.TagRevision, 1);
    }
}

TEST(ID3v1, GenreTable) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Blues"},        {17, "Rock"},   {40, "AlternRock"}, {67, "Psychadelic"}, {79, "Hard Rock"},
                 {80, "Folk"},        {85, "Bebob"},  {92, "Progessive Rock"}, {123, "A capella"},
                 {144, "Trash Metal"}, {147, "Synthpop"}, {148, ""},      {255, ""},           {-1, ""}};
    // The odd spellings are the expected names and have to match letter for letter. 147 is the
    // last index with a name; 148, 255 and -1 give an empty one.
    for (const auto& c : cases)
        EXPECT_EQ(ID3v1GenreName(c.index), c.name) << c.index;
    EXPECT_FALSE(ID3v1GenreName(133).empty());
}

}  // namespace
}  // namespace pellucor
