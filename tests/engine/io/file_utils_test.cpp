/*
 * Checks how file names become paths, and how files are read and written, against real files in a
 * scratch folder. SetUp makes that folder and points the shared FileUtils at a res folder inside
 * it; TearDown puts the saved paths back before deleting it. put() prepares files without going
 * through FileUtils, and logOf() gathers the log lines of a call, since a failure must give both
 * an empty or false answer and one line.
 */
#include "engine/io/file_utils.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mewlchime-files-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in pattern itself, so the string is copied
        // into m_dir only afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_dir = pattern;
        m_savedRoot = files().resourceRoot();
        m_savedWritable = files().writablePath();
        files().setResourceRoot(m_dir + "/res");
        fs::create_directories(m_dir + "/res");
    }
    void TearDown() override {
        files().setResourceRoot(m_savedRoot);
        files().setWritablePath(m_savedWritable);
        fs::remove_all(m_dir);
    }
    static FileUtils& files() { return FileUtils::instance(); }
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    /// Log lines said while fn runs.
    template <class Fn>
    std::vector<std::string> logOf(Fn fn) {
        std::vector<std::string> lines;
        // Declared after lines, so it is destroyed first and does not outlive the vector its
        // callback fills.
        log::Capture capture([&](log::Level, std::string_view tag, std::string_view m) {
            lines.push_back(std::string(tag) + ": " + std::string(m));
        });
        fn();
        return lines;
    }

    std::string m_dir, m_savedRoot, m_savedWritable;
};

TEST_F(FileUtilsTest, ResolvesResourcePathsUnderTheRootAndLeavesAbsoluteOnes) {
    struct Case {
        const char* root;
        const char* path;
        const char* full;
    };
    const Case cases[] = {
        {"/data/res", "drop/bell.png", "/data/res/drop/bell.png"},
        {"/data/res/", "drop/bell.png", "/data/res/drop/bell.png"},   // a trailing slash is not doubled
        {"/data/res", "/tmp/ad.png", "/tmp/ad.png"},                  // a downloaded picture, by absolute path
        {"/", "x.png", "/x.png"},
        {"", "x.png", "x.png"},                                        // no root: as given
        {"/data/res", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " + " + c.path);
        // The test creates none of these roots, so the answer must come from the two strings and
        // not from what is on disk.
        files().setResourceRoot(c.root);
        EXPECT_EQ(files().fullPathForFilename(c.path), c.full);
    }
}

TEST_F(FileUtilsTest, ReadsAWholeBinaryFileByResourceOrAbsolutePath) {
    // The length is given because a plain C string would end at the zero byte after the a. The CR
    // LF and the 0xff would show up any translation on the way.
    const std::string bytes("a\0b\r\n\xff", 6);
    put(m_dir + "/res/sub/data.bin", bytes);
    EXPECT_EQ(files().readFile("sub/data.bin"), bytes);
    EXPECT_EQ(files().readFile(m_dir + "/res/sub/data.bin"), bytes);
    EXPECT_TRUE(files().isFileExist("sub/data.bin"));
    EXPECT_FALSE(files().isFileExist("sub"));   // a folder is not a file
}

TEST_F(FileUtilsTest, AFileThatCannotBeReadLogsOneLineNamingIt) {
    fs::create_directories(m_dir + "/res/folder");
    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {{"missing.txt", "no such file"}, {"folder", "folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> got;
        const auto lines = logOf([&] { got = files().readFile(c.path); });
        EXPECT_FALSE(got);
        // Fatal, because lines[0] below would be out of range if nothing was logged.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(m_dir + "/res/" + c.path));
        EXPECT_THAT(lines[0], HasSubstr(c.why));
    }
}

TEST_F(FileUtilsTest, TheSizeCapAdmitsExactlyTheCap) {
    put(m_dir + "/res/ten.txt", std::string(10, 'x'));
    EXPECT_EQ(files().readFile("ten.txt", 10), std::string(10, 'x'));
    // Starts with a value, so an empty result must have come from the failed read.
    std::optional<std::string> got = std::string("unchanged");
    const auto lines = logOf([&] { got = files().readFile("ten.txt", 9); });
    EXPECT_FALSE(got);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("larger than 9 bytes"));
}

TEST_F(FileUtilsTest, WritingReplacesTheFileWholeAndLeavesNoTemporary) {
    files().setWritablePath(m_dir + "/data");
    EXPECT_EQ(files().writablePath(), m_dir + "/data/");
    ASSERT_TRUE(fs::is_directory(m_dir + "/data"));

    ASSERT_TRUE(files().writeFile(m_dir + "/data/ad.png", "first version"));
    // Shorter than the 13 bytes before it, so a leftover tail of the old text would show in the
    // read.
    ASSERT_TRUE(files().writeFile(m_dir + "/data/ad.png", "2nd"));
    EXPECT_EQ(files().readFile(m_dir + "/data/ad.png"), "2nd");
    // A relative path goes into the writable folder.
    ASSERT_TRUE(files().writeFile("note.txt", "hi"));
    EXPECT_EQ(files().readFile(m_dir + "/data/note.txt"), "hi");
    // A temporary left behind, say ad.png.part, has neither the name ad.png nor the extension .txt
    // and fails here.
    for (const auto& entry : fs::directory_iterator(m_dir + "/data"))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "ad.png" ? ".png" : ".txt");
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileAndSaysWhere) {
    put(m_dir + "/keep.txt", "old");
    // A folder with something in it can neither be opened as a file nor be removed by a plain
    // remove, so the write stops before it touches keep.txt.
    fs::create_directories(m_dir + "/keep.txt.part/blocker");   // the temporary cannot be made
    bool ok = true;
    const auto lines = logOf([&] { ok = files().writeFile(m_dir + "/keep.txt", "new"); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(m_dir + "/keep.txt"));
    EXPECT_EQ(files().readFile(m_dir + "/keep.txt"), "old");
}

TEST_F(FileUtilsTest, WritingIntoAMissingFolderFailsWithALine) {
    bool ok = true;
    // Unlike put(), writeFile() does not create missing parent folders.
    const auto lines = logOf([&] { ok = files().writeFile(m_dir + "/no/such/folder/x.txt", "x"); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(m_dir + "/no/such/folder/x.txt"));
}

}  // namespace
}  // namespace engine
