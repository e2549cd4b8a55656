// Reading, converting and writing text files: byte-exact round trips of
// every encoding and line ending, across piece boundaries, and safe saving.
#include "coretest.h"
#include "encoding.h"
#include "textfile.h"

#include <fx/codepage.h>
#include <qmtest/filenames.h>
#include <qmtest/hostsystem.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

using coretest::FixturePath;
using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

std::string Utf16(const std::u16string& s, bool bigEndian, bool mark)
{
    std::string out;
    if (mark)
        out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : s) {
        char hi = (char)(u >> 8), lo = (char)(u & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

// Loads a file the way the document does.
TextIoResult Load(const std::string& path, int encoding, int mark, CMemoryText& text, int limit = TEXT_PIECE_LIMIT)
{
    TextFile file;
    if (!file.Open(path.c_str()))
        return TEXTIO_OPEN_FAILED;
    TextIoResult r = ReadAllText(file, encoding, mark, text, nullptr, limit);
    file.Close();
    text.IndexLines();
    return r;
}

// A source that records the pieces a save asks for.
class RecordingSource : public ITextSource {
public:
    explicit RecordingSource(CMemoryText& inner) : m_inner(inner) {}
    LONG_PTR GetLength() override { return m_inner.GetLength(); }
    LONG_PTR LineFromPosition(LONG_PTR p) override { return m_inner.LineFromPosition(p); }
    LONG_PTR GetLineEndPosition(LONG_PTR l) override { return m_inner.GetLineEndPosition(l); }
    void GetTextRange(LONG_PTR s, LONG_PTR e, char* b) override
    {
        ranges.push_back({s, e});
        m_inner.GetTextRange(s, e, b);
    }
    std::vector<std::pair<LONG_PTR, LONG_PTR>> ranges;

private:
    CMemoryText& m_inner;
};

} // namespace

// ---------------------------------------------------------------------------
// Fixture files: detection, load and save give back the same bytes, with
// pieces of the real size and with tiny pieces that cut through every
// character and surrogate pair.

struct FixtureCase {
    const char* file;
    int code;             // detected encoding
    int mark;             // detected mark length
    const char* expected; // the editor's text (fixture), or nullptr: the file's bytes
};

void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

class FixtureRoundTrip : public ::testing::TestWithParam<std::tuple<FixtureCase, int>> {};

TEST_P(FixtureRoundTrip, DetectLoadSaveIsByteExact)
{
    const FixtureCase& c = std::get<0>(GetParam());
    const int limit = std::get<1>(GetParam());
    const std::string path = FixturePath(std::string("text/") + c.file);
    const std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty()) << path;

    FileHeadDetector detector;
    ASSERT_EQ(detector.ReadFile(path.c_str()), 1);
    EXPECT_EQ(detector.GetCode(), c.code);
    EXPECT_EQ(detector.GetMarkLength(), c.mark);
    EXPECT_FALSE(detector.IsBinary());
    int encoding = detector.GetCode(), mark = detector.GetMarkLength();
    NormalizeLoadEncoding(encoding, mark);

    CMemoryText text;
    ASSERT_EQ(Load(path, encoding, mark, text, limit), TEXTIO_OK);
    const std::string expected = c.expected ? ReadBytes(FixturePath(std::string("text/") + c.expected)) : original;
    EXPECT_EQ(text.GetText(), expected);

    qmtest::TempDir temp;
    // Saved over a copy of the file, as a document saves under its own path.
    const std::string copy = temp.Path(c.file);
    WriteBytes(copy, original);
    TextFile file;
    ASSERT_EQ(SaveText(file, copy.c_str(), encoding, mark > 0, text, limit), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(copy), original);
}

