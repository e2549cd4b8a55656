// Whole searches through filescan.dll over folder trees the tests build:
// the exact sequence of callbacks, lines, positions and summaries.
#include "FindInFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace fiftest;

namespace {

const std::wstring kHeaderCase = L"Find all \"needle\", Case sensitive  \"*.txt\"";

struct HitParts {
    std::wstring path;
    int line = 0;
    int pos = 0;
    std::wstring text;
};

// The three lines a regular-expression search reports before the first
// match of a file.
std::vector<std::wstring> RegexFileHeader(const std::wstring& path)
{
    const std::wstring stars = std::wstring(44, L'*') + L"\r\n";
    return {Msg(stars), Msg(L"Processing file:   " + path + L"               Encoding:   ANSI\r\n"), Msg(stars)};
}

// Call records one after the other.
std::vector<std::wstring> Calls(std::initializer_list<std::vector<std::wstring>> parts)
{
    std::vector<std::wstring> all;
    for (const std::vector<std::wstring>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The number of match records among calls.
size_t HitCount(const std::vector<std::wstring>& calls)
{
    size_t n = 0;
    for (const std::wstring& c : calls)
        n += c.compare(0, 2, L"H|") == 0;
    return n;
}

// The match records among calls.
std::vector<std::wstring> HitsOf(const std::vector<std::wstring>& calls)
{
    std::vector<std::wstring> hits;
    for (const std::wstring& c : calls)
        if (c.compare(0, 2, L"H|") == 0)
            hits.push_back(c);
    return hits;
}

HitParts ParseHit(const std::wstring& call)
{
    HitParts h;
    size_t p[4];
    size_t from = 0;
    for (size_t& q : p) {
        q = call.find(L'|', from);
        from = q + 1;
    }
    h.path = call.substr(p[0] + 1, p[1] - p[0] - 1);
    h.line = std::stoi(call.substr(p[1] + 1, p[2] - p[1] - 1));
    h.pos = std::stoi(call.substr(p[2] + 1, p[3] - p[2] - 1));
    h.text = call.substr(p[3] + 1);
    return h;
}

// A small project: nested folders, masks, dot folders, a folder with extra
// attributes.
class TreeSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = TreeFile(tree, L"a.txt", "one needle\r\nno\r\nneedle needle\r\n");
        TreeFile(tree, L"b.cpp", "needle in cpp\n");
        c = TreeFile(tree, L"sub\\c.txt", "x\ny needle\n");
        d = TreeFile(tree, L"sub\\deeper\\d.txt", "needle");
        TreeFile(tree, L".git\\e.txt", "needle\n");
        TreeFile(tree, L"sub\\.cache\\f.txt", "needle\n");
        g = TreeFile(tree, L"hidden\\g.TXT", "NEEDLE needle\n");
        SetFileAttributesW(Long(tree.WidePath(L"hidden")).c_str(),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        TreeFolder(tree, L"empty");
    }
    void TearDown() override { SetFileAttributesW(Long(tree.WidePath(L"hidden")).c_str(), FILE_ATTRIBUTE_NORMAL); }

    qmtest::TempDir tree{"qmfif"};
    std::wstring a, c, d, g;
};

TEST_F(TreeSearch, TopFolderOnly)
{
    const std::vector<std::wstring> expected = {
        Msg(kHeaderCase + In(tree.WidePath())),
        Hit(a, 1, 4, L"one needle\r\n"),
        Hit(a, 3, 0, L"needle needle\r\n"),
        Hit(a, 3, 7, L"needle needle\r\n"),
        Msg(Summary(3, 1, 1)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"needle", L"*.txt", tree.WidePath(), 0, 1, 0, 0));
}

TEST_F(TreeSearch, SubfoldersSkipDotFolders)
{
    // Walk order: a.txt, b.cpp, empty\, hidden\g.TXT, sub\c.txt, sub\deeper\d.txt.
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"needle\", Case sensitive Subfolders  \"*.txt\"" + In(tree.WidePath())),
        Hit(a, 1, 4, L"one needle\r\n"),
        Hit(a, 3, 0, L"needle needle\r\n"),
        Hit(a, 3, 7, L"needle needle\r\n"),
        Hit(g, 1, 7, L"NEEDLE needle\n"),
        Hit(c, 2, 2, L"y needle\n"),
        Hit(d, 1, 0, L"needle"),
        Msg(Summary(6, 4, 4)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"needle", L"*.txt", tree.WidePath(), 1, 1, 0, 0));
}

// "Matching files" counts the files with a match, "Total Files searched"
// the files searched; a file two masks match is searched (and counted)
// once, for the first of them.
TEST_F(TreeSearch, CountsFilesWithAMatchAndFilesSearched)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* masks;
        long long found, matching, searched;
    } cases[] = {
        {L"needle", L"*.txt", 6, 4, 4},
        {L"needle", L"*.txt;a*;*.TXT;d.*", 6, 4, 4},
        {L"needle", L"a*;*.txt", 6, 4, 4},
        {L"one", L"*.txt", 1, 1, 4},
        {L"one", L"*.*", 1, 1, 5},
        {L"zzz", L"*.txt;*.cpp", 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.masks, c.masks + wcslen(c.masks)) + " " +
                     std::string(c.text, c.text + wcslen(c.text)));
        const std::vector<std::wstring> calls = RunSearch(c.text, c.masks, tree.WidePath(), 1, 1, 0, 0);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(Msg(Summary(c.found, c.matching, c.searched)), calls[calls.size() - 2]);
        EXPECT_EQ(static_cast<size_t>(c.found), HitCount(calls));
    }
}

TEST_F(TreeSearch, EachMaskWalksTheTreeAgain)
{
    const std::wstring b = tree.WidePath(L"b.cpp");
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"NEEDLE\", Subfolders  \";*.cpp;;d*.txt;\"" + In(tree.WidePath())),
        Hit(b, 1, 0, L"needle in cpp\n"),
        Hit(d, 1, 0, L"needle"),
        Msg(Summary(2, 2, 2)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"NEEDLE", L";*.cpp;;d*.txt;", tree.WidePath(), 1, 0, 0, 0));
}

TEST_F(TreeSearch, MaskListsThatSearchNothing)
{
    for (const wchar_t* masks : {L"", L";", L";;;", L" *.txt", L"*.none"}) {
        const std::vector<std::wstring> calls = RunSearch(L"needle", masks, tree.WidePath(), 1, 0, 0, 0);
        ASSERT_EQ(3u, calls.size());
        EXPECT_EQ(0u, calls[1].find(L"M|Total found: 0 Matching files: 0 ")) << calls[1];
        EXPECT_EQ(Fin(), calls[2]);
    }
}

