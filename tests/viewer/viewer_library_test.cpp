/*
 * Drives the built viewer library through ViewerLibrary, from loading it to the closing of its
 * window. The fixture points the global language file at the English texts for each test and puts
 * the old value back. ShowInViewer returns only after the window has closed, so a WhenShown timer
 * has to be set up before the call to look at the window and close it. Host messages land in a
 * FakeMessageService, which tells them from the library's own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <filesystem>

#include "platform/message_service.h"
#include "results/viewer_library.h"
#include "services/language.h"
#include "services/system_info_grid.h"
#include "services/version_info.h"
#include "support/fake_message_service.h"
#include "support/test_env.h"
#include "tf_version.h"
#include "viewer_fakes.h"

namespace tf {
namespace {

// The host's side, as the result window will call it: the built library from the program folder.
class ViewerHost : public ::testing::Test {
protected:
    // LanguageFile() hands out a reference to shared state, so the value found here is kept for
    // TearDown; otherwise later tests would go on with this file.
    void SetUp() override {
        saved_ = LanguageFile();
        LanguageFile() = test::ProgramDir() + std::string(kEnglishLanguageFile);
    }
    void TearDown() override { LanguageFile() = saved_; }

    test::TempDir dir;
    test::FakeMessageService boxes;
    std::string saved_;
};

TEST_F(ViewerHost, ShowfilesShowsTheWindowModallyAndReturnsWhenItCloses) {
    ViewerLibrary viewer(test::ProgramDir(), boxes);
    const std::string path = dir.write("Read Me.TXT", "hello");
    QString shownName;
    QString title;
    // The lambda may hold references to these locals because it runs inside the modal loop of
    // ShowInViewer, before that call returns.
    pellucor::test::WhenShown(QStringLiteral("Tglimmo"), [&](QWidget* window) {
        title = window->windowTitle();
        shownName = window->findChild<QLabel*>(QStringLiteral("lbl_filename"))->text();
    });
    EXPECT_EQ(viewer.ShowInViewer(LangGerman, path), ViewerCallOutcome::Shown);
    EXPECT_EQ(title, QStringLiteral("Blicklon von Morvantis Software"));
    EXPECT_EQ(shownName, QString::fromStdString(path).toLower());
    EXPECT_TRUE(boxes.Boxes().empty());
    // Released after the call but never unmapped: a second call works the same.
    pellucor::test::WhenShown(QStringLiteral("Tglimmo"), nullptr);
    EXPECT_EQ(viewer.ShowInViewer(LangEnglish, path), ViewerCallOutcome::Shown);
}

TEST_F(ViewerHost, TheLibrarySaysItselfWhenNoViewTakesTheFile) {
    ViewerLibrary viewer(test::ProgramDir(), boxes);
    ::testing::internal::CaptureStderr();
    // Without an extension the sentence starts straight at "-Format". The refusal still counts as
    // Shown, since the library was called and spoke for itself; the host adds no box.
    EXPECT_EQ(viewer.ShowInViewer(LangEnglish, dir.write("no_extension", "x")), ViewerCallOutcome::Shown);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("-Format not supported or codec unknown,\nplease use external program."), std::string::npos)
        << err;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ViewerHost, AMissingLibraryOrExportGivesTheHostsMessageOnce) {
    struct Case {
        const char* name;
        std::string folder;
        ViewerCallOutcome outcome;
    };
    test::TempDir noExport;
    // Any shared library without the export stands in for a damaged one: here a Qt plugin.
    const std::string other =
        QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)).toStdString() + "/imageformats/libqgif.so";
    ASSERT_TRUE(std::filesystem::exists(other));
    std::filesystem::copy_file(other, noExport.folder() + ViewerLibraryFileName);
    const Case cases[] = {{"missing", dir.folder(), ViewerCallOutcome::LibraryMissing},
                          {"no export", noExport.folder(), ViewerCallOutcome::ExportMissing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box for each case, so the count of one belongs to this call alone.
        test::FakeMessageService box;
        ViewerLibrary viewer(c.folder, box);
        // The file need not exist: both cases fail before a viewer window could open it.
        EXPECT_EQ(viewer.ShowInViewer(LangEnglish, "/any/file.txt"), c.outcome);
        ASSERT_EQ(box.Boxes().size(), 1u);
        EXPECT_EQ(box.Boxes()[0].Kind, MsgKind::Error);
        EXPECT_EQ(box.Boxes()[0].Buttons, ButtonSet(MsgButton::Ok));
        EXPECT_EQ(box.Boxes()[0].Text, LangText("ID5057"));
        // Two empty texts would also be equal, so this rules out a language file that gave no
        // text.
        EXPECT_FALSE(box.Boxes()[0].Text.empty());
        EXPECT_EQ(viewer.Version(), "");
    }
}

TEST_F(ViewerHost, TheSystemInformationShowsTheLibrarysVersion) {
    const std::string expected = std::to_string(TF_VERSION_MAJOR) + "." + std::to_string(TF_VERSION_MINOR) + "." +
                                 std::to_string(TF_VERSION_PATCH) + "." + std::to_string(TF_BUILD_NUMBER);
    ViewerLibrary viewer(test::ProgramDir(), boxes);
    EXPECT_EQ(viewer.Version(), expected);
    const std::vector<std::string> values = SystemInfoValues({test::ProgramDir(), dir.folder(), {}});
    ASSERT_GE(values.size(), 6u);
    EXPECT_EQ(values[5], expected);  // row 6: the viewer library, read from the file without loading it
}

}  // namespace
}  // namespace tf