static const FixtureCase kFixtures[] = {
    {"utf8-bom-crlf.txt", 0, 3, "expected-crlf.utf8"},
    {"utf8-bom-cr.txt", 0, 3, "expected-cr.utf8"},
    {"utf8-bom-lf.txt", 0, 3, "expected-lf.utf8"},
    {"utf8-nobom-crlf.txt", 0, 0, "expected-crlf.utf8"},
    {"utf8-nobom-cr.txt", 0, 0, "expected-cr.utf8"},
    {"utf8-nobom-lf.txt", 0, 0, "expected-lf.utf8"},
    {"utf16le-bom-crlf.txt", 1, 2, "expected-crlf.utf8"},
    {"utf16le-bom-cr.txt", 1, 2, "expected-cr.utf8"},
    {"utf16le-bom-lf.txt", 1, 2, "expected-lf.utf8"},
    {"utf16be-bom-crlf.txt", 2, 2, "expected-crlf.utf8"},
    {"utf16be-bom-cr.txt", 2, 2, "expected-cr.utf8"},
    {"utf16be-bom-lf.txt", 2, 2, "expected-lf.utf8"},
    {"utf16le-nobom-crlf.txt", 1, 0, "expected-latin-crlf.utf8"},
    {"utf16le-nobom-lf.txt", 1, 0, "expected-latin-lf.utf8"},
    {"utf16be-nobom-cr.txt", 2, 0, "expected-latin-cr.utf8"},
    {"utf16be-nobom-crlf.txt", 2, 0, "expected-latin-crlf.utf8"},
    {"ansi-crlf.txt", 3, 0, nullptr},
    {"ansi-cr.txt", 3, 0, nullptr},
    {"ansi-lf.txt", 3, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kFixtures),
                                            ::testing::Values((int)TEXT_PIECE_LIMIT, 64, 7, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<FixtureCase, int>>& info) {
                             std::string name = std::get<0>(info.param).file;
                             for (char& ch : name)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return name + "_piece" + std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Real piece boundaries (256000 bytes).

TEST(TextFilePieces, SurrogatePairSplitAcrossPieceBoundarySurvives)
{
    // Mark + 127998 units without a break fill the first read up to the
    // high half; the low half is the first unit of the next piece.
    for (bool bigEndian : {false, true}) {
        std::u16string units(127998, u'x');
        units += u"\U0001F600";
        units += u" tail \U0001D11E\n";
        const std::string bytes = Utf16(units, bigEndian, true);
        ASSERT_EQ(bytes.substr(255998, 2), bigEndian ? std::string("\xD8\x3D") : std::string("\x3D\xD8"));

        qmtest::TempDir temp;
        const std::string path = temp.Path("pair.txt");
        WriteBytes(path, bytes);
        CMemoryText text;
        ASSERT_EQ(Load(path, bigEndian ? 2 : 1, 2, text), TEXTIO_OK);
        EXPECT_EQ(text.GetText(), std::string(127998, 'x') + "\xF0\x9F\x98\x80 tail \xF0\x9D\x84\x9E\n");

        TextFile file;
        ASSERT_EQ(SaveText(file, path.c_str(), bigEndian ? 2 : 1, TRUE, text), TEXTIO_OK);
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(TextFilePieces, Utf16PiecesAreCutAtWholeUnits)
{
    // U+4E0A has the byte 0A (a line feed when read byte-wise) in its low
    // byte, and U+2020 is two blanks: neither is a place to cut.
    std::u16string units;
    for (int i = 0; i < 200000; ++i)
        units += (i % 3 == 0) ? u'\u4E0A' : (i % 3 == 1) ? u'\u2020'
                                                         : u'\u0A20';
    units += u"\r\nend";
    for (bool bigEndian : {false, true}) {
        const std::string bytes = Utf16(units, bigEndian, true);
        ASSERT_GT(bytes.size(), (size_t)TEXT_PIECE_LIMIT);
        qmtest::TempDir temp;
        const std::string path = temp.Path("units.txt");
        WriteBytes(path, bytes);
        CMemoryText text;
        ASSERT_EQ(Load(path, bigEndian ? 2 : 1, 2, text), TEXTIO_OK);
        TextFile file;
        ASSERT_EQ(SaveText(file, path.c_str(), bigEndian ? 2 : 1, TRUE, text), TEXTIO_OK);
        EXPECT_EQ(ReadBytes(path), bytes) << (bigEndian ? "big-endian" : "little-endian");
    }
}

TEST(TextFilePieces, MarkIsSkippedOnlyAtTheStartOfTheFile)
{
    // The second piece starts with U+FEFF, which is text, not a mark.
    std::u16string units(127999, u'y');
    units += u'\uFEFF';
    units += u"z";
    qmtest::TempDir temp;
    const std::string path = temp.Path("feff.txt");
    WriteBytes(path, Utf16(units, false, true));
    CMemoryText text;
    ASSERT_EQ(Load(path, 1, 2, text), TEXTIO_OK);
    EXPECT_EQ(text.GetText(), std::string(127999, 'y') + "\xEF\xBB\xBFz");
}

TEST(TextFilePieces, ChunksEndBeforeTheLastBreakOrBlank)
{
    qmtest::TempDir temp;
    const std::string path = temp.Path("chunks.txt");
    std::string content = std::string(255990, 'a') + " bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    WriteBytes(path, content);
    TextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::vector<char> buffer(TEXT_PIECE_LIMIT + 1);
    ASSERT_EQ(file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT), 1);
    EXPECT_EQ(file.GetChunkLength(), 255990);
    EXPECT_EQ(buffer[255990], '\0');
    ASSERT_EQ(file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT), 1);
    EXPECT_EQ(std::string(buffer.data(), (size_t)file.GetChunkLength()), content.substr(255990));
    EXPECT_EQ(file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT), 0);
    EXPECT_FALSE(file.HasReadError());

    // 256000 bytes without a break or blank are taken whole.
    file.Close();
    WriteBytes(path, std::string(TEXT_PIECE_LIMIT + 10, 'q'));
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_EQ(file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT), 1);
    EXPECT_EQ(file.GetChunkLength(), (int)TEXT_PIECE_LIMIT);
}

// The line estimate that sizes the editing component's line index: exact
// for a small file, close for large ones whose lines grow or shrink along
// the file (a generated source's numbers get longer), and it leaves the
// reading position where it was.
TEST(TextFilePieces, LineFeedEstimate)
{
    auto lines = [](size_t nBytes, const std::function<size_t(size_t)>& lengthOf) {
        std::string text;
        for (size_t i = 0; text.size() < nBytes; ++i)
            text += std::string(lengthOf(i), 'x') + "\r\n";
        return text;
    };
    struct Case {
        const char* name;
        std::string content;
        double tolerance; // of the true count
    } cases[] = {
        {"Empty", "", 0},
        {"Small", "one\ntwo\r\nthree\rfour\n\n", 0},
        {"JustAboveTheSamples", lines(16 * 32 * 1024 + 100, [](size_t i) { return i % 50; }), 0.01},
        {"EvenLines", lines(4000000, [](size_t i) { return 10 + i % 31; }), 0.01},
        {"GrowingLines", lines(4000000, [](size_t i) { return 5 + i / 4000; }), 0.03},
        {"ShrinkingLines", lines(4000000, [](size_t i) { return i < 80000 ? 60 - i / 2000 : 20; }), 0.01},
    };
    qmtest::TempDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.Path("lines.txt");
        WriteBytes(path, c.content);
        const double actual = (double)std::count(c.content.begin(), c.content.end(), '\n');
        TextFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        std::vector<char> buffer(TEXT_PIECE_LIMIT + 1);
        const int nFirst = file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT);
        const std::string first(buffer.data(), nFirst ? (size_t)file.GetChunkLength() : 0);
        const double estimate = (double)file.EstimateLineFeeds();
        EXPECT_LE(std::abs(estimate - actual), actual * c.tolerance) << "estimate " << estimate << ", lines " << actual;
        // Reading goes on after the first piece.
        std::string rest;
        while (file.ReadChunk(buffer.data(), TEXT_PIECE_LIMIT))
            rest.append(buffer.data(), (size_t)file.GetChunkLength());
        EXPECT_TRUE(first + rest == c.content);
        file.Close();
    }
}

