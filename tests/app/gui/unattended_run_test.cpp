/*
 * Runs the built program as a child process, once per table row, and checks that a run given
 * -autostart and -autoend ends by itself with the expected exit code. One temporary folder is
 * home, working directory and store of the input files for all rows. RunProgram packs the outcome
 * into a RunEnd; the test must look at finished before status, because a killed process has no
 * exit code of its own.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/job/job_file.h"
#include "app/job/job_settings.h"
#include "support/test_env.h"

namespace tf {
namespace {

struct RunEnd {
    bool finished = false;
    int status = -1;
    std::string errors;
};

// The program itself, started as an unattended caller starts it, in a home of its own.
RunEnd RunProgram(const test::TempDir& home, const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = QString::fromStdString(home.path().string());
    // HOME alone is not enough: XDG variables inherited from the caller take precedence over it,
    // so all three point into the temporary folder.
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TANDRIFLEX_NO_POWEROFF"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(root);
    program.start(QString::fromStdString(test::ProgramDir() + "tandriflex"), arguments);
    RunEnd end;
    // Milliseconds. The wait also returns false when the process could not start, so a missing
    // binary shows up as a run that did not end.
    end.finished = program.waitForFinished(60000);
    if (!end.finished) {
        program.kill();
        program.waitForFinished();
    }
    end.status = program.exitCode();
    end.errors = program.readAllStandardError().toStdString();
    return end;
}

// An unattended run whose job could not run used to wait for ever after answering its box.
TEST(UnattendedRun, AJobThatCannotRunEndsTheProgramWithItsStatus) {
    test::TempDir home;
    const std::string jobs = home.folder() + "jobs/";
    std::filesystem::create_directories(jobs);
    home.write("jobs/empty.tfjb", "");
    const char random[] = "\x8f\x01\xff garbage \x00\x13 more";
    // The explicit length keeps the zero byte in the middle; minus 1 drops only the literal's
    // terminator.
    home.write("jobs/random.tfjb", std::string(random, sizeof random - 1));
    // Eight bytes: the little-endian byte order mark, then three characters of two bytes each.
    home.write("jobs/utf16.tfjb", std::string("\xff\xfe#\0#\0T\0", 8));
    home.write("jobs/signature.tfjb", "##Something-Else##\r\n[Job]\r\n");
    JobSettings noFolder;
    // The initial description starts with "[", which WriteJobFile refuses, so the job needs
    // another one to be saved.
    noFolder.SetDescription("No folder");
    noFolder.Ed_filename = jobs + "nofolder.tfjb";
    ASSERT_EQ(WriteJobFile(noFolder).Status, JobSaveStatus::Saved);
    // Nothing ever writes to this fifo, so a plain blocking open for reading would hang until the
    // time limit.
    ASSERT_EQ(::mkfifo((jobs + "fifo.tfjb").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((jobs + "loop.tfjb").c_str(), (jobs + "loop.tfjb").c_str()), 0);
    home.write("tree/a.txt", "twins");
    home.write("tree/b.txt", "twins");
    home.write("alone/x.txt", "single");

    const struct Case {
        const char* name;
        QStringList arguments;
        int status;
    } cases[] = {
        {"empty job file", {QString::fromStdString(jobs + "empty.tfjb")}, 2},
        {"random bytes", {QString::fromStdString(jobs + "random.tfjb")}, 2},
        {"UTF-16 file", {QString::fromStdString(jobs + "utf16.tfjb")}, 2},
        {"wrong signature", {QString::fromStdString(jobs + "signature.tfjb")}, 2},
        {"no folder to search", {QString::fromStdString(jobs + "nofolder.tfjb")}, 2},
        {"a fifo", {QString::fromStdString(jobs + "fifo.tfjb")}, 2},
        {"a link loop", {QString::fromStdString(jobs + "loop.tfjb")}, 2},
        {"a search with duplicates", {QString::fromStdString(home.folder() + "tree")}, 0},
        {"a search that finds nothing", {QString::fromStdString(home.folder() + "alone")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = c.arguments;
        arguments << QStringLiteral("-autostart") << QStringLiteral("-autoend");
        const RunEnd end = RunProgram(home, arguments);
        ASSERT_TRUE(end.finished) << "the program did not end";
        EXPECT_EQ(end.status, c.status) << end.errors;
        if (c.status != 0) {
            EXPECT_NE(end.errors.find("the unattended run ends"), std::string::npos) << end.errors;
        }
    }
}

}  // namespace
}  // namespace tf