TEST_F(TreeSearch, HeaderNamesEveryOption)
{
    struct Case {
        int sub, cs, ww, re;
        std::wstring header;
    } cases[] = {
        {0, 0, 0, 0, std::wstring(L"Find all \"needle\",  \"x\"") + In(tree.WidePath())},
        {1, 1, 0, 0, std::wstring(L"Find all \"needle\", Case sensitive Subfolders  \"x\"") + In(tree.WidePath())},
        {0, 0, 1, 0, std::wstring(L"Find all \"needle\", Whole words \"x\"") + In(tree.WidePath())},
        {1, 1, 1, 1, std::wstring(L"Find all \"needle\", Case sensitive Subfolders Regular Expressions Whole words \"x\"") + In(tree.WidePath())},
        {0, 0, 0, 1, std::wstring(L"Find all \"needle\", Regular Expressions  \"x\"") + In(tree.WidePath())},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> calls = RunSearch(L"needle", L"x", tree.WidePath(), c.sub, c.cs, c.ww, c.re);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(Msg(c.header), calls[0]);
    }
}

TEST_F(TreeSearch, RegularExpressionsGetFileHeaders)
{
    const std::vector<std::wstring> expected = Calls({
        {Msg(L"Find all \"^needle\", Regular Expressions  \"a.txt\"" + In(tree.WidePath()))},
        RegexFileHeader(a),
        {Hit(a, 3, 0, L"needle needle\r\n"), Msg(Summary(1, 1, 1)), Fin()},
    });
    EXPECT_EQ(expected, RunSearch(L"^needle", L"a.txt", tree.WidePath(), 0, 0, 0, 1));
}

TEST_F(TreeSearch, CallbacksComeFromOneOtherThread)
{
    RecordingSink sink;
    CFindInFiles engine;
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 1, 0, 0, 0, &sink));
    ASSERT_TRUE(sink.Wait());
    const std::vector<DWORD> threads = sink.Threads();
    ASSERT_GT(threads.size(), 3u);
    for (DWORD t : threads) {
        EXPECT_NE(GetCurrentThreadId(), t);
        EXPECT_EQ(threads[0], t);
    }
    engine.Cleanup();
}

TEST_F(TreeSearch, WorkerLeavesTheCurrentDirectoryAlone)
{
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    RunSearch(L"needle", L"*.txt", tree.WidePath(), 1, 0, 0, 0);
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);
}

TEST_F(TreeSearch, RelativeAndSlashedFoldersReportFullPaths)
{
    // The folder is resolved once; results name the files in full.
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(tree.WidePath(L"sub").c_str()));
    const std::vector<std::wstring> calls = RunSearch(L"needle", L"c.txt", L".", 0, 0, 0, 0);
    SetCurrentDirectoryW(before);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(Msg(L"Find all \"needle\",  \"c.txt\"" + In(tree.WidePath(L"sub"))), calls[0]);
    EXPECT_EQ(Hit(c, 2, 2, L"y needle\n"), calls[1]);

    std::wstring slashed = tree.WidePath() + L"/sub/";
    for (wchar_t& ch : slashed)
        if (ch == L'\\')
            ch = L'/';
    const std::vector<std::wstring> calls2 = RunSearch(L"needle", L"c.txt", slashed, 0, 0, 0, 0);
    ASSERT_EQ(4u, calls2.size());
    EXPECT_EQ(Hit(c, 2, 2, L"y needle\n"), calls2[1]);
}

TEST(Search, MissingFolderIsReported)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring missing = tree.WidePath(L"nope");
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"x\",  \"*.*\"" + In(missing)),
        Msg(L"Error: Could not open folder: " + missing + L"\r\n"),
        Msg(Summary(0, 0, 0)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"x", L"*.*", missing, 0, 0, 0, 0));
    // A file is no folder either.
    const std::wstring file = TreeFile(tree, L"plain.txt", "x");
    EXPECT_EQ(Msg(L"Error: Could not open folder: " + file + L"\r\n"), RunSearch(L"x", L"*.*", file, 1, 0, 0, 0)[1]);
    EXPECT_EQ(Msg(L"Error: Could not open folder: \r\n"), RunSearch(L"x", L"*.*", L"", 1, 0, 0, 0)[1]);
}

// ---------------------------------------------------------------------------
// Encodings: every file holds "\u00e9 needle" on its second line.

struct EncodedFile {
    const wchar_t* name;
    std::string (*encode)(const std::wstring&);
    const char* mark;
    int markLength;
    const wchar_t* encodingName;
    bool latin1Only; // the text must be Latin-1 (ANSI, or 16-bit found by its zero bytes)
};

std::string Identity(const std::wstring& s)
{
    return Utf8(s);
}

const EncodedFile kEncoded[] = {
    {L"ansi.txt", Ansi, "", 0, L"ANSI", true},
    {L"utf8.txt", Utf8, "", 0, L"UTF-8", false},
    {L"utf8bom.txt", Identity, "\xEF\xBB\xBF", 3, L"UTF-8", false},
    {L"utf16le.txt", Utf16Le, "", 0, L"UTF-16LE", true},
    {L"utf16lebom.txt", Utf16Le, "\xFF\xFE", 2, L"UTF-16LE", false},
    {L"utf16be.txt", Utf16Be, "", 0, L"UTF-16BE", true},
    {L"utf16bebom.txt", Utf16Be, "\xFE\xFF", 2, L"UTF-16BE", false},
    {L"utf32le.txt", Utf32Le, "\xFF\xFE\0\0", 4, L"", false},
    {L"utf32be.txt", Utf32Be, "\0\0\xFE\xFF", 4, L"", false},
    {L"utf7.txt", Utf7, "+/v8-", 5, L"UTF7", false},
};

