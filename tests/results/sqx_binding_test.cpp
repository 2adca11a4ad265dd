/*
 * Checks the binding to the archiver library and the texts for its error codes. LoadSqxLibrary
 * fills a SqxLibrary with the module and its function pointers, the wrappers call through that
 * record, and UnloadSqxLibrary clears it again. A load that fails has to leave the record as empty
 * as an unload does. The text tests compare both language tables with each other over a range of
 * codes and then follow one code into a message box.
 */
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/message_service.h"
#include "results/archive/sqx_binding.h"
#include "results/archive/sqx_texts.h"
#include "support/fake_message_service.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Looks at the module and at each of the thirteen pointers. A function added to the binding has to
// be added here and to the check after loading, or a pointer left behind would go unnoticed.
bool AllZero(const SqxLibrary& l) {
    return !l.Module && !l.SqxInitFileList && !l.SqxDoneFileList && !l.SqxAddFileList && !l.SqxInitArcFileList &&
           !l.SqxDoneArcFileList && !l.SqxAddArchiveComment && !l.SqxAddFileComments && !l.SqxAddFiles &&
           !l.SqxExtractFiles && !l.SqxTestFiles && !l.SqxDeleteFiles && !l.SqxListFiles && !l.SqxRepairFiles;
}

TEST(SqxBinding, LoadsAllThirteenNamesOrNothing) {
    SqxLibrary lib;
    // An ASSERT, because the rest of the test works on the loaded record.
    ASSERT_EQ(LoadSqxLibrary(lib, test::ProgramDir() + kSqxLibraryFile), 0);
    EXPECT_TRUE(lib.Module && lib.SqxInitFileList && lib.SqxDoneFileList && lib.SqxAddFileList &&
                lib.SqxInitArcFileList && lib.SqxDoneArcFileList && lib.SqxAddArchiveComment &&
                lib.SqxAddFileComments && lib.SqxAddFiles && lib.SqxExtractFiles && lib.SqxTestFiles &&
                lib.SqxDeleteFiles && lib.SqxListFiles && lib.SqxRepairFiles);
    UnloadSqxLibrary(lib);
    EXPECT_TRUE(AllZero(lib));

    // One name missing counts as no library.
    EXPECT_EQ(LoadSqxLibrary(lib, TF_SQX_LACKING_LIB), -1);
    // Twelve names can be resolved before the missing one is known, so this also shows that
    // pointers already found are taken back.
    EXPECT_TRUE(AllZero(lib));
    EXPECT_EQ(LoadSqxLibrary(lib, test::ProgramDir() + "no-such-library.so"), -1);
    EXPECT_TRUE(AllZero(lib));

    // The wrappers of an unloaded library do nothing.
    SqxFileList list{};
    SqxLibInitFileList(lib, list);
    EXPECT_EQ(SqxLibAddFileList(lib, "/x", list), -1);
    EXPECT_EQ(SqxLibTestFiles(lib, "/x.sqx", nullptr, 0), -1);
}

TEST(SqxBinding, WithoutAPathOnlyTheProgramsOwnFolderCounts) {
    // The current folder holds the library, the test program's folder does not.
    const auto before = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is put back before the first
    // expectation, so a failure cannot leave later tests running in another folder.
    std::filesystem::current_path(test::ProgramDir());
    SqxLibrary lib;
    const int result = LoadSqxLibrary(lib, "");
    std::filesystem::current_path(before);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(AllZero(lib));
}

TEST(SqxTexts, EveryCodeHasItsTextInBothLanguages) {
    struct Case {
        int32_t code;
        const char* german;
        const char* english;
    };
    // The second argument of GetSqxErrorText picks the language, 1 for German and 2 for English,
    // and the result is the bare table text with "SQX: " in front.
    const Case cases[] = {
        {0, "Kein Fehler aufgetreten!", "No error!"},
        {1, "Archivdateien o.k, Wiederherstellungsdaten aber fehlerhaft!",
         "Archive seems to be ok, but not the recovery data!"},
        {200, "Ung\u00FCltige Bibliothekgr\u00F6\u00DFe!", "Invalid dictionary size!"},
        {2926, "Abbruch durch den Benutzer!", "User aborted action!"},
        {8904, "Ordner im Archiv kann nicht angelegt werden, der Ordner existiert bereits!",
         "Can`t create directory in archive, directory already exists!"},
        {9967, "Dateiliste wurde leer \u00FCbergeben!", "File list is empty!"},
        {9977, "Datei ist keine SQX-Archivdatei!", "Not an SQX file!"},
        {32771, "SFX-Modul zum Erstellen von Sfx-Archiven ist nicht installiert!",
         "The selected sfx stub was not installed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SqxErrorTextGerman(c.code), c.german);
        EXPECT_EQ(SqxErrorTextEnglish(c.code), c.english);
        EXPECT_EQ(GetSqxErrorText(c.code, 1), std::string("SQX: ") + c.german);
        EXPECT_EQ(GetSqxErrorText(c.code, 2), std::string("SQX: ") + c.english);
    }
    // Several of these lie right beside known codes, such as 8905 after 8904, so a lookup that
    // takes the nearest entry would fail here.
    for (const int32_t unknown : {6, 7, 8905, 9003, 9005, 9953, 32768, -1}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(GetSqxErrorText(unknown, 1), "SQX: Unbekannter Fehler!");
        EXPECT_EQ(GetSqxErrorText(unknown, 2), "SQX: Unknown error!");
    }
    // Every code the tables name has a German text of its own, and only 9000 has two lines.
    int known = 0;
    // The range goes past 32771, the highest code in the table above. A code counts as known when
    // its English text is not the fallback, and it then needs a German text too.
    for (int32_t code = 0; code <= 40000; ++code) {
        const std::string en = SqxErrorTextEnglish(code);
        if (en == "Unknown error!")
            continue;
        ++known;
        EXPECT_NE(SqxErrorTextGerman(code), "Unbekannter Fehler!") << code;
        // Compares two truth values, so it fails both when 9000 has no line break and when another
        // code has one.
        EXPECT_EQ(en.find("\r\n") != std::string::npos, code == 9000) << code;
        EXPECT_EQ(SqxErrorTextGerman(code).find("\r\n") != std::string::npos, code == 9000) << code;
    }
    // Includes code 0, the text for no error. The number has to change along with the tables.
    EXPECT_EQ(known, 53);

    test::FakeMessageService boxes;
    ShowSqxError(101, 2, boxes);
    // The box is read by index below, so the test has to end here if none was shown.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "SQX: Disk is full!");
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_EQ(boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));
}

}  // namespace
}  // namespace tf
