// The compare engine against golden result files: every case writes two
// small files, compares them and checks the result file byte for byte.
#include "compare_cases.h"
#include "compare_engine.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fx/codepage.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using pairview::CompareStatus;
using pairview::CompareToResultFile;
using pairview_test::Exists;
using pairview_test::GoldenCase;
using pairview_test::GoldenCases;
using pairview_test::RandomEditedPair;
using pairview_test::ReadBytes;
using pairview_test::RebuildSides;
using pairview_test::Rebuilt;
using pairview_test::WriteBytes;

namespace {

class GoldenResult : public ::testing::TestWithParam<GoldenCase> {
};

TEST_P(GoldenResult, ResultFileMatchesByteForByte)
{
    const GoldenCase& c = GetParam();
    qmtest::TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.Path("first.txt"), c.first));
    ASSERT_TRUE(WriteBytes(dir.Path("second.txt"), c.second));
    ASSERT_EQ(CompareToResultFile((dir.Path("first.txt")).c_str(), (dir.Path("second.txt")).c_str(),
                                  (dir.Path("result.txt")).c_str()),
              CompareStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path("result.txt")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, GoldenResult,
    ::testing::ValuesIn(GoldenCases()),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

TEST(Engine, CollidingLinesReallyShareTheirHash)
{
    // Guards the collision case above: the two lines must keep colliding.
    EXPECT_EQ(pairview::LineHash("line xiiknhlmahzq\n"), pairview::LineHash("line nxgcsofurdbc\n"));
}

// The rows of a result that carry a marker (changed or moved lines).
int MarkedRows(const std::string& result)
{
    int marked = 0;
    for (std::size_t at = 0; at < result.size();) {
        marked += result.compare(at, 4, "    ") != 0;
        const std::size_t end = result.find('\n', at);
        at = end == std::string::npos ? result.size() : end + 1;
    }
    return marked;
}

// Realistic source files against their golden results.
TEST(Engine, SourceFilesGoldenFromDataFolder)
{
    const struct {
        const char* first;
        const char* second;
        const char* expected;
        int diffLines; // lines a minimal line diff (GNU diff) marks in the pair
    } cases[] = {
        // A function moved and a body changed.
        {"moved_first.c", "moved_second.c", "moved_expected.txt", 15},
        // A release of a C file: old-style definitions became prototypes, and
        // the helper routines moved up before their first use, past longer
        // public routines that did not change. The public routines keep their
        // place and show only their first lines as changed; the helpers show
        // as moved. (Deciding each crossing by the two sections at hand, the
        // longest helper used to push every public routine out of place: 519
        // marked rows.)
        {"release_first.c", "release_second.c", "release_expected.txt", 361},
    };
    const std::string data = std::string(QM_SOURCE_DIR) + "/compare/tests/data/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        qmtest::TempDir dir;
        ASSERT_EQ(CompareToResultFile((data + c.first).c_str(), (data + c.second).c_str(),
                                      (dir.Path("result.txt")).c_str()),
                  CompareStatus::Ok);
        std::string expected = ReadBytes(data + c.expected);
        ASSERT_NE(expected, "<missing>");
        const std::string result = ReadBytes(dir.Path("result.txt"));
        EXPECT_EQ(result, expected);
        // Close to the minimal count: a moved line is marked at both places,
        // as a line diff deletes and inserts it.
        EXPECT_LE(MarkedRows(result), c.diffLines + 4);
        const Rebuilt r = RebuildSides(result);
        EXPECT_EQ(r.first, ReadBytes(data + c.first));
        EXPECT_EQ(r.second, ReadBytes(data + c.second));
    }
}