TEST(Search, EveryEncodingWithAndWithoutMark)
{
    qmtest::TempDir tree{"qmfif"};
    // Beyond Latin-1 the line also holds a character outside the BMP (two
    // UTF-16 units) before a second hit.
    const std::wstring wide = L"first line\r\n\u00e9 needle \u0436 \U0001F600 needle\r\nlast";
    const std::wstring latin1 = L"first line\r\n\u00e9 needle \u00fe\r\nlast";
    for (const EncodedFile& f : kEncoded) {
        const std::wstring content = f.latin1Only ? latin1 : wide;
        const std::wstring line2 = content.substr(12, content.find(L"\r\n", 12) + 2 - 12);
        const std::string bytes = std::string(f.mark, static_cast<size_t>(f.markLength)) + f.encode(content);
        const std::wstring path = TreeFile(tree, f.name, bytes);
        SCOPED_TRACE(std::string(f.name, f.name + wcslen(f.name)));

        std::vector<std::wstring> expectedHits = {Hit(path, 2, 2, line2)};
        if (!f.latin1Only)
            expectedHits.push_back(Hit(path, 2, 14, line2));
        std::vector<std::wstring> calls = RunSearch(L"needle", f.name, tree.WidePath(), 0, 1, 0, 0);
        ASSERT_EQ(expectedHits.size() + 3, calls.size());
        EXPECT_EQ(expectedHits, std::vector<std::wstring>(calls.begin() + 1, calls.end() - 2));

        // The regular-expression search names the encoding, and finds the
        // accented letter in either case.
        const std::wstring stars = std::wstring(44, L'*') + L"\r\n";
        calls = RunSearch(L"\u00c9 n[a-z]*", f.name, tree.WidePath(), 0, 0, 0, 1);
        ASSERT_EQ(7u, calls.size());
        EXPECT_EQ(Msg(L"Processing file:   " + path + L"               Encoding:   " + f.encodingName + L"\r\n"),
                  calls[2]);
        EXPECT_EQ(Hit(path, 2, 0, line2), calls[4]);
    }
}

// Folders and files named in any language are searched and reported whole,
// and the reported path opens through the program's UTF-8 narrow functions
// (no short-name detour). A file without a mark is read in the system's
// legacy ANSI code page, not in the program's own.
TEST(Search, NamesInAnyLanguageAndLegacyAnsiFiles)
{
    ASSERT_EQ((UINT)CP_UTF8, GetACP()) << "the test program's manifest sets the UTF-8 code page";
    qmtest::TempDir tree{"qmfif"};
    const std::wstring folder = L"\u65e5\u672c \u03b1\u03b2 \U0001F600";
    struct Case {
        const wchar_t* name;
        std::string bytes;
    };
    const Case cases[] = {
        {L"\u65e5\u672c\u8a9e.cpp", Ansi(L"le caf\u00e9 noir\r\n")},
        {L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt", Utf8(L"le caf\u00e9 \u03b1\r\n")},
        {L"\U0001F600.txt", "\xFF\xFE" + Utf16Le(L"le caf\u00e9 \U0001F600\r\n")},
    };
    for (const Case& c : cases) {
        const std::wstring path = TreeFile(tree, folder + L"\\" + c.name, c.bytes);
        SCOPED_TRACE(Utf8(c.name));
        const std::vector<std::wstring> calls = RunSearch(L"caf\u00e9", c.name, tree.WidePath(), 1, 1, 0, 0);
        ASSERT_EQ(4u, calls.size()); // header, the hit, summary, end
        const HitParts h = ParseHit(calls[1]);
        EXPECT_EQ(Long(path), Long(h.path));
        EXPECT_EQ(3, h.pos);

        const std::string narrow = Utf8(h.path);
        HANDLE file = CreateFileA(narrow.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file) << narrow;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
}

// A file without a mark whose head is all ASCII is read as the editor reads
// it: UTF-8 when its first other bytes (in the first block read or a later
// one) are UTF-8, the legacy ANSI code page when they are not.
TEST(Search, Utf8BeyondAnAsciiHead)
{
    qmtest::TempDir tree{"qmfif"};
    struct Case {
        const wchar_t* name;
        int headLines; // ASCII lines of 50 bytes before the text
        bool utf8;
    };
    const Case cases[] = {
        {L"short.txt", 30, true},   // past the detector's window, in the first block
        {L"long.txt", 25000, true}, // in a later block (the first holds 1 MB)
        {L"ansi.txt", 30, false},   // a legacy ANSI letter after the same head
        {L"ansi2.txt", 25000, false},
    };
    const std::wstring text = L"le caf\u00e9 noir\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        std::string bytes;
        for (int i = 0; i < c.headLines; ++i)
            bytes += std::string(47, 'a') + ";\r\n";
        bytes += c.utf8 ? Utf8(text) : Ansi(text);
        const std::wstring path = TreeFile(tree, c.name, bytes);
        const int line = c.headLines + 1;
        EXPECT_EQ(std::vector<std::wstring>({Hit(path, line, 3, text)}),
                  HitsOf(RunSearch(L"caf\u00e9", c.name, tree.WidePath(), 0, 1, 0, 0)));
        const std::vector<std::wstring> calls = RunSearch(L"caf\u00c9", c.name, tree.WidePath(), 0, 0, 0, 1);
        ASSERT_EQ(7u, calls.size());
        EXPECT_EQ(Msg(L"Processing file:   " + path + L"               Encoding:   " + (c.utf8 ? L"UTF-8" : L"ANSI") +
                      L"\r\n"),
                  calls[2]);
        EXPECT_EQ(Hit(path, line, 3, text), calls[4]);
    }
}

TEST(Search, Utf7MarkRunningIntoTheText)
{
    // "+/v8" holds the mark and two bits of the next character when that one
    // is not plain ASCII: the run must be decoded as a whole.
    qmtest::TempDir tree{"qmfif"};
    const std::string bytes = Utf7(L"\ufeff\u00e9 needle\r\nneedle");
    ASSERT_EQ("+/v", bytes.substr(0, 3));
    ASSERT_NE('-', bytes[4]) << bytes;
    const std::wstring path = TreeFile(tree, L"u7.txt", bytes);
    const std::vector<std::wstring> calls = RunSearch(L"needle", L"u7.txt", tree.WidePath(), 0, 1, 0, 0);
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(Hit(path, 1, 2, L"\u00e9 needle\r\n"), calls[1]);
    EXPECT_EQ(Hit(path, 2, 0, L"needle"), calls[2]);
}

TEST(Search, UnreadableMarksAreReportedNotSearched)
{
    struct Case {
        const wchar_t* name;
        std::string bytes;
        const wchar_t* encoding;
    } cases[] = {
        {L"scsu.txt", "\x0E\xFE\xFFneedle\r\n", L"SCSU"},
        {L"bocu.txt", "\xFB\xEE\x28needle\r\n", L"BOCU-1"},
        {L"ebcdic.txt", "\xDD\x73\x66\x73needle\r\n", L"UTF-EBCDIC"},
    };
    for (const Case& c : cases) {
        qmtest::TempDir tree{"qmfif"};
        const std::wstring path = TreeFile(tree, c.name, c.bytes);
        const std::vector<std::wstring> expected = {
            Msg(L"Find all \"needle\",  \"" + std::wstring(c.name) + L"\"" + In(tree.WidePath())),
            Msg(L"Error: Unsupported encoding (" + std::wstring(c.encoding) + L"), file not searched: " + path +
                L"\r\n"),
            Msg(Summary(0, 0, 1)),
            Fin(),
        };
        EXPECT_EQ(expected, RunSearch(L"needle", c.name, tree.WidePath(), 0, 0, 0, 0));
    }
}

TEST(Search, TinyAndOddFiles)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring one = TreeFile(tree, L"one.txt", "x");
    TreeFile(tree, L"empty.txt", "");
    const std::wstring zeros = TreeFile(tree, L"zeros.txt", std::string("a\0x\0b\r\nx", 8));
    const std::wstring noEnd = TreeFile(tree, L"noend.txt", "abc\r\nlast x");
    const std::wstring crlf = TreeFile(tree, L"crlf.txt", "\r\n\r\nx\r\n");
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"x\", Case sensitive  \"*.txt\"" + In(tree.WidePath())),
        Hit(crlf, 3, 0, L"x\r\n"),
        Hit(noEnd, 2, 5, L"last x"),
        Hit(one, 1, 0, L"x"),
        Hit(zeros, 1, 2, L"a.x.b\r\n"),
        Hit(zeros, 2, 0, L"x"),
        Msg(Summary(5, 4, 5)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"x", L"*.txt", tree.WidePath(), 0, 1, 0, 0));
}