TEST(TextFilePieces, SavePiecesEndAtLineEnds)
{
    // Exactly one piece of text is written in one piece; one byte more
    // gives two, the first ending at the end of a line.
    std::string text;
    while (text.size() < TEXT_PIECE_LIMIT)
        text += "0123456789abcdefghijklmnopqrstuvwxyz\r\n";
    text.resize(TEXT_PIECE_LIMIT);
    qmtest::TempDir temp;
    const std::string path = temp.Path("pieces.txt");

    CMemoryText exact(text);
    RecordingSource exactSource(exact);
    TextFile file;
    ASSERT_EQ(SaveText(file, path.c_str(), 3, FALSE, exactSource), TEXTIO_OK);
    ASSERT_EQ(exactSource.ranges.size(), 1u);
    EXPECT_EQ(ReadBytes(path), text);

    CMemoryText longer(text + "X");
    RecordingSource longerSource(longer);
    ASSERT_EQ(SaveText(file, path.c_str(), 3, FALSE, longerSource), TEXTIO_OK);
    ASSERT_EQ(longerSource.ranges.size(), 2u);
    const LONG_PTR cut = longerSource.ranges[0].second;
    EXPECT_EQ(text.substr((size_t)cut, 2), "\r\n");
    EXPECT_EQ(longerSource.ranges[1].first, cut);
    EXPECT_EQ(ReadBytes(path), text + "X");
}

TEST(TextFilePieces, LineLongerThanAPieceIsWrittenWhole)
{
    // One line of 600000 bytes of four-byte characters, between two short
    // lines: the pieces must move forward and keep characters whole.
    std::string line;
    while (line.size() < 600000)
        line += "ab\xF0\x9F\x98\x80";
    const std::string text = "first\n" + line + "\nlast";
    std::u16string units = u"first\n";
    for (size_t i = 0; i < line.size() / 6; ++i)
        units += u"ab\U0001F600";
    units += u"\nlast";

    struct Case {
        int encoding;
        std::string expected;
    } cases[] = {
        {0, "\xEF\xBB\xBF" + text},
        {3, text},
        {1, Utf16(units, false, true)},
        {2, Utf16(units, true, true)},
    };
    for (const Case& c : cases) {
        qmtest::TempDir temp;
        const std::string path = temp.Path("long.txt");
        CMemoryText source(text);
        TextFile file;
        ASSERT_EQ(SaveText(file, path.c_str(), c.encoding, TRUE, source), TEXTIO_OK) << c.encoding;
        EXPECT_TRUE(ReadBytes(path) == c.expected) << "encoding " << c.encoding;
        CMemoryText back;
        ASSERT_EQ(Load(path, c.encoding, c.encoding == ENC_UTF8 ? 3 : c.encoding == ENC_ANSI ? 0
                                                                                             : 2,
                       back),
                  TEXTIO_OK);
        EXPECT_TRUE(back.GetText() == text) << "encoding " << c.encoding;
    }
}

// ---------------------------------------------------------------------------
// Converters.

TEST(ReadConverter, MarkLengthComesFromTheCaller)
{
    // A UTF-8 file opened with mark length 3 loses its first three bytes,
    // mark or not; ANSI never skips. A mark longer than the first piece is
    // skipped over the following pieces.
    struct Case {
        int encoding, mark;
        std::vector<std::string> chunks;
        std::string expected;
    } cases[] = {
        {0, 3, {"abcdef"}, "def"},
        {0, 3, {"\xEF\xBB\xBFxyz"}, "xyz"},
        {3, 3, {"abcdef"}, "abcdef"},
        {0, 3, {"a", " b", "cd"}, "cd"},
        {0, 0, {"abc"}, "abc"},
    };
    for (const Case& c : cases) {
        ReadConverter conv(c.encoding, c.mark);
        std::string out;
        for (const std::string& chunk : c.chunks) {
            int n = conv.Convert(chunk.data(), (int)chunk.size());
            ASSERT_GE(n, 0);
            out.append(conv.GetOutput(), (size_t)n);
        }
        out.append(conv.GetOutput(), (size_t)conv.Finish());
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ReadConverter, MalformedUtf16SurvivesALoadAndSave)
{
    // Lone surrogate halves and an unpaired high half at the very end.
    const std::u16string units = {u'a', 0xD800, u'b', 0xDC00, u'c', 0xDBFF, 0xDFFF, 0xD83D};
    for (bool bigEndian : {false, true}) {
        qmtest::TempDir temp;
        const std::string path = temp.Path("lone.txt");
        const std::string bytes = Utf16(units, bigEndian, true);
        WriteBytes(path, bytes);
        CMemoryText text;
        ASSERT_EQ(Load(path, bigEndian ? 2 : 1, 2, text, 3), TEXTIO_OK);
        TextFile file;
        ASSERT_EQ(SaveText(file, path.c_str(), bigEndian ? 2 : 1, TRUE, text, 5), TEXTIO_OK);
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(ReadConverter, Utf16RunsOfAsciiAroundOtherCharacters)
{
    // ASCII goes over in blocks of eight units: put one character of every
    // UTF-8 length (and a surrogate pair, and a lone half) at every place of
    // a run of ASCII, in chunks that cut the run anywhere.
    const std::u16string others[] = {u"\u00E9", u"\u4E0A", u"\U0001F600", std::u16string(1, char16_t(0xDC00)),
                                     u"\u0080", u"\u007F"};
    const std::string othersUtf8[] = {"\xC3\xA9", "\xE4\xB8\x8A", "\xF0\x9F\x98\x80", "\xED\xB0\x80",
                                      "\xC2\x80", "\x7F"};
    for (bool bigEndian : {false, true}) {
        for (size_t k = 0; k < sizeof(others) / sizeof(others[0]); ++k) {
            for (size_t at = 0; at <= 40; ++at) {
                std::u16string units;
                std::string expected;
                for (size_t i = 0; i < 40; ++i) {
                    if (i == at) {
                        units += others[k];
                        expected += othersUtf8[k];
                    }
                    const char c = static_cast<char>('a' + i % 26);
                    units += static_cast<char16_t>(c);
                    expected += c;
                }
                const std::string bytes = Utf16(units, bigEndian, false);
                for (size_t chunk : {bytes.size(), size_t(17), size_t(33)}) {
                    ReadConverter conv(bigEndian ? 2 : 1, 0);
                    std::string out;
                    for (size_t from = 0; from < bytes.size(); from += chunk) {
                        const int n = conv.Convert(bytes.data() + from, (int)std::min(chunk, bytes.size() - from));
                        out.append(conv.GetOutput(), (size_t)n);
                    }
                    out.append(conv.GetOutput(), (size_t)conv.Finish());
                    EXPECT_EQ(out, expected) << "big-endian " << bigEndian << " character " << k << " at " << at
                                             << " chunks of " << chunk;
                }
            }
        }
    }
}

TEST(ReadConverter, OddLastByteOfUtf16IsReported)
{
    qmtest::TempDir temp;
    const std::string path = temp.Path("odd.txt");
    WriteBytes(path, std::string("\xFF\xFE"
                                 "a\0b\0c",
                                 7));
    CMemoryText text;
    EXPECT_EQ(Load(path, 1, 2, text), TEXTIO_LOSSY);
    EXPECT_EQ(text.GetText(), "ab");
}

TEST(WriteConverter, MarksAndByteOrder)
{
    struct Case {
        int encoding;
        std::string expected;
    } cases[] = {
        {0, "\xEF\xBB\xBF"
            "a\xC3\xA9"
            "b"},
        {1, std::string("\xFF\xFE"
                        "a\0\xE9\0b\0",
                        8)},
        {2, std::string("\xFE\xFF\0a\0\xE9\0b", 8)},
        {3, "a\xC3\xA9"
            "b"},
    };
    for (const Case& c : cases) {
        qmtest::TempDir temp;
        TextFile file;
        ASSERT_TRUE(file.Create((temp.Path("w.txt")).c_str()));
        WriteConverter writer(c.encoding);
        writer.Attach(file.GetHandle());
        // The é is cut between two calls; the mark comes once.
        EXPECT_NE(writer.Write("a\xC3", 2), 0);
        EXPECT_NE(writer.Write("\xA9"
                               "b",
                               2),
                  0);
        EXPECT_TRUE(writer.Finish());
        writer.Close();
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadBytes(temp.Path("w.txt")), c.expected) << "encoding " << c.encoding;
    }
}

TEST(WriteConverter, FailuresReturnZero)
{
    WriteConverter unattached(1);
    EXPECT_EQ(unattached.Write("abc", 3), 0);

    qmtest::TempDir temp;
    const std::string path = temp.Path("ro.txt");
    WriteBytes(path, "x");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    for (int encoding : {0, 1, 3}) {
        WriteConverter writer(encoding);
        writer.Attach(h);
        EXPECT_EQ(writer.Write("abc", 3), 0) << encoding;
    }
    CloseHandle(h);
}

// ---------------------------------------------------------------------------
// Safe saving.

TEST(SafeSave, FailedSavesLeaveTheOriginalIntact)
{
    qmtest::TempDir temp;
    const std::string original = "original content\r\n";
    CMemoryText text("new content");

    // A read-only file is not replaced.
    const std::string ro = temp.Path("readonly.txt");
    WriteBytes(ro, original);
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    TextFile file;
    EXPECT_EQ(SaveText(file, ro.c_str(), 3, FALSE, text), TEXTIO_OPEN_FAILED);
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(ro), original);

    // A file another program holds open without sharing cannot be replaced;
    // it keeps its content and no temporary file is left behind.
    const std::string locked = temp.Path("locked.txt");
    WriteBytes(locked, original);
    HANDLE h = CreateFileA(locked.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveText(file, locked.c_str(), 3, FALSE, text), TEXTIO_REPLACE_FAILED);
    CloseHandle(h);
    EXPECT_EQ(ReadBytes(locked), original);

    // A folder that does not exist.
    EXPECT_EQ(SaveText(file, (temp.Path("missing\\x.txt")).c_str(), 3, FALSE, text), TEXTIO_OPEN_FAILED);

    // Only the two files are there.
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((temp.Path("*")).c_str(), &fd);
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"locked.txt", "readonly.txt"}));
}