// ANSI files hold letters of the system's legacy code page; the result file
// holds them in UTF-8, as it holds those of the Unicode files, so the same
// text in either encoding is common.
TEST(Engine, AnsiLettersComeFromTheLegacyCodePage)
{
    if (fx::LegacyAnsiCodePage() != 1252)
        GTEST_SKIP() << "platform limit: the system's ANSI code page is not 1252, the fixtures'";
    using namespace std::string_literals;
    // ASCII lines enough to put what follows past the head read for the
    // encoding.
    std::string filler;
    for (int i = 0; filler.size() <= pairview::kDetectBytes; ++i)
        filler += "ascii line " + std::to_string(i) + "\n";
    const auto Rows = [](const char* marker, const std::string& lines) {
        std::string rows;
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at) + 1;
            rows += marker + lines.substr(at, end - at);
            at = end;
        }
        return rows;
    };
    const struct {
        const char* name;
        std::string first, second, expected;
    } cases[] = {
        {"ANSI against UTF-8", "caf\xE9\nna\xEFve\n", "caf\xC3\xA9\nnaive\n",
         "    caf\xC3\xA9\n <! na\xC3\xAFve\n !> naive\n"},
        {"ANSI against UTF-16", "\x80 5\n", "\xFF\xFE\xAC\x20 \x00"
                                            "5\x00\n\x00"s,
         "    \xE2\x82\xAC 5\n"},
        {"ANSI against ANSI", "\xC0\xE0\n", "\xC0\xE1\n", " <! \xC3\x80\xC3\xA0\n !> \xC3\x80\xC3\xA1\n"},
        {"NUL in ANSI", "\xE9\0x\n"s, "\xE9.x\n", "    \xC3\xA9.x\n"},
        {"ASCII only", "plain\n", "plain\n", "    plain\n"},
        // A UTF-8 file with a few lines in the code page: only those lines
        // are read in it, and the UTF-8 lines stay common with the same bytes.
        {"letters of the code page among UTF-8 lines", "caf\xC3\xA9\nna\xC3\xAFve\n",
         "caf\xC3\xA9\n\xA9 2024\n\xE9t\xE9\nna\xC3\xAFve\n",
         "    caf\xC3\xA9\n !> \xC2\xA9 2024\n !> \xC3\xA9t\xC3\xA9\n    na\xC3\xAFve\n"},
        // The same line reads the same whatever the head of its file tells:
        // the first file is taken as UTF-8, the second as ANSI.
        {"line of the code page in a file taken as UTF-8", "caf\xC3\xA9\n" + filler + "\xA9 2024\n",
         "cafe\n" + filler + "\xA9 2024\n",
         " <! caf\xC3\xA9\n !> cafe\n" + Rows("    ", filler) + "    \xC2\xA9 2024\n"},
        {"mark of a UTF-8 file kept out", "\xEF\xBB\xBF\xE9t\xE9\nna\xC3\xAFve\n", "\xE9t\xE9\nna\xC3\xAFve\n",
         "    \xC3\xA9t\xC3\xA9\n    na\xC3\xAFve\n"},
        {"last line in the code page", "na\xC3\xAFve\nend of it", "na\xC3\xAFve\n\xE9nd of it",
         "    na\xC3\xAFve\n <! end of it\n !> \xC3\xA9nd of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::TempDir dir;
        ASSERT_TRUE(WriteBytes(dir.Path("first.txt"), c.first));
        ASSERT_TRUE(WriteBytes(dir.Path("second.txt"), c.second));
        ASSERT_EQ(CompareToResultFile(dir.Path("first.txt").c_str(), dir.Path("second.txt").c_str(),
                                      dir.Path("result.txt").c_str()),
                  CompareStatus::Ok);
        EXPECT_EQ(ReadBytes(dir.Path("result.txt")), c.expected);
    }
}

TEST(Engine, MissingSidesGiveAnEmptyResultFile)
{
    qmtest::TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.Path("present.txt"), "a\nb\n"));
    const std::string present = dir.Path("present.txt"), missing = dir.Path("nothing-here.txt");
    struct Case {
        std::string first, second;
    } cases[] = {{present, missing}, {missing, present}, {missing, missing}};
    for (const Case& c : cases) {
        std::string result = dir.Path("result.txt");
        ASSERT_TRUE(WriteBytes(result, "old content"));
        EXPECT_EQ(CompareToResultFile(c.first.c_str(), c.second.c_str(), result.c_str()), CompareStatus::Ok);
        EXPECT_EQ(ReadBytes(result), "") << c.first << " / " << c.second;
    }
    EXPECT_EQ(CompareToResultFile(nullptr, present.c_str(), (dir.Path("r2.txt")).c_str()), CompareStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path("r2.txt")), "");
}

