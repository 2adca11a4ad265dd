/*
 * Opens small sound files in the viewer window and checks which controls show and what they say.
 * Wav and Mp3WithTag build the clips byte by byte, so no sound files have to be shipped. The tests
 * write them to the temporary folder, open them and look the controls up by object name.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <cstring>

#include "viewer/tglimmo.h"
#include "viewer_fakes.h"

namespace pellucor {
namespace {

// Appends the lowest bytes of the number, least significant first, as WAV headers need them: 8000
// is 0x1F40, so in four bytes it becomes 40 1F 00 00.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Two seconds of silence as 8 kHz, 16-bit mono PCM.
std::string Wav() {
    // 16000 samples at 8000 a second make the two seconds; at two bytes each they fill 32000
    // bytes.
    const uint32_t samples = 16000;
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header follow them, then the
    // samples, 32036 in all.
    Put(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    Put(w, 16, 4);
    Put(w, 1, 2);
    Put(w, 1, 2);
    Put(w, 8000, 4);
    // Bytes per second: 8000 samples of two bytes. The next field, 2, is the size of one sample in
    // bytes.
    Put(w, 16000, 4);
    Put(w, 2, 2);
    Put(w, 16, 2);
    w += "data";
    Put(w, samples * 2, 4);
    w += std::string(samples * 2, '\0');
    return w;
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono: 417 bytes each, about 2.6 s),
// then an ID3v1.1 tag.
std::string Mp3WithTag() {
    std::string m;
    // A layer III frame of MPEG-1 holds 1152 samples, so 100 frames last 115200 / 44100, about 2.6
    // seconds.
    for (int i = 0; i < 100; ++i) {
        std::string frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\xC0';
        m += frame;
    }
    std::string tag(128, '\0');
    std::memcpy(tag.data(), "TAG", 3);
    const std::string title = "A title of thirty characters!!";  // longer than a typing limit would keep
    // Exactly 30 bytes, so the field is full and has no zero at its end.
    std::memcpy(tag.data() + 3, title.data(), 30);
    std::memcpy(tag.data() + 33, "Die \xC4rzte", 9);
    std::memcpy(tag.data() + 93, "2001", 4);
    // Byte 125 stays zero, so this 3 is a track number and not part of the comment.
    tag[126] = 3;
    tag[127] = 17;
    return m + tag;
}

class MediaView : public test::ViewerWindowTest {
protected:
    // The machine plays media when the simplest clip loads.
    void RequireBackend() {
        auto probe = Window();
        if (probe->Open(dir.write("probe.wav", Wav())) != OpenOutcome::Shown)
            GTEST_SKIP() << "no media backend plays a WAV file on this machine (Qt Multimedia with GStreamer)";
    }
};

TEST_F(MediaView, AWavPlaysWithoutVideoPanelOrTagFields) {
    RequireBackend();
    auto w = Window();
    ASSERT_EQ(w->Open(dir.write("song.wav", Wav())), OpenOutcome::Shown);
    EXPECT_TRUE(Child<QWidget>(*w, "Panel1")->isHidden());
    EXPECT_TRUE(Child<QLineEdit>(*w, "edit_titel")->isHidden());
    EXPECT_FALSE(Child<QProgressBar>(*w, "gauge")->isHidden());
    EXPECT_EQ(Child<QLabel>(*w, "lbl_total")->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(Child<QLabel>(*w, "lbl_position")->text(), QStringLiteral("00:00:00"));
    // Whether the clip is already playing or not, the two buttons must not both be enabled.
    EXPECT_FALSE(Child<QWidget>(*w, "bu_pause")->isEnabled() && Child<QWidget>(*w, "bu_play")->isEnabled());
}

TEST_F(MediaView, AnMp3ShowsItsWholeTagFields) {
    RequireBackend();
    auto w = Window();
    ASSERT_EQ(w->Open(dir.write("song.mp3", Mp3WithTag())), OpenOutcome::Shown);
    EXPECT_TRUE(Child<QWidget>(*w, "Panel1")->isHidden());
    const auto* title = Child<QLineEdit>(*w, "edit_titel");
    EXPECT_FALSE(title->isHidden());
    EXPECT_TRUE(title->isReadOnly());
    // The whole title has to arrive, though a line edit may carry a limit on its length.
    EXPECT_EQ(title->text(), QStringLiteral("A title of thirty characters!!"));
    // The tag holds the Latin-1 byte C4, which has to come out as one character.
    EXPECT_EQ(Child<QLineEdit>(*w, "edit_Artist")->text(), QString::fromUtf8("Die Ärzte"));
    EXPECT_EQ(Child<QLineEdit>(*w, "edit_jahr")->text(), QStringLiteral("2001"));
    EXPECT_EQ(Child<QLineEdit>(*w, "edit_kommentar")->text(), QString());
    EXPECT_EQ(Child<QLineEdit>(*w, "edit_genre")->text(), QStringLiteral("Rock"));
    EXPECT_FALSE(Child<QLabel>(*w, "lbl_mp3_genre")->isHidden());
}

TEST_F(MediaView, AClipThePlayerRefusesGivesTheNotSupportedMessage) {
    RequireBackend();
    auto w = Window();
    // The extension leads to the player, but the content is no clip, so the refusal comes from
    // loading it.
    ASSERT_EQ(w->Open(dir.write("noise.mpg", std::string(4096, 'z'))), OpenOutcome::NotSupported);
    w->ShowRefusal(OpenOutcome::NotSupported);
    // Stops the test here when there is no notice, before the next line reads the first one.
    ASSERT_EQ(messages.notices.size(), 1u);
    EXPECT_EQ(messages.notices[0].Text, QStringLiteral("MPG-Format not supported or codec unknown,\r\nplease use external program."));
    EXPECT_EQ(Window()->Open(dir.folder() + "missing.wav"), OpenOutcome::NotSupported);
}

}  // namespace
}  // namespace pellucor