// Data files that begin with a run of zero bytes are searched as the bytes
// they are, as grep and the editor take them: the text in them is found.
TEST(Search, DataFilesThatBeginWithZeros)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring zeros =
        TreeFile(tree, L"zeros.dat", std::string(2048, '\0') + "hello needle world\n" + std::string(100, '\0'));
    const std::wstring sparse = TreeFile(tree, L"sparse.dat", "\x01" + std::string(3000, '\0') + "needle\n");
    const std::vector<std::wstring> hits = HitsOf(RunSearch(L"needle", L"*.dat", tree.WidePath(), 0, 1, 0, 0));
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ(sparse, ParseHit(hits[0]).path);
    EXPECT_EQ(3001, ParseHit(hits[0]).pos);
    EXPECT_EQ(zeros, ParseHit(hits[1]).path);
    EXPECT_EQ(2054, ParseHit(hits[1]).pos);
}

// Files whose lines end in CR alone (as the editor saves them when asked):
// each line is a line of its own, its number and position as the editor
// shows them, in bytes and in 16-bit units, with and without a finder,
// plain and as a regular expression anchored at the line's start.
TEST(Search, LinesEndingInCarriageReturnsAlone)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring cr = TreeFile(tree, L"cr.txt", "one\rtwo x\rthree\rx four\r");
    const std::wstring crNoEnd = TreeFile(tree, L"crnoend.txt", "a\rb\r\rx");
    const std::wstring wide = TreeFile(tree, L"wide.txt", std::string("\xFF\xFE" "a\0\r\0x\0\r\0", 10));
    // Lines that end in CR LF; a CR that no LF follows ends a line in any
    // file, as in the editor: in an LF file, in a CR LF file (also in lines
    // that are skipped before a match, and in "\r\r\n") and in UTF-16.
    const std::wstring crlf = TreeFile(tree, L"crlf.txt", "a\r\nx\r\n");
    const std::wstring lf = TreeFile(tree, L"lf.txt", "a\n1\r2 x\n");
    const std::wstring stray = TreeFile(tree, L"stray.txt", "a\rb\r\nc\rd\r\nx\r\n");
    const std::wstring doubled = TreeFile(tree, L"doubled.txt", "a\r\r\nb\r\r\nx c\r\r\n");
    const std::wstring wideStray =
        TreeFile(tree, L"widestray.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0x\0\r\0\n\0", 18));
    // Where the reader's first block ends (it reads 1 MiB at a time): the CR
    // of a CR LF as its last byte, and a stray CR there.
    std::string filler;
    for (int i = 0; i < 10485; ++i)
        filler += std::string(98, 'h') + "\r\n";
    filler += std::string(75, 'h');
    ASSERT_EQ(static_cast<size_t>(1 << 20) - 1, filler.size());
    const std::wstring edge = TreeFile(tree, L"edge.txt", filler + "\r\nx\r\n");
    const std::wstring edgeStray = TreeFile(tree, L"edgestray.txt", filler + "\ry\r\nx\r\n");
    for (int regex = 0; regex < 2; ++regex) {
        SCOPED_TRACE(regex ? "regular expression" : "plain text");
        const std::vector<std::wstring> calls =
            RunSearch(regex ? L"^x" : L"x", L"*.txt", tree.WidePath(), 0, 1, 0, regex);
        std::vector<std::wstring> hits;
        for (const std::wstring& c : calls)
            if (c.compare(0, 2, L"H|") == 0)
                hits.push_back(c);
        std::vector<std::wstring> expected = {
            Hit(cr, 4, 0, L"x four\r"),
            Hit(crlf, 2, 0, L"x\r\n"),
            Hit(crNoEnd, 4, 0, L"x"),
            Hit(wide, 2, 0, L"x\r"),
            Hit(stray, 5, 0, L"x\r\n"),
            Hit(doubled, 5, 0, L"x c\r"),
            Hit(wideStray, 3, 0, L"x\r\n"),
            Hit(edge, 10487, 0, L"x\r\n"),
            Hit(edgeStray, 10488, 0, L"x\r\n"),
        };
        if (!regex) {
            expected.push_back(Hit(cr, 2, 4, L"two x\r"));
            expected.push_back(Hit(lf, 3, 2, L"2 x\n"));
        }
        std::sort(hits.begin(), hits.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, hits);
    }
}