TEST(SafeSave, ReplacingKeepsAttributesAndCreatesNewFiles)
{
    qmtest::TempDir temp;
    const std::string hidden = temp.Path("hidden.txt");
    WriteBytes(hidden, "old");
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    CMemoryText text("new text");
    TextFile file;
    ASSERT_EQ(SaveText(file, hidden.c_str(), 3, FALSE, text), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(hidden), "new text");
    EXPECT_TRUE(GetFileAttributesA(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);

    const std::string fresh = temp.Path("fresh.txt");
    ASSERT_EQ(SaveText(file, fresh.c_str(), 0, TRUE, text), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(fresh), "\xEF\xBB\xBFnew text");

    // An empty text gives an empty file (with its mark, when asked for).
    CMemoryText empty;
    ASSERT_EQ(SaveText(file, fresh.c_str(), 1, TRUE, empty), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(fresh), "\xFF\xFE");
    ASSERT_EQ(SaveText(file, fresh.c_str(), 3, FALSE, empty), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(fresh), "");
}

// A path under MAX_PATH characters that takes more than MAX_PATH bytes in
// the program's UTF-8 code page (letters of two or three bytes each).
TEST(SafeSave, LongPathsInOtherScriptsAreWrittenAndRead)
{
    ASSERT_EQ(GetACP(), (UINT)CP_UTF8) << "the test program's manifest sets the UTF-8 code page";
    qmtest::TempDir temp;
    // Two folders of 80 CJK letters (240 bytes each), then a name.
    std::string letters;
    for (int i = 0; i < 80; ++i)
        letters += "\xE6\x97\xA5";
    std::string folder = temp.Path(letters);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
    folder += "\\" + letters;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
    const std::string path = folder + "\\" + letters.substr(0, 30) + ".txt";
    ASSERT_GT(folder.size(), (size_t)MAX_PATH);
    ASSERT_LT(MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, NULL, 0), MAX_PATH);
    CMemoryText text("first\r\n");
    TextFile file;
    ASSERT_EQ(SaveText(file, path.c_str(), ENC_ANSI, FALSE, text), TEXTIO_OK) << "error " << file.GetLastError();
    EXPECT_EQ(ReadBytes(path), "first\r\n");
    text.SetText("second\r\n");
    ASSERT_EQ(SaveText(file, path.c_str(), ENC_ANSI, FALSE, text), TEXTIO_OK) << "error " << file.GetLastError();
    EXPECT_EQ(ReadBytes(path), "second\r\n");
    ASSERT_TRUE(file.Open(path.c_str()));
    CMemoryText back;
    EXPECT_EQ(ReadAllText(file, ENC_ANSI, 0, back), TEXTIO_OK);
    EXPECT_EQ(back.GetText(), "second\r\n");
    file.Close();
    // Nothing else was left in the folder.
    EXPECT_EQ(qmtest::FileNamesIn(folder), std::vector<std::string>{letters.substr(0, 30) + ".txt"});
}

