/*
 * Checks that CPathParts splits a path into drive, directory, file name and extension, and
 * classifies the folder it names. A table of cases drives one parameterized test, where each case
 * gives the expected parts and two flags, and the folder is always expected as drive plus
 * directory. A second test feeds multi-byte UTF-8 paths to show that part lengths are limited by
 * characters rather than bytes, and that overlong parts are cut between characters.
 */
#include <gtest/gtest.h>

#include "path_parts.h"

namespace {

struct PathCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    // True only for a drive letter followed by a rooted directory, so "C:Qmate.exe" and
    // "1:\\x\\y.exe" both expect false.
    bool onDrive;
    bool fullPath; // on a drive or on a network share
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {
};

TEST_P(PathPartsTest, SplitsLikeTheRuntime)
{
    const PathCase& c = GetParam();
    // Each case builds a fresh CPathParts from the path alone, so no state carries between cases.
    CPathParts parts(c.path);
    EXPECT_EQ(parts.GetDrive(), c.drive);
    EXPECT_EQ(parts.GetDir(), c.dir);
    EXPECT_EQ(parts.GetFileName(), c.fname);
    EXPECT_EQ(parts.GetExt(), c.ext);
    // Separators stay as written, so "c:/apps/q/" keeps its forward slashes in the folder.
    EXPECT_EQ(parts.GetFolder(), std::string(c.drive) + c.dir);
    EXPECT_EQ(parts.IsFolderOnDrive(), c.onDrive);
    EXPECT_EQ(parts.IsFullPath(), c.fullPath);
}

// A network path counts as full only with both a server and a share name, so a missing share, an
// empty server or share, and the "\\\\.\\" and "\\\\?\\" prefixes expect false. The extension
// comes from the last dot of the file name only: "my.folder" adds none, and "archive.tar.gz"
// yields ".gz".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"C:\\Apps\\Q\\Qmate.exe", "C:", "\\Apps\\Q\\", "Qmate", ".exe", true, true},
                      PathCase{"c:/apps/q/Qmate.exe", "c:", "/apps/q/", "Qmate", ".exe", true, true},
                      PathCase{"Qmate.exe", "", "", "Qmate", ".exe", false, false},
                      PathCase{"", "", "", "", "", false, false},
                      PathCase{"C:Qmate.exe", "C:", "", "Qmate", ".exe", false, false},
                      PathCase{"\\Apps\\Qmate.exe", "", "\\Apps\\", "Qmate", ".exe", false, false},
                      PathCase{"\\\\server\\share\\Qmate.exe", "", "\\\\server\\share\\", "Qmate", ".exe", false, true},
                      PathCase{"//server/share/tools/Qmate.exe", "", "//server/share/tools/", "Qmate", ".exe", false, true},
                      PathCase{"\\\\server\\Qmate.exe", "", "\\\\server\\", "Qmate", ".exe", false, false},
                      PathCase{"\\\\server\\\\Qmate.exe", "", "\\\\server\\\\", "Qmate", ".exe", false, false},
                      PathCase{"\\\\\\share\\Qmate.exe", "", "\\\\\\share\\", "Qmate", ".exe", false, false},
                      PathCase{"\\\\.\\pipe\\Qmate.exe", "", "\\\\.\\pipe\\", "Qmate", ".exe", false, false},
                      PathCase{"\\\\?\\C:\\Qmate.exe", "", "\\\\?\\C:\\", "Qmate", ".exe", false, false},
                      PathCase{"C:\\my.folder\\readme", "C:", "\\my.folder\\", "readme", "", true, true},
                      PathCase{"C:\\a\\archive.tar.gz", "C:", "\\a\\", "archive.tar", ".gz", true, true},
                      PathCase{"C:\\Apps\\Q\\", "C:", "\\Apps\\Q\\", "", "", true, true},
                      PathCase{"1:\\x\\y.exe", "1:", "\\x\\", "y", ".exe", false, false}));

} // namespace

namespace {

// Joins piece to itself times times, and returns an empty string when times is zero.
std::string Repeat(const std::string& piece, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

// A program folder named in Japanese (three bytes a character in UTF-8) is
// whole up to 255 characters, however many bytes; only a longer part is cut,
// and then between two characters.
TEST(PathPartsInAnyScript, PartsCountCharactersNotBytes)
{
    const std::string ja = "\xE6\x97\xA5", smile = "\xF0\x9F\x98\x80";
    // Each folder is 100 characters but 300 bytes, so a 255-byte limit would have cut it.
    const std::string dir = "\\" + Repeat(ja, 100) + "\\" + Repeat(ja, 100) + "\\";
    CPathParts deep("C:" + dir + "Qmate.exe");
    EXPECT_EQ(deep.GetDir(), dir);
    EXPECT_EQ(deep.GetFolder() + "QmateShell.dll", "C:" + dir + "QmateShell.dll");
    EXPECT_TRUE(deep.IsFolderOnDrive());

    CPathParts longName("C:\\q\\" + Repeat(smile, 100) + ".exe");
    EXPECT_EQ(longName.GetFileName(), Repeat(smile, 100));

    // The 300-character folder keeps its leading separator and 254 characters, 255 in all, and
    // loses its trailing separator; the ASCII case below gives the same count.
    CPathParts cut("C:\\" + Repeat(ja, 300) + "\\" + Repeat(smile, 200) + ".exe");
    EXPECT_EQ(cut.GetDir(), "\\" + Repeat(ja, 254));
    EXPECT_EQ(cut.GetFileName(), Repeat(smile, 127)); // 254 UTF-16 units; a 128th needs two more
    CPathParts ascii("C:\\" + std::string(300, 'd') + "\\x.exe");
    EXPECT_EQ(ascii.GetDir().size(), 255u);
}

} // namespace