// Lines end the same way all through a file: a file whose first megabyte
// (more than a read block) ends its lines in CR alone and whose later lines
// end in LF or CR LF has every later line on the line the editor shows.
TEST(Search, LineEndsChangingPastTheFirstReadBlock)
{
    qmtest::TempDir tree{"qmfif"};
    std::wstring text;
    for (int k = 1; k <= 120000; ++k)
        text += L"line " + std::to_wstring(k) + L"\r";
    text += L"a\nneedle here\nneedle again\r\nlast needle";
    const struct {
        const wchar_t* name;
        std::string bytes;
    } files[] = {
        {L"ansi.txt", Ansi(text)},
        {L"utf16.txt", "\xFF\xFE" + Utf16Le(text)},
    };
    const struct {
        const wchar_t* pattern;
        int regex;
        std::vector<std::pair<int, int>> hits; // line, position
    } cases[] = {
        {L"needle", 0, {{120002, 0}, {120003, 0}, {120004, 5}}},
        {L"^needle", 1, {{120002, 0}, {120003, 0}}},
    };
    for (const auto& f : files) {
        TreeFile(tree, f.name, f.bytes);
        for (const auto& c : cases) {
            SCOPED_TRACE(Utf8(std::wstring(f.name) + L" " + c.pattern));
            const std::vector<std::wstring> hits = HitsOf(RunSearch(c.pattern, f.name, tree.WidePath(), 0, 1, 0, c.regex));
            std::vector<std::pair<int, int>> got;
            for (const std::wstring& h : hits)
                got.emplace_back(ParseHit(h).line, ParseHit(h).pos);
            EXPECT_EQ(c.hits, got);
        }
    }
}

TEST(Search, LongLinesKeepTheirLineNumbers)
{
    qmtest::TempDir tree{"qmfif"};
    // A line of 20000 bytes, then more lines: numbers stay right.
    std::string text(20000, 'h');
    text += "needle\r\nneedle\r\n";
    const std::wstring wide20k = std::wstring(20000, L'h') + L"needle\r\n";
    const std::wstring twenty = TreeFile(tree, L"a20k.txt", text);
    // A line longer than a piece (65536 bytes here): a hit at character
    // 150000 keeps line 1 and its place in the whole line; the text is the
    // piece holding it.
    std::wstring huge(200000, L'\u00e9');
    huge.replace(150000, 6, L"needle");
    const std::wstring hugePath = TreeFile(tree, L"b200k.txt", "\xEF\xBB\xBF" + Utf8(huge + L"\nneedle"));
    const std::vector<std::wstring> calls = RunSearch(L"needle", L"*.txt", tree.WidePath(), 0, 1, 0, 0);
    ASSERT_EQ(7u, calls.size());
    EXPECT_EQ(Hit(twenty, 1, 20000, wide20k), calls[1]);
    EXPECT_EQ(Hit(twenty, 2, 0, L"needle\r\n"), calls[2]);
    const HitParts h = ParseHit(calls[3]);
    EXPECT_EQ(hugePath, h.path);
    EXPECT_EQ(1, h.line);
    EXPECT_EQ(150000, h.pos);
    const size_t at = h.text.find(L"needle");
    ASSERT_NE(std::wstring::npos, at);
    ASSERT_LE(at, 150000u);
    EXPECT_LE(h.text.size(), 65536u);
    EXPECT_GT(h.text.size(), 30000u);
    EXPECT_EQ(0, huge.compare(150000 - at, h.text.size(), h.text)) << "the text is a piece of the line";
    EXPECT_EQ(Hit(hugePath, 2, 0, L"needle"), calls[4]);
}

// A line longer than a piece has its start only in its first piece and its
// end only in its last: "^" and "$" find nothing where the line was cut.
TEST(Search, LineStartAndEndOnlyWhereTheLongLineHasThem)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring line = std::wstring(200000, L'x') + L"\r\n";
    const struct {
        const wchar_t* name;
        std::string bytes;
    } files[] = {
        {L"ansi.txt", Ansi(line)},
        {L"utf16.txt", "\xFF\xFE" + Utf16Le(line)},
    };
    const struct {
        const wchar_t* pattern;
        int pos; // of the only hit
    } cases[] = {
        {L"^x", 0},
        {L"x$", 199999},
        {L"^", 0},
    };
    for (const auto& f : files) {
        const std::wstring path = TreeFile(tree, f.name, f.bytes);
        for (const auto& c : cases) {
            SCOPED_TRACE(Utf8(std::wstring(f.name) + L" " + c.pattern));
            const std::vector<std::wstring> hits = HitsOf(RunSearch(c.pattern, f.name, tree.WidePath(), 0, 1, 0, 1));
            ASSERT_EQ(1u, hits.size());
            EXPECT_EQ(1, ParseHit(hits[0]).line);
            EXPECT_EQ(c.pos, ParseHit(hits[0]).pos);
        }
    }
}

// The last line of a file often has no line end: "$" finds its end all the
// same, in short lines and in one longer than a piece, in byte and 16-bit
// files.
TEST(Search, LineEndOfALastLineThatHasNone)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring longLine = std::wstring(100000, L'y') + L"x";
    const struct {
        const wchar_t* name;
        std::string bytes;
        std::vector<std::pair<int, int>> hits; // line, position
    } files[] = {
        {L"short.txt", Ansi(L"a x\nb x"), {{1, 2}, {2, 2}}},
        {L"cr.txt", Ansi(L"a x\rb x"), {{1, 2}, {2, 2}}},
        {L"wide.txt", "\xFF\xFE" + Utf16Le(L"a x\r\nb x"), {{1, 2}, {2, 2}}},
        {L"long.txt", Ansi(L"a x\n" + longLine), {{1, 2}, {2, 100000}}},
        {L"longwide.txt", "\xFF\xFE" + Utf16Le(longLine), {{1, 100000}}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(Utf8(f.name));
        TreeFile(tree, f.name, f.bytes);
        const std::vector<std::wstring> hits = HitsOf(RunSearch(L"x$", f.name, tree.WidePath(), 0, 1, 0, 1));
        std::vector<std::pair<int, int>> got;
        for (const std::wstring& h : hits)
            got.emplace_back(ParseHit(h).line, ParseHit(h).pos);
        EXPECT_EQ(f.hits, got);
    }
}