// A file saved through a symbolic link: the file the link names gets the
// text, and stays; the link still names it.
TEST(SafeSave, SavingThroughALinkWritesTheFileItNames)
{
    qmtest::TempDir temp;
    const std::string real = temp.Path("real.txt");
    const std::string link = temp.Path("link.txt");
    WriteBytes(real, "old");
    ASSERT_TRUE(qmtest::MakeFileLink(link, real)) << "no symbolic link to a file could be made";
    ASSERT_EQ(ReadBytes(link), "old");
    CMemoryText text("new text");
    TextFile file;
    ASSERT_EQ(SaveText(file, link.c_str(), ENC_ANSI, FALSE, text), TEXTIO_OK) << "error " << file.GetLastError();
    EXPECT_EQ(ReadBytes(real), "new text");
    EXPECT_EQ(ReadBytes(link), "new text");
    // Saved again through the link, the file it names changes with it.
    text.SetText("newer");
    ASSERT_EQ(SaveText(file, link.c_str(), ENC_ANSI, FALSE, text), TEXTIO_OK);
    EXPECT_EQ(ReadBytes(real), "newer");
    EXPECT_EQ(qmtest::FileNamesIn(temp.Path()), (std::vector<std::string>{"link.txt", "real.txt"}));
}

// A file with a second name (a hard link) is one file under both: a save
// under either name changes the text under both, and the file keeps both
// names. A save refused because another program holds the file changes
// neither. No temporary file is left behind.
TEST(SafeSave, AFileWithSeveralNamesGetsTheTextUnderEveryName)
{
    qmtest::TempDir temp;
    const std::string first = temp.Path("first.txt");
    const std::string second = temp.Path("second.txt");
    WriteBytes(first, "old text that is longer than the new one\r\n");
    ASSERT_TRUE(CreateHardLinkA(second.c_str(), first.c_str(), NULL)) << "error " << GetLastError();
    struct Case {
        const std::string& path;
        int nEncoding;
        const char* text;
        const char* bytes;
    } cases[] = {
        {first, ENC_ANSI, "new\r\n", "new\r\n"},
        {second, ENC_UTF8, "through the second name", "\xEF\xBB\xBFthrough the second name"},
        {first, ENC_UTF16LE, "ab", "\xFF\xFE" "a\0b\0"},
    };
    TextFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMemoryText text(c.text);
        ASSERT_EQ(SaveText(file, c.path.c_str(), c.nEncoding, TRUE, text), TEXTIO_OK) << "error " << file.GetLastError();
        const std::string bytes(c.bytes, c.nEncoding == ENC_UTF16LE ? 6 : strlen(c.bytes));
        EXPECT_EQ(ReadBytes(first), bytes);
        EXPECT_EQ(ReadBytes(second), bytes);
    }
    HANDLE hHold = CreateFileA(second.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hHold, INVALID_HANDLE_VALUE);
    CMemoryText refused("refused");
    EXPECT_NE(SaveText(file, first.c_str(), ENC_ANSI, FALSE, refused), TEXTIO_OK);
    CloseHandle(hHold);
    EXPECT_EQ(ReadBytes(first), std::string("\xFF\xFE" "a\0b\0", 6));
    EXPECT_EQ(ReadBytes(second), std::string("\xFF\xFE" "a\0b\0", 6));
    // Still one file: a change under one name shows under the other.
    WriteBytes(second, "written elsewhere");
    EXPECT_EQ(ReadBytes(first), "written elsewhere");
    EXPECT_EQ(qmtest::FileNamesIn(temp.Path()), (std::vector<std::string>{"first.txt", "second.txt"}));
}

// A folder that lets no new file be made in it, holding a file that may be
// written (the rights of a shared or program folder): the file is saved, in
// place, in any encoding, and nothing is left in the folder. A save that
// another program holding the file refuses leaves it as it was.
TEST(SafeSave, AFileInAFolderThatTakesNoNewFilesIsWrittenInPlace)
{
    qmtest::TempDir temp;
    const std::string folder = temp.Path("closed");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    const std::string path = folder + "\\settings.ini";
    WriteBytes(path, "[old]\r\nvalue=1 with a longer line than the new text\r\n");
    const qmtest::ClosedFolder closing(folder);
    ASSERT_TRUE(closing.IsClosed()) << "chattr +i " << qmtest::UnixName(folder) << " failed";
    HANDLE hNew = CreateFileA((folder + "\\new.txt").c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (hNew != INVALID_HANDLE_VALUE)
        CloseHandle(hNew);
    ASSERT_EQ(hNew, INVALID_HANDLE_VALUE) << "the folder still takes new files: " << qmtest::UnixName(folder);

    struct Case {
        int nEncoding;
        BOOL bMark;
        const char* text;
        std::string bytes;
    } cases[] = {
        {ENC_ANSI, FALSE, "[new]\r\n", "[new]\r\n"},
        {ENC_UTF8, TRUE, "[caf\xC3\xA9]\r\n", "\xEF\xBB\xBF[caf\xC3\xA9]\r\n"},
        {ENC_UTF16LE, TRUE, "ab", std::string("\xFF\xFE" "a\0b\0", 6)},
    };
    TextFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMemoryText text(c.text);
        EXPECT_EQ(SaveText(file, path.c_str(), c.nEncoding, c.bMark, text), TEXTIO_OK) << "error " << file.GetLastError();
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    HANDLE hHold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hHold, INVALID_HANDLE_VALUE);
    CMemoryText refused("refused");
    EXPECT_NE(SaveText(file, path.c_str(), ENC_ANSI, FALSE, refused), TEXTIO_OK);
    CloseHandle(hHold);
    EXPECT_EQ(ReadBytes(path), cases[2].bytes);
    EXPECT_EQ(qmtest::FileNamesIn(folder), std::vector<std::string>{"settings.ini"});
}