// A file that is there but cannot be read (held open by a program that
// shares nothing) fails the compare, on either side: read as no lines, it
// would show every line of the other file as added or removed.
TEST(Engine, FileThatIsThereButCannotBeReadFailsTheCompare)
{
    qmtest::TempDir dir;
    const std::string held = dir.Path("held.txt"), other = dir.Path("other.txt"), result = dir.Path("result.txt");
    ASSERT_TRUE(WriteBytes(held, "x\ny\n"));
    ASSERT_TRUE(WriteBytes(other, "x\nz\n"));
    HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const struct {
        std::string first, second;
        int side; // the one named as unreadable
    } sides[] = {{held, other, 1}, {other, held, 2}, {held, held, 1}};
    for (const auto& s : sides) {
        ASSERT_TRUE(WriteBytes(result, ""));
        pairview::CompareFailure failure;
        EXPECT_EQ(CompareToResultFile(s.first.c_str(), s.second.c_str(), result.c_str(), {}, &failure),
                  CompareStatus::InputUnreadable)
            << s.first;
        EXPECT_EQ(ReadBytes(result), "") << s.first << ": nothing is claimed about the files";
        // The message can name the file and the system's reason.
        EXPECT_EQ(failure.side, s.side) << s.first;
        EXPECT_EQ(failure.error, static_cast<unsigned long>(ERROR_SHARING_VIOLATION)) << s.first;
    }
    CloseHandle(lock);
    // Readable again, the same files compare.
    EXPECT_EQ(CompareToResultFile(held.c_str(), other.c_str(), result.c_str()), CompareStatus::Ok);
    EXPECT_EQ(ReadBytes(result), "    x\n <! y\n !> z\n");
}