TEST(Search, LinesLongerThanAReadBlock)
{
    // 2.5 million characters on line 1 (more than one 1 MB read), hits far
    // apart, then a short line: in a byte file and in a 16-bit one.
    qmtest::TempDir tree{"qmfif"};
    std::wstring line(2500000, L'h');
    line.replace(1000000, 6, L"needle");
    line.replace(2400000, 6, L"needle");
    const std::wstring text = line + L"\nneedle";
    const std::wstring ansi = TreeFile(tree, L"a.txt", Ansi(text));
    const std::wstring wide = TreeFile(tree, L"w.txt", "\xFF\xFE" + Utf16Le(text));
    for (const std::wstring& path : {ansi, wide}) {
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        const std::vector<std::wstring> calls = RunSearch(L"needle", name, tree.WidePath(), 0, 1, 0, 0);
        ASSERT_EQ(6u, calls.size());
        const int positions[2] = {1000000, 2400000};
        for (int k = 0; k < 2; ++k) {
            const HitParts h = ParseHit(calls[1 + k]);
            EXPECT_EQ(1, h.line);
            EXPECT_EQ(positions[k], h.pos);
            // The text is the piece of the line that holds the hit.
            const size_t at = h.text.find(L"needle");
            ASSERT_NE(std::wstring::npos, at);
            EXPECT_LE(h.text.size(), 65536u);
            EXPECT_EQ(0, line.compare(static_cast<size_t>(h.pos) - at, h.text.size(), h.text));
        }
        EXPECT_EQ(Hit(path, 2, 0, L"needle"), calls[3]);
        EXPECT_EQ(Msg(Summary(3, 1, 1)), calls[4]);
    }
}

// A match that begins in one piece of a long line and ends in the next is
// found once, at its place; a search resumes behind it, and a word's edges
// are judged across the cut. Pieces are 65536 characters here (ASCII and
// 16-bit text), also past the first read block.
TEST(Search, MatchesAcrossThePiecesOfALongLine)
{
    qmtest::TempDir tree{"qmfif"};
    std::wstring line(2200000, L'h');
    auto put = [&](size_t at, const wchar_t* text) { line.replace(at, wcslen(text), text); };
    put(65533, L"needle");            // across the first cut
    put(131066, L"qqqqqqqqqq");       // ten q across the second
    put(196607, L"xneedle ");         // "needle" begins a piece, a letter before it
    put(262140, L" needle ");         // a whole word across the fourth cut
    put(1048573, L"needle");          // across a cut past the first read block
    put(2097149, L"needle");          // and one more
    const std::wstring text = line + L"\u00e9\r\nend";
    const struct {
        const wchar_t* name;
        std::string bytes;
    } files[] = {
        {L"ansi.txt", Ansi(text)},
        {L"utf8.txt", "\xEF\xBB\xBF" + Utf8(text)},
        {L"utf16.txt", "\xFF\xFE" + Utf16Le(text)},
        {L"utf16be.txt", "\xFE\xFF" + Utf16Be(text)},
    };
    const std::vector<int> needles = {65533, 196608, 262141, 1048573, 2097149};
    const struct {
        const wchar_t* pattern;
        int caseSensitive, wholeWords, regex;
        std::vector<int> positions; // all on line 1
    } cases[] = {
        {L"needle", 1, 0, 0, needles},
        {L"NEEDLE", 0, 0, 0, needles},
        {L"needle", 1, 1, 0, {262141}},
        {L"\\<needle\\>", 1, 0, 1, {262141}},
        {L"ne*dle", 1, 0, 1, needles},
        {L"q+", 1, 0, 1, {131066}},
        {L"qq", 1, 0, 0, {131066, 131068, 131070, 131072, 131074}},
        {L"qq", 1, 0, 1, {131066, 131068, 131070, 131072, 131074}},
    };
    for (const auto& f : files) {
        TreeFile(tree, f.name, f.bytes);
        for (const auto& c : cases) {
            SCOPED_TRACE(Utf8(std::wstring(f.name) + L" " + c.pattern));
            const std::vector<std::wstring> hits =
                HitsOf(RunSearch(c.pattern, f.name, tree.WidePath(), 0, c.caseSensitive, c.wholeWords, c.regex));
            std::vector<int> got;
            for (const std::wstring& h : hits) {
                EXPECT_EQ(1, ParseHit(h).line);
                got.push_back(ParseHit(h).pos);
            }
            EXPECT_EQ(c.positions, got);
        }
    }
}

TEST(Search, Utf8SequencesAreNeverSplit)
{
    // A line of 'x' and then two-byte characters, so that a cut after a
    // whole number of 64 KB would fall inside a character.
    qmtest::TempDir tree{"qmfif"};
    const std::wstring line = L"x" + std::wstring(100000, L'\u00e9') + L"needle";
    const std::wstring path = TreeFile(tree, L"u.txt", "\xEF\xBB\xBF" + Utf8(line + L"\n"));
    std::vector<std::wstring> calls = RunSearch(L"\u00e9needle", L"u.txt", tree.WidePath(), 0, 1, 0, 0);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(100000, ParseHit(calls[1]).pos);
    calls = RunSearch(L"\ufffd", L"u.txt", tree.WidePath(), 0, 1, 0, 0);
    EXPECT_EQ(3u, calls.size()) << "a split sequence would decode to U+FFFD";
    calls = RunSearch(L"x\u00e9", L"u.txt", tree.WidePath(), 0, 1, 0, 0);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(0, ParseHit(calls[1]).pos);
}

TEST(Search, FileThatCannotBeOpened)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring locked = TreeFile(tree, L"locked.txt", "needle\n");
    const std::wstring open = TreeFile(tree, L"open.txt", "needle\n");
    HANDLE hold = CreateFileW(Long(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"needle\",  \"*.txt\"" + In(tree.WidePath())),
        Msg(L"Error: Could not open file: "),
        Msg(locked),
        Msg(L"\r\n"),
        Hit(open, 1, 0, L"needle\n"),
        Msg(Summary(1, 1, 2)),
        Fin(),
    };
    EXPECT_EQ(expected, RunSearch(L"needle", L"*.txt", tree.WidePath(), 0, 0, 0, 0));
    CloseHandle(hold);
}

TEST(Search, FilesOthersAreWritingCanBeSearched)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring log = TreeFile(tree, L"log.txt", "needle\n");
    HANDLE writer = CreateFileW(Long(log).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    const std::vector<std::wstring> calls = RunSearch(L"needle", L"*.txt", tree.WidePath(), 0, 0, 0, 0);
    CloseHandle(writer);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(Hit(log, 1, 0, L"needle\n"), calls[1]);
}