// A file another program holds open: one that lets others read and write it
// (a viewer following a log, a build tool) but not replace it is written in
// place, and that program reads the new text through its handle; one that
// lets no writer in keeps its text. Nothing is left beside the file.
TEST(SafeSave, AFileAnotherProgramHoldsOpenIsWrittenWhenItLetsWritersIn)
{
    struct Case {
        DWORD dwAccess;
        DWORD dwShare;
        bool bSaved;
    } const cases[] = {
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, false},
    };
    qmtest::TempDir temp;
    const std::string path = temp.Path("held.log");
    const std::string original = "old text, longer than the new one\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "access " << std::hex << c.dwAccess << " share " << c.dwShare);
        WriteBytes(path, original);
        HANDLE hHold = CreateFileA(path.c_str(), c.dwAccess, c.dwShare, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(hHold, INVALID_HANDLE_VALUE);
        TextFile file;
        CMemoryText text("new text");
        const TextIoResult result = SaveText(file, path.c_str(), ENC_UTF8, TRUE, text);
        char held[64] = {};
        DWORD nRead = 0;
        ReadFile(hHold, held, sizeof(held) - 1, &nRead, NULL);
        CloseHandle(hHold);
        if (c.bSaved) {
            EXPECT_EQ(result, TEXTIO_OK) << "error " << file.GetLastError();
            EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFnew text");
            EXPECT_EQ(std::string(held, nRead), "\xEF\xBB\xBFnew text");
        } else {
            EXPECT_NE(result, TEXTIO_OK);
            EXPECT_EQ(ReadBytes(path), original);
        }
        EXPECT_EQ(qmtest::FileNamesIn(temp.Path()), std::vector<std::string>{"held.log"});
    }
}