// Files another program holds open compare as they are, whatever it lets
// others do with them (read, write, delete), as long as it lets them be read.
TEST(Engine, FilesHeldOpenByAnotherProgramThatLetsThemBeReadCompare)
{
    qmtest::TempDir dir;
    const std::string held = dir.Path("held.txt"), other = dir.Path("other.txt"), result = dir.Path("result.txt");
    ASSERT_TRUE(WriteBytes(held, "x\ny\n"));
    ASSERT_TRUE(WriteBytes(other, "x\nz\n"));
    const struct {
        const char* name;
        DWORD access, share;
    } holders[] = {
        {"reading, sharing reads", GENERIC_READ, FILE_SHARE_READ},
        {"writing, sharing reads and writes", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"able to delete it, sharing everything", GENERIC_READ | DELETE,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (const auto& h : holders) {
        HANDLE holder = CreateFileA(held.c_str(), h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << h.name;
        EXPECT_EQ(CompareToResultFile(held.c_str(), other.c_str(), result.c_str()), CompareStatus::Ok) << h.name;
        EXPECT_EQ(ReadBytes(result), "    x\n <! y\n !> z\n") << h.name;
        CloseHandle(holder);
    }
}

TEST(Engine, ResultFileThatCannotBeCreatedIsAFailure)
{
    qmtest::TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.Path("a.txt"), "a\n"));
    const std::string a = dir.Path("a.txt");
    const std::string bad[] = {dir.Path("no-such-folder\\result.txt"), dir.Path(), ""};
    for (const std::string& result : bad) {
        pairview::CompareFailure failure;
        EXPECT_EQ(CompareToResultFile(a.c_str(), a.c_str(), result.c_str(), {}, &failure),
                  CompareStatus::ResultNotCreated)
            << result;
        EXPECT_EQ(failure.side, 0) << result;
        if (!result.empty())
            EXPECT_NE(failure.error, 0ul) << result << ": the system's reason comes along";
    }
    // A result file another program holds without sharing cannot be replaced.
    const std::string held = dir.Path("held-result.txt");
    ASSERT_TRUE(WriteBytes(held, "previous"));
    HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    pairview::CompareFailure failure;
    EXPECT_EQ(CompareToResultFile(a.c_str(), a.c_str(), held.c_str(), {}, &failure), CompareStatus::ResultNotCreated);
    EXPECT_EQ(failure.error, static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
    CloseHandle(lock);
    EXPECT_EQ(ReadBytes(held), "previous");
    EXPECT_EQ(CompareToResultFile(a.c_str(), a.c_str(), nullptr), CompareStatus::ResultNotCreated);
}

TEST(Engine, RunningOutOfMemoryFailsTheCompareAndLeavesTheResultAlone)
{
    qmtest::TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line number " + std::to_string(i) + "\n";
    ASSERT_TRUE(WriteBytes(dir.Path("a.txt"), text));
    ASSERT_TRUE(WriteBytes(dir.Path("b.txt"), text + "tail\n"));
    ASSERT_TRUE(WriteBytes(dir.Path("result.txt"), "previous"));
    pairview::CompareOptions tight;
    for (std::size_t limit : {std::size_t(1), std::size_t(4096), std::size_t(300000), text.size() * 2}) {
        tight.memoryLimit = limit;
        EXPECT_EQ(CompareToResultFile((dir.Path("a.txt")).c_str(), (dir.Path("b.txt")).c_str(), (dir.Path("result.txt")).c_str(),
                                      tight),
                  CompareStatus::OutOfMemory)
            << limit;
        EXPECT_EQ(ReadBytes(dir.Path("result.txt")), "previous");
    }
    // The same compare with room to work succeeds.
    EXPECT_EQ(CompareToResultFile((dir.Path("a.txt")).c_str(), (dir.Path("b.txt")).c_str(), (dir.Path("result.txt")).c_str()),
              CompareStatus::Ok);
    std::string result = ReadBytes(dir.Path("result.txt"));
    EXPECT_EQ(result.substr(result.size() - 9), " !> tail\n");
}

TEST(Engine, FoldersCompareTheirFirstFiles)
{
    qmtest::TempDir dir;
    // Files come before sub-folders, in order of their lower-cased names.
    ASSERT_TRUE(CreateDirectoryA((dir.Path("left")).c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(dir.Path("left\\b.txt"), "from b\n"));
    ASSERT_TRUE(WriteBytes(dir.Path("left\\A.txt"), "from A\n"));
    ASSERT_TRUE(CreateDirectoryA((dir.Path("left\\0sub")).c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(dir.Path("left\\0sub\\x.txt"), "from sub\n"));
    // No files of its own: the first sub-folder (by lower-cased name) that has one.
    ASSERT_TRUE(CreateDirectoryA((dir.Path("right")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((dir.Path("right\\Zeta")).c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(dir.Path("right\\Zeta\\z.txt"), "from zeta\n"));
    ASSERT_TRUE(CreateDirectoryA((dir.Path("right\\alpha")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((dir.Path("right\\alpha\\deeper")).c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(dir.Path("right\\alpha\\deeper\\d.txt"), "from A\n"));
    ASSERT_TRUE(CreateDirectoryA((dir.Path("empty")).c_str(), nullptr));

    EXPECT_EQ(pairview::BuildDirList((dir.Path("left")).c_str()), dir.Path("left\\A.txt"));
    EXPECT_EQ(pairview::BuildDirList((dir.Path("right")).c_str()), dir.Path("right\\alpha\\deeper\\d.txt"));
    EXPECT_EQ(pairview::BuildDirList((dir.Path("empty")).c_str()), "");

    ASSERT_EQ(CompareToResultFile((dir.Path("left")).c_str(), (dir.Path("right")).c_str(), (dir.Path("result.txt")).c_str()),
              CompareStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path("result.txt")), "    from A\n");
    ASSERT_EQ(CompareToResultFile((dir.Path("left")).c_str(), (dir.Path("empty")).c_str(), (dir.Path("result.txt")).c_str()),
              CompareStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.Path("result.txt")), "");
}

// Files made of a few distinct lines have no unique line to anchor on; the
// changed lines must still be the only ones marked.
TEST(Engine, RepetitiveFilesMarkOnlyTheChangedLines)
{
    std::mt19937 rng(7);
    std::string first, second;
    for (int i = 0; i < 3000; ++i) {
        std::string line = "v" + std::to_string(rng() % 3) + "\n";
        first += line;
        second += i % 600 == 300 ? "changed " + std::to_string(i) + "\n" : line;
    }
    qmtest::TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.Path("a.txt"), first));
    ASSERT_TRUE(WriteBytes(dir.Path("b.txt"), second));
    ASSERT_EQ(CompareToResultFile((dir.Path("a.txt")).c_str(), (dir.Path("b.txt")).c_str(), (dir.Path("r.txt")).c_str()),
              CompareStatus::Ok);
    EXPECT_EQ(MarkedRows(ReadBytes(dir.Path("r.txt"))), 10); // five lines changed: each shown once per side
}

TEST(Engine, RandomEditsRebuildBothFilesFromTheResult)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const auto [first, second] = RandomEditedPair(seed);
        qmtest::TempDir dir;
        ASSERT_TRUE(WriteBytes(dir.Path("a.txt"), first));
        ASSERT_TRUE(WriteBytes(dir.Path("b.txt"), second));
        ASSERT_EQ(CompareToResultFile((dir.Path("a.txt")).c_str(), (dir.Path("b.txt")).c_str(), (dir.Path("r.txt")).c_str()),
                  CompareStatus::Ok);
        std::string result = ReadBytes(dir.Path("r.txt"));
        Rebuilt r = RebuildSides(result);
        EXPECT_EQ(r.first, first) << "seed " << seed;
        EXPECT_EQ(r.second, second) << "seed " << seed;
        if (first == second) {
            EXPECT_EQ(result.find(" <! "), std::string::npos);
        }
    }
}

} // namespace