TEST(Search, PathsFarBeyondMaxPath)
{
    qmtest::TempDir tree{"qmfif"};
    // As deep as the file system allows, up to past 4096 characters.
    std::wstring folder = tree.WidePath();
    int levels = 0;
    while (folder.size() < 4200) {
        const std::wstring next = folder + L"\\" + std::wstring(120, static_cast<wchar_t>(L'a' + levels % 26));
        if (!CreateDirectoryW(Long(next).c_str(), nullptr))
            break;
        folder = next;
        ++levels;
    }
    std::wstring file;
    for (int n = 40; n > 0; --n) {
        const std::wstring candidate = folder + L"\\" + std::wstring(static_cast<size_t>(n - 4), L'f') + L".txt";
        if (WriteBytes(candidate, "deep needle\n")) {
            file = candidate;
            break;
        }
    }
    ASSERT_FALSE(file.empty());
    ASSERT_GT(file.size(), 3000u) << "the platform should allow long paths";

    std::vector<std::wstring> calls = RunSearch(L"needle", L"*.txt", tree.WidePath(), 1, 0, 0, 0);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(Hit(file, 1, 5, L"deep needle\n"), calls[1]);

    // The start folder itself may be as long as the limit: pad the deepest
    // folder with "\." steps to exactly 4095 characters.
    std::wstring padded = folder;
    while (padded.size() + 2 <= CFindInFiles::MaxArgumentLength)
        padded += L"\\.";
    if (padded.size() < CFindInFiles::MaxArgumentLength)
        padded += L"\\";
    ASSERT_EQ(static_cast<size_t>(CFindInFiles::MaxArgumentLength), padded.size());
    calls = RunSearch(L"needle", L"*.txt", padded, 0, 0, 0, 0);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(Hit(file, 1, 5, L"deep needle\n"), calls[1]);
}

TEST(Search, WholeWordsAndCase)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring f = TreeFile(tree, L"w.txt", "Word words sword word_ (word) WORD\r\n");
    const std::vector<std::wstring> calls = RunSearch(L"word", L"w.txt", tree.WidePath(), 0, 0, 1, 0);
    const std::wstring line = L"Word words sword word_ (word) WORD\r\n";
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"word\", Whole words \"w.txt\"" + In(tree.WidePath())),
        Hit(f, 1, 0, line),
        Hit(f, 1, 24, line),
        Hit(f, 1, 30, line),
        Msg(Summary(3, 1, 1)),
        Fin(),
    };
    EXPECT_EQ(expected, calls);
}

TEST(Search, EmptyMatchesDoNotLoop)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring f = TreeFile(tree, L"z.txt", "ab\r\n\r\nc");
    const std::vector<std::wstring> calls = RunSearch(L"x*", L"z.txt", tree.WidePath(), 0, 1, 0, 1);
    const std::vector<std::wstring> hits = {calls.begin() + 4, calls.end() - 2};
    const std::vector<std::wstring> expected = {
        Hit(f, 1, 0, L"ab\r\n"),
        Hit(f, 1, 1, L"ab\r\n"),
        Hit(f, 3, 0, L"c"),
    };
    EXPECT_EQ(expected, hits);
    EXPECT_EQ(Msg(Summary(3, 1, 1)), calls[calls.size() - 2]);
}

TEST(Search, RegularExpressionsTakeCharactersBeyondTheBasicPlaneWhole)
{
    // An emoji is two units of the line: '.' and a negated class take it
    // whole, and a match never begins at its second half.
    qmtest::TempDir tree{"qmfif"};
    const std::wstring f =
        TreeFile(tree, L"e.txt", "\xEF\xBB\xBFx\xF0\x9F\x98\x80y \xF0\x9F\x8E\x89;\r\n");
    const std::wstring line = L"x\xD83D\xDE00y \xD83C\xDF89;\r\n";
    const struct {
        const wchar_t* pattern;
        int position;
    } cases[] = {{L"x.y", 0}, {L"[^ ];", 5}};
    for (const auto& c : cases) {
        const std::vector<std::wstring> calls = RunSearch(c.pattern, L"e.txt", tree.WidePath(), 0, 1, 0, 1);
        ASSERT_EQ(7u, calls.size()) << c.position;
        EXPECT_EQ(Hit(f, 1, c.position, line), calls[4]);
    }
}

TEST(Search, LineTooComplexIsReportedAndTheNextFileSearched)
{
    // Line 2 of a.txt needs more backtracking than a line may take: the
    // search names the file and line, leaves the rest of that file (line 3
    // is not searched) and goes on with b.txt.
    qmtest::TempDir tree{"qmfif"};
    const std::string hard(62, 'a');
    const std::wstring a = TreeFile(tree, L"a.txt", "aac\r\n" + hard + "\r\naac\r\n");
    const std::wstring b = TreeFile(tree, L"b.txt", "xaac\r\n");
    const std::wstring pattern = L"\\(a\\).*.*.*.*.*.*.*.*\\1c";
    const std::vector<std::wstring> expected = Calls({
        {Msg(L"Find all \"" + pattern + L"\", Case sensitive Regular Expressions  \"*.txt\"" + In(tree.WidePath()))},
        RegexFileHeader(a),
        {Hit(a, 1, 0, L"aac\r\n"),
         Msg(L"Error: " + a + L"(2): pattern too complex for this line, the rest of the file was not searched\r\n")},
        RegexFileHeader(b),
        {Hit(b, 1, 1, L"xaac\r\n"), Msg(Summary(2, 2, 2)), Fin()},
    });
    EXPECT_EQ(expected, RunSearch(pattern, L"*.txt", tree.WidePath(), 0, 1, 0, 1));
}

// ---------------------------------------------------------------------------
// The object's life: refusals, stopping, cleaning up, searching again.

TEST(Engine, RefusesWithoutAnyCallback)
{
    qmtest::TempDir tree{"qmfif"};
    TreeFile(tree, L"a.txt", "needle");
    const std::wstring limit(CFindInFiles::MaxArgumentLength, L'n');
    const std::wstring over(CFindInFiles::MaxArgumentLength + 1, L'n');
    struct Case {
        std::wstring text, masks, folder;
        bool withSink;
        int result;
    } cases[] = {
        {L"", L"*.txt", tree.WidePath(), true, 0},
        {over, L"*.txt", tree.WidePath(), true, 0},
        {L"needle", over, tree.WidePath(), true, 0},
        {L"needle", L"*.txt", tree.WidePath() + L"\\" + over, true, 0},
        {L"needle", L"*.txt", tree.WidePath(), false, 0},
        {limit, L"*.txt", tree.WidePath(), true, 1},
        {L"needle", L"*.txt;" + std::wstring(CFindInFiles::MaxArgumentLength - 6, L';'), tree.WidePath(), true, 1},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        CFindInFiles engine;
        EXPECT_EQ(c.result, engine.Find(c.text.c_str(), c.masks.c_str(), c.folder.c_str(), 1, 0, 0, 0,
                                        c.withSink ? &sink : nullptr))
            << "case " << (&c - cases);
        if (c.result) {
            EXPECT_TRUE(sink.Wait());
            EXPECT_EQ(Fin(), sink.Calls().back());
        } else {
            EXPECT_FALSE(sink.Wait(200));
            EXPECT_TRUE(sink.Calls().empty());
        }
        engine.Cleanup();
    }
}

