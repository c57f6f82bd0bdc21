// The files the program writes (--dump, --record) replace only what is meant to be replaced:
// a regular file or nothing, or the file a symlink leads to. Anything else at the name is
// refused before the run, and a write that fails leaves the old file as it was.
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::tempPath;

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A folder of its own for each case, removed afterwards.
struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& name) : dir(tempPath(name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The process id of a process that has ended: a run killed with its temporary file left behind.
pid_t endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

struct Writer {
    const char* flag;
    const char* run; // the rest of the command line
};
const Writer kWriters[] = {
    {"--dump", "--headless --frames 3"},
    {"--record", "--headless --frames 3"},
};

TEST(OutputFiles, ARegularFileOrNothingIsReplacedAndASymlinkKeepsPointingAtTheNewFile) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.flag);
        Scratch s("replace");
        // Nothing there yet, an old file, and a link (as dotfile managers make) to an old file.
        writeText(s.dir / "old.txt", "old\n");
        writeText(s.dir / "real.txt", "linked\n");
        fs::create_symlink("real.txt", s.dir / "link.txt");
        fs::create_symlink("link.txt", s.dir / "link-to-link.txt");
        for (const char* name : {"new.txt", "old.txt", "link.txt", "link-to-link.txt"}) {
            auto r = runProgram(std::string(w.run) + " " + w.flag + " " + (s.dir / name).string());
            EXPECT_EQ(r.status, 0) << name << "\n" << r.output;
            EXPECT_NE(readAll((s.dir / name).string())
                          .find(w.flag == std::string("--dump") ? "\"objects\"" : "end"),
                      std::string::npos)
                << name;
        }
        EXPECT_TRUE(fs::is_symlink(s.dir / "link.txt"));
        EXPECT_TRUE(fs::is_symlink(s.dir / "link-to-link.txt"));
        EXPECT_EQ(fs::read_symlink(s.dir / "link.txt"), "real.txt");
        EXPECT_NE(readAll((s.dir / "real.txt").string()), "linked\n");
        // No temporary file stays behind.
        EXPECT_EQ(s.names(), (std::vector<std::string>{"link-to-link.txt", "link.txt", "new.txt", "old.txt",
                                                       "real.txt"}));
    }
}

TEST(OutputFiles, WhatIsNoFileIsRefusedBeforeTheRunAndLeftAsItIs) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.flag);
        Scratch s("refuse");
        ASSERT_EQ(mkfifo((s.dir / "pipe").c_str(), 0600), 0);
        fs::create_directory(s.dir / "folder");
        fs::create_symlink("pipe", s.dir / "link-to-pipe");
        fs::create_symlink("loop", s.dir / "loop");
        struct Case {
            const char* name;
            const char* says;
        };
        std::vector<Case> cases = {
            {"pipe", "is a named pipe"},
            {"folder", "is a folder"},
            {"link-to-pipe", "is a named pipe"},
            {"loop", "too many levels of symlinks"},
        };
        // A node like /dev/null of our own (making one takes root).
        if (mknod((s.dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            cases.push_back({"null", "is a character device"});
        for (const Case& c : cases) {
            std::string target = (s.dir / c.name).string();
            auto r = runProgram(std::string(w.run) + " " + w.flag + " " + target);
            EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
            EXPECT_NE(r.output.find(target), std::string::npos) << r.output;
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        }
        EXPECT_EQ(fs::symlink_status(s.dir / "pipe").type(), fs::file_type::fifo);
        EXPECT_TRUE(fs::is_directory(s.dir / "folder"));
        EXPECT_TRUE(fs::is_empty(s.dir / "folder"));
        if (fs::exists(fs::symlink_status(s.dir / "null")))
            EXPECT_EQ(fs::symlink_status(s.dir / "null").type(), fs::file_type::character);
    }
}

TEST(OutputFiles, AFailedWriteLeavesTheOldFileWhole) {
    // The shell's file size limit makes every write of the program fail, as a full disk does.
    const std::string diskFull = "trap '' XFSZ; ulimit -f 0;";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.flag);
        Scratch s("full");
        const std::string old = "an earlier file, whole\n";
        writeText(s.dir / "out.txt", old);
        auto r = runProgram(std::string(w.run) + " " + w.flag + " " + (s.dir / "out.txt").string(), diskFull);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find((s.dir / "out.txt").string()), std::string::npos) << r.output;
        EXPECT_EQ(readAll((s.dir / "out.txt").string()), old);
        EXPECT_EQ(s.names(), std::vector<std::string>{"out.txt"});
    }
}

TEST(OutputFiles, TemporaryFilesOfAKilledRunAreRemovedByTheNextWriter) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.flag);
        Scratch s("stale");
        std::string killed = "out.txt.tmp" + std::to_string(endedProcess());
        std::string running = "out.txt.tmp" + std::to_string(getpid()); // this test is alive
        std::string other = "other.txt.tmp" + std::to_string(endedProcess());
        for (const auto& name : {killed, running, other})
            writeText(s.dir / name, "half a file");
        auto r = runProgram(std::string(w.run) + " " + w.flag + " " + (s.dir / "out.txt").string());
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> expected = {other, "out.txt", running};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(s.names(), expected);
    }
}

} // namespace

namespace {

// The title's language button stores the language at once: a run that writes the settings.
struct SettingsRun {
    Scratch config{"settings-config"};
    fs::path folder = config.dir / "termfield";
    fs::path file = folder / "settings.json";
    std::string script = (config.dir / "language.txt").string();
    SettingsRun() {
        fs::create_directories(folder);
        writeText(script, "0.1 move -6.3 -1.1\n0.5 press primary\n0.55 release primary\n");
    }
    testing_support::ProgramResult run() {
        // On a Chinese system, so the script's press on the language button stores English.
        return runProgram("--headless --frames 60 --input " + script,
                          "LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8 XDG_CONFIG_HOME=" + config.dir.string() +
                              " XDG_DATA_HOME=" + config.dir.string());
    }
};

TEST(OutputFiles, TheSettingsFileIsReplacedThroughItsLinkAndStaleTemporariesGo) {
    SettingsRun s;
    fs::create_directories(s.folder / "dotfiles");
    writeText(s.folder / "dotfiles" / "termfield.json", "{\"winNum\": 4}");
    fs::create_symlink("dotfiles/termfield.json", s.file);
    // Killed runs' temporary files: beside the file the link leads to, and beside the link.
    std::string killed = "settings.json.tmp" + std::to_string(endedProcess());
    std::string killedBesideTarget = "dotfiles/termfield.json.tmp" + std::to_string(endedProcess());
    writeText(s.folder / killed, "{\"winNum\":");
    writeText(s.folder / killedBesideTarget, "{\"winNum\":");
    auto r = s.run();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_symlink(s.file)) << "a dotfile manager's link stays a link";
    std::string stored = readAll((s.folder / "dotfiles" / "termfield.json").string());
    EXPECT_NE(stored.find("\"isEnglish\": 1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"winNum\": 4"), std::string::npos) << stored;
    EXPECT_FALSE(fs::exists(s.folder / killed)) << "the killed run's temporary file is removed";
    EXPECT_FALSE(fs::exists(s.folder / killedBesideTarget));
}

TEST(OutputFiles, AFolderWhereTheSettingsFileShouldBeIsReportedAndKept) {
    SettingsRun s;
    fs::create_directories(s.file / "inside");
    auto r = s.run();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(s.file.string() + " is a folder"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_directory(s.file / "inside"));
    EXPECT_FALSE(fs::exists(s.folder / "settings.json.damaged")) << r.output;
}

} // namespace