TEST(SafeSave, SinkFailureAndMissingFileAreReported)
{
    struct RefusingSink : ITextSink {
        bool AppendText(const char*, int) override { return false; }
    } sink;
    qmtest::TempDir temp;
    WriteBytes(temp.Path("a.txt"), "abc");
    TextFile file;
    ASSERT_TRUE(file.Open((temp.Path("a.txt")).c_str()));
    EXPECT_EQ(ReadAllText(file, 3, 0, sink), TEXTIO_SINK_FAILED);
    EXPECT_FALSE(file.Open((temp.Path("none.txt")).c_str()));
    EXPECT_EQ(file.GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST(TextFileInfo, SizeAndReadOnly)
{
    qmtest::TempDir temp;
    const std::string path = temp.Path("info.txt");
    WriteBytes(path, "12345");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    TextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.GetSize(), 5u);
    EXPECT_TRUE(file.IsReadOnly());
    file.Close();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TextFileInfo, AFileAnotherProgramIsWritingCanBeRead)
{
    // A log that a running program keeps open for writing, sharing it with
    // readers: the editor reads what is there so far.
    qmtest::TempDir temp;
    const std::string path = temp.Path("build.log");
    HANDLE hWriter = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(hWriter, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    ASSERT_TRUE(WriteFile(hWriter, "step 1 done\r\n", 13, &nWritten, NULL));
    TextFile file;
    ASSERT_TRUE(file.Open(path.c_str())) << "error " << file.GetLastError();
    CMemoryText text;
    EXPECT_EQ(ReadAllText(file, ENC_ANSI, 0, text), TEXTIO_OK);
    EXPECT_EQ(text.GetText(), "step 1 done\r\n");
    file.Close();
    CloseHandle(hWriter);
}

// ---------------------------------------------------------------------------
// ANSI text: the system's legacy code page, converted to and from the
// component's UTF-8.

TEST(AnsiText, ConvertsBetweenTheLegacyCodePageAndUtf8)
{
    ASSERT_EQ(GetACP(), (UINT)CP_UTF8) << "the test program's manifest sets the UTF-8 code page";
    ASSERT_EQ(1252u, fx::LegacyAnsiCodePage()) << "the test session's locale gives the table's code page";
    struct Case {
        const char* what;
        std::string from;
        BOOL fromAnsi, toAnsi;
        std::string to;
        BOOL lossy;
    };
    const Case cases[] = {
        {"accented letter in", "caf\xE9", TRUE, FALSE, "caf\xC3\xA9", FALSE},
        {"euro sign in", "\x80", TRUE, FALSE, "\xE2\x82\xAC", FALSE},
        {"accented letter out", "caf\xC3\xA9", FALSE, TRUE, "caf\xE9", FALSE},
        {"Japanese out becomes ?", "a\xE6\x97\xA5z", FALSE, TRUE, "a?z", TRUE},
        // One "?" per UTF-16 unit or per character, as the system does it.
        {"outside the basic plane becomes ?", "\xF0\x9F\x98\x80", FALSE, TRUE, "?+", TRUE},
        {"no look-alike letter", "\xC4\x81", FALSE, TRUE, "?", TRUE}, // a with macron
        {"same side copies", "\xE9\xFF", TRUE, TRUE, "\xE9\xFF", FALSE},
        {"empty", "", TRUE, FALSE, "", FALSE},
    };
    for (const Case& c : cases) {
        std::string out;
        BOOL lossy = -1;
        ASSERT_TRUE(ConvertTextCodePage(c.from, c.fromAnsi, c.toAnsi, out, &lossy)) << c.what;
        if (c.to == "?+")
            EXPECT_TRUE(!out.empty() && out.find_first_not_of('?') == std::string::npos) << c.what << ": " << out;
        else
            EXPECT_EQ(out, c.to) << c.what;
        EXPECT_EQ(lossy, c.lossy) << c.what;
    }

    // Every byte survives the trip through UTF-8 and back.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8, back;
    BOOL lossy = FALSE;
    ASSERT_TRUE(ConvertTextCodePage(all, TRUE, FALSE, utf8));
    ASSERT_TRUE(ConvertTextCodePage(utf8, FALSE, TRUE, back, &lossy));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(lossy);
}

// A double-byte character cut by the end of a piece is joined with the next
// piece; a lead byte left at the end of the file goes on alone.
TEST(AnsiText, DecodingSinkJoinsCharactersCutBetweenPieces)
{
    ASSERT_TRUE(IsValidCodePage(932));
    // "日本 x" in code page 932: 93 FA 96 7B 20 78.
    const std::string sjis = "\x93\xFA\x96\x7B x";
    for (size_t cut = 0; cut <= sjis.size(); ++cut) {
        CMemoryText target;
        CAnsiDecodingSink sink(target, 932);
        ASSERT_TRUE(sink.AppendText(sjis.data(), (int)cut));
        ASSERT_TRUE(sink.AppendText(sjis.data() + cut, (int)(sjis.size() - cut)));
        ASSERT_TRUE(sink.Finish());
        EXPECT_EQ(target.GetText(), "\xE6\x97\xA5\xE6\x9C\xAC x") << "cut at " << cut;
    }
    CMemoryText target;
    CAnsiDecodingSink sink(target, 1252);
    ASSERT_TRUE(sink.AppendText("caf\xE9", 4));
    ASSERT_TRUE(sink.Finish());
    EXPECT_EQ(target.GetText(), "caf\xC3\xA9");
}

// Pieces of ASCII go through as they are (NUL bytes too); a trail byte in
// the ASCII range still completes the lead byte held from the piece before.
TEST(AnsiText, DecodingSinkPassesAsciiPiecesAndCompletesHeldLeadBytes)
{
    ASSERT_TRUE(IsValidCodePage(932));
    const char kAscii[] = "int main()\r\n{\0}\t~\x7F";
    const std::string ascii(kAscii, sizeof(kAscii) - 1);
    for (UINT cp : {1252u, 932u}) {
        CMemoryText target;
        CAnsiDecodingSink sink(target, cp);
        ASSERT_TRUE(sink.AppendText(ascii.data(), (int)ascii.size()));
        ASSERT_TRUE(sink.Finish());
        EXPECT_EQ(target.GetText(), ascii) << "code page " << cp;
    }
    // "\x83\x40" is the katakana small a (U+30A1) in code page 932; its trail
    // byte is "@". Cut between the two, the second piece is all ASCII.
    CMemoryText target;
    CAnsiDecodingSink sink(target, 932);
    ASSERT_TRUE(sink.AppendText("x\x83", 2));
    ASSERT_TRUE(sink.AppendText("\x40yz", 3));
    ASSERT_TRUE(sink.Finish());
    EXPECT_EQ(target.GetText(), "x\xE3\x82\xA1yz");
    // A long piece of ASCII with one byte above it at the end is converted.
    std::string mixed(100000, 'a');
    mixed += "\xE9";
    CMemoryText latin;
    CAnsiDecodingSink sinkLatin(latin, 1252);
    ASSERT_TRUE(sinkLatin.AppendText(mixed.data(), (int)mixed.size()));
    ASSERT_TRUE(sinkLatin.Finish());
    EXPECT_EQ(latin.GetText(), std::string(100000, 'a') + "\xC3\xA9");
}

// Bytes that are no character of the code page (an invalid double-byte
// pair) do not come back when the text is written in it again: the sink says
// so. Every byte of code page 1252 and valid double-byte text do come back.
TEST(AnsiText, DecodingSinkTellsWhenTheBytesWouldNotComeBack)
{
    ASSERT_TRUE(IsValidCodePage(932));
    std::string all1252;
    for (int b = 0x20; b < 0x100; ++b)
        all1252 += (char)b;
    const struct {
        UINT cp;
        std::string bytes;
        bool exact;
    } cases[] = {
        {932, "\x93\xFA\x96\x7B x", true},                 // valid text
        {932, "abc \x81\x20 def", false},                  // a lead byte before a space
        {932, std::string(5000, 'a') + "\x82\x20", false}, // after a long piece of ASCII
        {1252, all1252, true},
    };
    for (const auto& c : cases) {
        CMemoryText target;
        CAnsiDecodingSink sink(target, c.cp);
        ASSERT_TRUE(sink.AppendText(c.bytes.data(), (int)c.bytes.size()));
        ASSERT_TRUE(sink.Finish());
        EXPECT_EQ(sink.IsExact(), c.exact) << "code page " << c.cp << ": " << c.bytes.substr(0, 16);
    }
}

// A load whose encoding was guessed from an ASCII head: the first piece with
// other bytes decides. UTF-8 text there (starting at or after the offset
// given) passes as it is, with every piece after it; anything else is ANSI.
TEST(AnsiText, DecodingSinkTakesUtf8FoundAfterAnAsciiHead)
{
    const std::string ascii(40, 'a');
    const struct {
        const char* name;
        ULONGLONG nFrom; // ULLONG_MAX: not allowed
        std::vector<std::string> pieces;
        std::string text;
        bool utf8;
    } cases[] = {
        {"utf8 after the head", 40, {ascii, " caf\xC3\xA9", " \xE9"}, ascii + " caf\xC3\xA9 \xE9", true},
        {"ansi after the head", 40, {ascii, " caf\xE9", " \xC3\xA9"}, ascii + " caf\xC3\xA9 \xC3\x83\xC2\xA9", false},
        {"utf8 inside the head", 41, {ascii, "\xC3\xA9"}, ascii + "\xC3\x83\xC2\xA9", false},
        {"utf8 not allowed", ULLONG_MAX, {ascii, "\xC3\xA9"}, ascii + "\xC3\x83\xC2\xA9", false},
    };
    for (const auto& c : cases) {
        CMemoryText target;
        CAnsiDecodingSink sink(target, 1252);
        if (c.nFrom != ULLONG_MAX)
            sink.AllowUtf8From(c.nFrom);
        for (const std::string& piece : c.pieces)
            ASSERT_TRUE(sink.AppendText(piece.data(), (int)piece.size())) << c.name;
        ASSERT_TRUE(sink.Finish());
        EXPECT_EQ(target.GetText(), c.text) << c.name;
        EXPECT_EQ(sink.IsUtf8(), c.utf8) << c.name;
    }
}

// A whole small file in memory (a template) is read as a document of the
// same bytes: the head decides, marks go, UTF-16 and ANSI become UTF-8.
TEST(AnsiText, FileTextInMemoryIsReadAsADocumentOfItsBytes)
{
    ASSERT_EQ(1252u, fx::LegacyAnsiCodePage()) << "the test session's locale gives the table's code page";
    const std::string head(1500, 'a');
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        int encoding;
    } cases[] = {
        {"ASCII", "plain", "plain", ENC_ANSI},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9", ENC_UTF8},
        {"UTF-8 without a mark", "caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait", ENC_UTF8},
        // The head's scan would not see a letter in its last bytes.
        {"UTF-8 ending in its only letter beyond ASCII", "caf\xC3\xA9", "caf\xC3\xA9", ENC_UTF8},
        {"UTF-16 LE with a mark", Utf16(u"caf\u00E9 \u65E5", false, true), "caf\xC3\xA9 \xE6\x97\xA5", ENC_UTF16LE},
        {"UTF-16 BE with a mark", Utf16(u"caf\u00E9 \u65E5", true, true), "caf\xC3\xA9 \xE6\x97\xA5", ENC_UTF16BE},
        {"ANSI", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC", ENC_ANSI},
        {"UTF-8 after a head of ASCII", head + "caf\xC3\xA9", head + "caf\xC3\xA9", ENC_UTF8},
        {"ANSI after a head of ASCII", head + "caf\xE9", head + "caf\xC3\xA9", ENC_ANSI},
        {"empty", "", "", ENC_ANSI},
    };
    for (const auto& c : cases) {
        int encoding = -1;
        EXPECT_EQ(DecodeFileText(c.bytes.data(), c.bytes.size(), -1, &encoding), c.text) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
    }
}

TEST(AnsiText, Utf8TextNeedsLegalSequencesAndOneOfSeveralBytes)
{
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"plain ascii", false},
        {"", false},
        {"caf\xE9", false},             // ANSI
        {"\xC3\xA9 then \xA9", false},   // a stray continuation byte
        {"\xC0\xAF", false},             // an overlong form
        {"\xED\xA0\x80", false},         // a surrogate half
        {"\xC3\xA9 cut \xE2\x82", true}, // a sequence cut by the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8Text(reinterpret_cast<const unsigned char*>(c.bytes.data()), (int)c.bytes.size()), c.utf8)
            << ::testing::PrintToString(c.bytes);
}

// Bytes of the editor's text that UTF-16 cannot hold as what they stand
// for, the surrogate halves UTF-8 has no form for, and the text a UTF-16
// file written from it reads back as: each such byte becomes the character
// numbered as it; letters and the three-byte form of a surrogate half come
// back as they are.
TEST(WriteConverter, BytesThatAreNoUtf8AreCountedAndReadBackAsTheirNumbers)
{
    const struct {
        std::string text;
        size_t stray;
        size_t halves;
        std::string back;
    } cases[] = {
        {"plain ascii", 0, 0, "plain ascii"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", 0, 0, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"a\xED\xA0\x80z\xED\xBF\xBF", 0, 2, "a\xED\xA0\x80z\xED\xBF\xBF"}, // surrogate halves
        {"\xED\x9F\xBF", 0, 0, "\xED\x9F\xBF"},                             // U+D7FF, a letter
        {"caf\xE9 ok", 1, 0, "caf\xC3\xA9 ok"},                               // a code page's letter
        {"\x80\x9F", 2, 0, "\xC2\x80\xC2\x9F"},                               // stray continuations
        {"abc\xE6\x97", 2, 0, "abc\xC3\xA6\xC2\x97"},                         // a letter cut by the end
        {"\xF8!", 1, 0, "\xC3\xB8!"},                                          // no lead byte of UTF-8
        {std::string("nul\0\xE9", 5), 1, 0, std::string("nul\0\xC3\xA9", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountBytesOutsideUtf8(c.text.data(), c.text.size()), c.stray) << ::testing::PrintToString(c.text);
        EXPECT_EQ(CountSurrogateHalves(c.text.data(), c.text.size()), c.halves) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Utf8AsUtf16WouldReadBack(c.text), c.back) << ::testing::PrintToString(c.text);
    }
}

// The letter at the start of some bytes: its whole length when it is a
// legal UTF-8 letter, 0 for a byte of a code page, a stray or cut sequence.
TEST(AnsiText, Utf8LetterLengthIsTheWholeLegalLetterOrNone)
{
    const struct {
        std::string bytes;
        int length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9x", 2},
        {"\xE2\x82\xAC", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xE9 ", 0},         // a letter of a code page
        {"\xA9", 0},          // a stray continuation byte
        {"\xC0\xAF", 0},      // an overlong form
        {"\xED\xA0\x80", 0},  // a surrogate half
        {"\xF5\x80\x80\x80", 0}, // beyond the last letter
        {"\xE2\x82", 0},      // cut by the end
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8LetterLength(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.length)
            << ::testing::PrintToString(c.bytes);
}

// A stamp taken at load or save tells whether another program changed the
// file since: a new size, a new write time; the same file again does not.
TEST(FileStamp, ChangesOfSizeOrTimeAreSeen)
{
    qmtest::TempDir temp;
    const std::string path = temp.Path("stamp.txt");
    WriteBytes(path, "12345");
    FileStamp taken = FileStamp::Of(path.c_str());
    ASSERT_TRUE(taken.bValid);
    EXPECT_EQ(taken.nSize, 5u);
    EXPECT_FALSE(FileStamp::Of(path.c_str()).Differs(taken)) << "nothing happened to the file";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool differs;
    } cases[] = {
        {"longer text", [&] { WriteBytes(path, "123456"); }, true},
        {"same size, later time",
         [&] {
             WriteBytes(path, "abcde");
             HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
             FILETIME later = taken.ftLastWrite;
             ULARGE_INTEGER t;
             t.LowPart = later.dwLowDateTime;
             t.HighPart = later.dwHighDateTime;
             t.QuadPart += 20000000ULL; // two seconds
             later.dwLowDateTime = t.LowPart;
             later.dwHighDateTime = t.HighPart;
             SetFileTime(h, NULL, NULL, &later);
             CloseHandle(h);
         },
         true},
        {"file deleted", [&] { DeleteFileA(path.c_str()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(FileStamp::Of(path.c_str()).Differs(taken) != FALSE, c.differs);
    }
    EXPECT_FALSE(FileStamp::Of(path.c_str()).bValid);
    EXPECT_FALSE(FileStamp::Of(temp.Path().c_str()).bValid) << "a folder is no file";
    EXPECT_FALSE(FileStamp().Differs(taken)) << "no stamp taken: nothing to compare";
}