TEST(Engine, StopSearchEndsBetweenFiles)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring first = TreeFile(tree, L"1.txt", "needle\nneedle\n");
    for (int i = 2; i <= 9; ++i)
        TreeFile(tree, std::to_wstring(i) + L".txt", "needle\n");
    RecordingSink sink;
    CFindInFiles engine;
    HANDLE inFirstFile = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sink.onMatch = [&](const wchar_t*, int line, int, const wchar_t*) {
        if (line == 1) {
            SetEvent(inFirstFile);
            WaitForSingleObject(stopped, 30000); // the owner stops us here
        }
    };
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(inFirstFile, 30000));
    engine.StopSearch();
    SetEvent(stopped);
    ASSERT_TRUE(sink.Wait());
    // The file being searched is finished; no other file is opened; the
    // last line says that the search was stopped.
    const std::vector<std::wstring> expected = {
        Msg(L"Find all \"needle\",  \"*.txt\"" + In(tree.WidePath())),
        Hit(first, 1, 0, L"needle\n"),
        Hit(first, 2, 0, L"needle\n"),
        Stopped(),
        Fin(),
    };
    EXPECT_EQ(expected, sink.Calls());
    engine.Cleanup();
    CloseHandle(inFirstFile);
    CloseHandle(stopped);
}

TEST(Engine, StopSearchEndsALineThatRunsLong)
{
    // Six hundred repetitions over a line of four million characters keep
    // the worker busy for a long while: StopSearch ends it inside that line,
    // and the rest of the file and every later file stay unsearched.
    qmtest::TempDir tree{"qmfif"};
    const std::wstring first = TreeFile(tree, L"1.txt", "ad\n" + std::string(4000000, 'a') + "d\nad\n");
    TreeFile(tree, L"2.txt", "ad\n");
    RecordingSink sink;
    CFindInFiles engine;
    HANDLE inFirstFile = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sink.onMatch = [&](const wchar_t*, int, int, const wchar_t*) { SetEvent(inFirstFile); };
    std::wstring pattern = L"a";
    for (int i = 0; i < 600; ++i)
        pattern += L".*";
    pattern += L"d";
    ASSERT_EQ(1, engine.Find(pattern.c_str(), L"*.txt", tree.WidePath().c_str(), 0, 1, 0, 1, &sink));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(inFirstFile, 30000));
    Sleep(200); // the worker is in line 2 now
    engine.StopSearch();
    ASSERT_TRUE(sink.Wait(30000)) << "the worker did not leave the line";
    const std::vector<std::wstring> calls = sink.Calls();
    ASSERT_GE(calls.size(), 3u);
    const std::vector<std::wstring> hits = {Hit(first, 1, 0, L"ad\n")};
    EXPECT_EQ(hits, sink.Hits()) << "nothing after the stop";
    EXPECT_EQ(Stopped(), calls[calls.size() - 2]);
    for (const std::wstring& c : calls)
        EXPECT_EQ(std::wstring::npos, c.find(L"too complex")) << "a stop is not a failure of the line";
    engine.Cleanup();
    CloseHandle(inFirstFile);
}

TEST(Engine, CleanupFromOnFinishedThenSearchAgain)
{
    // As the editor does: Cleanup as the last act of OnFinished; while the
    // worker runs, a second Find is refused and Cleanup frees nothing.
    qmtest::TempDir tree{"qmfif"};
    TreeFile(tree, L"a.txt", "needle\n");
    RecordingSink sink;
    CFindInFiles engine;
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sink.onMessage = [&](const wchar_t* text) {
        if (wcsncmp(text, L"Find all", 8) == 0)
            WaitForSingleObject(gate, 30000);
    };
    sink.onFinished = [&]() { engine.Cleanup(); };
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    EXPECT_EQ(0, engine.Find(L"other", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    engine.Cleanup(); // refused while the worker runs: it still reads the texts
    SetEvent(gate);
    ASSERT_TRUE(sink.Wait());
    const std::vector<std::wstring> first = sink.Calls();
    ASSERT_EQ(4u, first.size());

    for (int round = 0; round < 20; ++round) {
        sink.Reset();
        ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink)) << round;
        ASSERT_TRUE(sink.Wait());
        EXPECT_EQ(first, sink.Calls());
    }
    // Give the last worker a moment to leave, then the object can go.
    CloseHandle(gate);
}

TEST(Engine, CopiesCarryTheTextsNotTheWorker)
{
    qmtest::TempDir tree{"qmfif"};
    TreeFile(tree, L"a.txt", "needle\n");
    RecordingSink sink;
    CFindInFiles engine;
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    ASSERT_TRUE(sink.Wait());
    CFindInFiles copy(engine);
    CFindInFiles assigned;
    assigned = engine;
    engine.Cleanup();
    copy.Cleanup();
    assigned.Cleanup(); // three separate sets of buffers: no double free
    SUCCEED();
}

TEST(Engine, ExceptionsInTheSinkStopTheSearch)
{
    qmtest::TempDir tree{"qmfif"};
    TreeFile(tree, L"a.txt", "needle\n");
    TreeFile(tree, L"b.txt", "needle\n");
    RecordingSink sink;
    sink.onMatch = [](const wchar_t*, int, int, const wchar_t*) { throw 42; };
    CFindInFiles engine;
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    ASSERT_TRUE(sink.Wait());
    const std::vector<std::wstring> calls = sink.Calls();
    // The error is the last line: no summary follows.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(Msg(L"An error was encountered and the search has been stopped"), calls[2]);
    EXPECT_EQ(Fin(), calls[3]);
    engine.Cleanup();
}

TEST(Engine, InitialiseAfterASearch)
{
    qmtest::TempDir tree{"qmfif"};
    TreeFile(tree, L"a.txt", "needle\n");
    RecordingSink sink;
    CFindInFiles engine;
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    ASSERT_TRUE(sink.Wait());
    engine.Initialise();
    sink.Reset();
    ASSERT_EQ(1, engine.Find(L"needle", L"*.txt", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
    ASSERT_TRUE(sink.Wait());
    EXPECT_EQ(Msg(Summary(1, 1, 1)), sink.Calls()[2]);
    engine.Cleanup();
}

} // namespace
