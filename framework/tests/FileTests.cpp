// Files: CFile errors and positions, CStdioFile text mode, CMemFile,
// CSharedFile, CFileFind, CFileStatus, and the time classes.
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using fxtest::CauseOf;
using fxtest::ReadRaw;
using fxtest::TempDir;
using fxtest::WriteRaw;

// Open reports failures through the exception object and does not throw. The empty name is caught
// by Open itself, while the other two causes come from OS error codes.
TEST(File, OpenFailuresAreReportedNotThrown)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {"missing file", dir.Path("nope.txt"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", dir.Path("no\\such\\dir\\f.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {"empty name", "", CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e)) << c.name;
        EXPECT_EQ(c.cause, e.m_cause) << c.name;
        EXPECT_EQ(CFile::hFileNull, f.m_hFile) << c.name;
    }
    // The constructor form throws instead.
    EXPECT_EQ(CFileException::fileNotFound,
              CauseOf<CFileException>([&] { CFile f(dir.Path("nope.txt").c_str(), CFile::modeRead); }));
}

// Covers the positions, short reads, 64-bit lengths and status of a file opened for reading and
// writing.
TEST(File, ReadWriteSeekLengthAndPaths)
{
    TempDir dir;
    std::string path = dir.Path("data.bin");
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_STREQ("data.bin", f.GetFileName().GetString());
    EXPECT_STREQ("data", f.GetFileTitle().GetString());
    // The stored path is resolved, so it ends with the name as given.
    EXPECT_THAT(f.GetFilePath().GetString(), ::testing::EndsWith("\\data.bin"));

    f.Write("0123456789", 10);
    EXPECT_EQ(10u, f.GetLength());
    EXPECT_EQ(10u, f.GetPosition());
    f.Seek(-4, CFile::current);
    char buf[16] = {};
    EXPECT_EQ(4u, f.Read(buf, 16)); // short read at the end, no exception
    EXPECT_STREQ("6789", buf);
    // Already at the end: Read returns 0 rather than throwing.
    EXPECT_EQ(0u, f.Read(buf, 16));
    f.SeekToBegin();
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_EQ(10u, f.SeekToEnd());
    // SetLength cuts the file to 4 bytes. 6000000000 needs the high DWORD of the length.
    f.SetLength(4);
    EXPECT_EQ(4u, f.GetLength());
    f.SetLength(6000000000ULL); // 64-bit lengths
    EXPECT_EQ(6000000000ULL, f.GetLength());
    f.SetLength(4);
    // A position before the start fails in the OS and is mapped to badSeek.
    EXPECT_EQ(CFileException::badSeek, CauseOf<CFileException>([&] { f.Seek(-100, CFile::begin); }));

    CFileStatus st;
    ASSERT_TRUE(f.GetStatus(st));
    EXPECT_EQ(4u, st.m_size);
    f.Close();
    EXPECT_EQ(CFile::hFileNull, f.m_hFile);
    // Only the first four bytes survive on disk.
    EXPECT_EQ("0123", ReadRaw(path));

    ASSERT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(4u, st.m_size);
    EXPECT_EQ(0, st.m_attribute & CFile::directory);
    EXPECT_NE(0, st.m_mtime.GetTime());
    EXPECT_STRCASEEQ(path.c_str(), st.m_szFullName);
    // A missing file gives FALSE, not an exception.
    EXPECT_FALSE(CFile::GetStatus(dir.Path("missing").c_str(), st));
}

TEST(File, WriteToReadOnlyAndSharingErrorsThrow)
{
    TempDir dir;
    std::string path = dir.Path("ro.txt");
    WriteRaw(path, "abc");
    CFile f(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    // The handle has read access only, so WriteFile fails and the error maps to accessDenied.
    EXPECT_EQ(CFileException::accessDenied, CauseOf<CFileException>([&] { f.Write("x", 1); }));
    f.Close();

    CFileException e;
    // Exclusive (default) share mode keeps others out.
    CFile first(path.c_str(), CFile::modeRead);
    CFile second;
    // The first handle shares nothing, so the second Open fails and reports the sharing violation
    // through e.
    EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(CFileException::sharingViolation, e.m_cause);
}

TEST(File, CreateModesAndStaticOperations)
{
    TempDir dir;
    std::string path = dir.Path("m.txt");
    WriteRaw(path, "keep");
    {
        // modeNoTruncate keeps the old contents; SeekToEnd is needed because the file opens at
        // position 0.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        f.SeekToEnd();
        f.Write("+", 1);
    }
    EXPECT_EQ("keep+", ReadRaw(path));
    {
        // modeCreate without modeNoTruncate empties the file.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ("", ReadRaw(path));

    std::string moved = dir.Path("moved.txt");
    CFile::Rename(path.c_str(), moved.c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    // The source is already gone, so the second rename fails.
    EXPECT_EQ(CFileException::fileNotFound, CauseOf<CFileException>([&] { CFile::Rename(path.c_str(), moved.c_str()); }));

    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(moved.c_str(), st));
    st.m_mtime = CTime(2020, 5, 17, 10, 30, 0);
    // SetStatus writes the times first and then the attributes; the time check below shows mtime
    // survived.
    st.m_attribute = CFile::readOnly;
    CFile::SetStatus(moved.c_str(), st);
    CFileStatus st2;
    ASSERT_TRUE(CFile::GetStatus(moved.c_str(), st2));
    EXPECT_EQ(st.m_mtime.GetTime(), st2.m_mtime.GetTime());
    EXPECT_TRUE(st2.m_attribute & CFile::readOnly);
    // The read-only bit is cleared again so Remove can delete the file.
    st2.m_attribute = CFile::normal;
    CFile::SetStatus(moved.c_str(), st2);

    CFile::Remove(moved.c_str());
    EXPECT_EQ(CFileException::fileNotFound, CauseOf<CFileException>([&] { CFile::Remove(moved.c_str()); }));
}

// Attach takes ownership, Detach gives it back without closing, and CFile(HANDLE) closes on
// destruction.
TEST(File, AttachAndDetachHandles)
{
    TempDir dir;
    std::string path = dir.Path("h.txt");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    {
        CFile f;
        f.Attach(h, path.c_str());
        f.Write("abc", 3);
        EXPECT_EQ(h, (HANDLE)f);
        EXPECT_EQ(h, f.Detach()); // not closed
    }
    // The detached handle is still open and still sees the three bytes written through the CFile.
    DWORD size = GetFileSize(h, NULL);
    EXPECT_EQ(3u, size);
    {
        CFile owner(h); // closes the handle when destroyed
    }
    // The handle was closed by the owner, so a second CloseHandle fails.
    EXPECT_FALSE(CloseHandle(h));
}

TEST(ReadWholeFile, ReadsToTheEndOrFailsEmpty)
{
    TempDir dir;
    std::string big;
    for (int i = 0; i < 30000; ++i)
        big += "line " + std::to_string(i) + "\r\n"; // several reads of 64 KiB
    // A NUL byte and 0xFF in the tail check that reading keeps every byte; the length 7 is given
    // because of the NUL.
    big += std::string("\0\xFF tail", 7);
    WriteRaw(dir.Path("big.bin"), big);
    WriteRaw(dir.Path("empty.txt"), "");
    struct Case {
        const char* name;
        std::string path;
        size_t nMax;
        bool ok;
        std::string content;
    } cases[] = {
        {"whole file", dir.Path("big.bin"), SIZE_MAX, true, big},
        {"exactly at the limit", dir.Path("big.bin"), big.size(), true, big},
        {"one byte over the limit", dir.Path("big.bin"), big.size() - 1, false, ""},
        {"empty file", dir.Path("empty.txt"), SIZE_MAX, true, ""},
        {"missing file", dir.Path("nope.txt"), SIZE_MAX, false, ""},
        {"a folder", dir.Path(""), SIZE_MAX, false, ""},
    };
    for (const Case& c : cases) {
        // Both outputs start non-empty, to show they are cleared on failure and replaced on
        // success.
        std::string text = "old";
        EXPECT_EQ(c.ok, fx::ReadWholeFile(c.path.c_str(), text, c.nMax)) << c.name;
        EXPECT_TRUE(text == c.content) << c.name << ": " << text.size() << " bytes";
        std::vector<BYTE> bytes(3, 'x');
        EXPECT_EQ(c.ok, fx::ReadWholeFile(c.path.c_str(), bytes, c.nMax)) << c.name;
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == c.content) << c.name;
    }
    std::string none = "old";
    // A NULL path fails and still clears the output.
    EXPECT_FALSE(fx::ReadWholeFile(NULL, none));
    EXPECT_TRUE(none.empty());
}

TEST(ReadWholeFile, ReadsAFileAnotherProgramHasOpenForWriting)
{
    TempDir dir;
    const std::string path = dir.Path("log.txt");
    // The writer shares read and write access, so ReadWholeFile can open the file while it is
    // still held.
    HANDLE writer = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(writer, "so far", 6, &written, NULL));
    std::string text;
    EXPECT_TRUE(fx::ReadWholeFile(path.c_str(), text));
    EXPECT_EQ("so far", text);
    ::CloseHandle(writer);
}

TEST(OwnedHandle, ClosesOnceAndHandsOver)
{
    // GetHandleInformation fails for a handle that is no longer open.
    auto isOpen = [](HANDLE h) {
        DWORD flags = 0;
        return ::GetHandleInformation(h, &flags) != 0;
    };
    HANDLE raw = NULL;
    {
        fx::OwnedHandle event(::CreateEventA(NULL, TRUE, FALSE, NULL));
        raw = event.Get();
        ASSERT_TRUE(event.IsValid());
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw)) << "closed when it went out of scope";

    fx::OwnedHandle first(::CreateEventA(NULL, TRUE, FALSE, NULL));
    raw = first.Get();
    // Moving leaves the source empty and the target holding the same handle.
    fx::OwnedHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(raw, second.Get());
    // Release gives up the handle without closing it; Reset and Close then take it back and close
    // it.
    HANDLE kept = second.Release();
    EXPECT_FALSE(second.IsValid());
    EXPECT_TRUE(isOpen(kept)) << "a released handle stays open";
    second.Reset(kept);
    second.Close();
    EXPECT_FALSE(isOpen(kept));

    // Filled through its address: a handle held before is closed first.
    fx::OwnedHandle pipeRead, pipeWrite;
    ASSERT_TRUE(::CreatePipe(&pipeRead, &pipeWrite, NULL, 0));
    HANDLE oldRead = pipeRead.Get();
    HANDLE oldWrite = pipeWrite.Get();
    ASSERT_TRUE(::CreatePipe(&pipeRead, &pipeWrite, NULL, 0));
    // Each check allows for the OS reusing the old handle value for the new pipe.
    EXPECT_FALSE(isOpen(oldRead) && oldRead != pipeRead.Get());
    EXPECT_FALSE(isOpen(oldWrite) && oldWrite != pipeWrite.Get());
    EXPECT_TRUE(isOpen(pipeRead.Get()) && isOpen(pipeWrite.Get()));

    // Plain HANDLE members are closed and cleared once.
    HANDLE member = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE copy = member;
    // CloseAndClear closes the handle and sets the variable to NULL.
    fx::CloseAndClear(member);
    EXPECT_EQ(NULL, member);
    EXPECT_FALSE(isOpen(copy));
    fx::CloseAndClear(member); // already clear: nothing happens
    HANDLE invalid = INVALID_HANDLE_VALUE;
    // INVALID_HANDLE_VALUE is also cleared to NULL.
    fx::CloseAndClear(invalid);
    EXPECT_EQ(NULL, invalid);
}

TEST(StdioFile, TextModeTranslatesLineEnds)
{
    TempDir dir;
    std::string path = dir.Path("t.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // Each '\n' is written as CR LF, and no line end follows "three".
        f.WriteString("one\ntwo\n");
        f.WriteString("three");
    }
    EXPECT_EQ("one\r\ntwo\r\nthree", ReadRaw(path));

    // The input holds a CR LF, a lone CR, an LF, and a CR LF alone on its line, with a last line
    // that has no end.
    WriteRaw(path, "a\r\nb\rc\n\r\nlast");
    CStdioFile f(path.c_str(), CFile::modeRead);
    CString line;
    std::vector<std::string> lines;
    while (f.ReadString(line))
        lines.push_back(line.GetString());
    EXPECT_EQ((std::vector<std::string>{"a", "b\rc", "", "last"}), lines);
    // After the last line, ReadString returns FALSE.
    EXPECT_FALSE(f.ReadString(line));

    f.SeekToBegin();
    char buf[8];
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof(buf)));
    EXPECT_STREQ("a\n", buf); // the buffer form keeps the line feed
    // The position counts the file's three bytes "a\r\n", not the two characters returned.
    EXPECT_EQ(3u, f.GetPosition());
    char raw[4] = {};
    // The lone CR is not followed by LF, so text-mode Read passes it through.
    EXPECT_EQ(3u, f.Read(raw, 3));
    EXPECT_STREQ("b\rc", raw);
}

TEST(StdioFile, BinaryModeAndLongLines)
{
    TempDir dir;
    std::string path = dir.Path("b.txt");
    std::string longLine(200000, 'x');
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // Binary mode writes "\r\n" unchanged.
        f.WriteString("r\r\n");
        f.WriteString((longLine + "\n").c_str());
        f.WriteString("end");
        // GetLength flushes pending bytes first, so the total includes the last buffer.
        EXPECT_EQ(3u + 200001u + 3u, f.GetLength());
    }
    EXPECT_EQ("r\r\n" + longLine + "\nend", ReadRaw(path));
    CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("r\r", line.GetString()); // binary mode keeps the '\r'
    ASSERT_TRUE(f.ReadString(line));
    // The long line spans several buffer fills and comes back joined.
    EXPECT_EQ(200000, line.GetLength());
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("end", line.GetString());
}

TEST(MemFile, GrowsAttachesAndDetaches)
{
    CMemFile mf(16);
    std::string data(1000, 'z');
    mf.Write(data.data(), (UINT)data.size());
    EXPECT_EQ(1000u, mf.GetLength());
    mf.Seek(2000, CFile::begin); // past the end: the gap reads as zeros
    mf.Write("!", 1);
    EXPECT_EQ(2001u, mf.GetLength());
    // The gap left by seeking past the end reads as zero.
    EXPECT_EQ(0, mf.GetData()[1500]);
    mf.SeekToBegin();
    char buf[4];
    EXPECT_EQ(4u, mf.Read(buf, 4));
    // A position before the start is rejected with badSeek.
    EXPECT_EQ(CFileException::badSeek, CauseOf<CFileException>([&] { mf.Seek(-1, CFile::begin); }));
    mf.SetLength(10);
    EXPECT_EQ(10u, mf.GetLength());
    // Detach hands the memory to the caller, who frees it, and leaves the file empty.
    BYTE* p = mf.Detach();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ('z', p[9]);
    free(p);
    EXPECT_EQ(0u, mf.GetLength());

    // A fixed buffer: reading its contents, no growth.
    BYTE fixed[4] = {1, 2, 3, 4};
    CMemFile ro(fixed, sizeof(fixed));
    EXPECT_EQ(4u, ro.GetLength());
    BYTE b[8];
    EXPECT_EQ(4u, ro.Read(b, 8));
    ro.SeekToBegin();
    ro.Write("ab", 2); // overwriting inside the buffer is allowed
    EXPECT_EQ('a', fixed[0]);
    ro.SeekToEnd();
    // A fixed buffer cannot grow, so writing past its end throws CMemoryException.
    EXPECT_TRUE(fxtest::Throws<CMemoryException>([&] { ro.Write("x", 1); }));

    // An attached buffer with a grow step moves to memory of its own.
    BYTE small[2] = {0, 0};
    CMemFile grow;
    grow.Attach(small, sizeof(small), 64);
    EXPECT_EQ(0u, grow.GetLength());
    grow.Write("hello", 5);
    EXPECT_EQ(5u, grow.GetLength());
    // "hello" does not fit in two bytes, so the caller's array is left unchanged.
    EXPECT_EQ(0, small[0] == 'h' && small[1] == 'e' ? 1 : 0);
    BYTE* own = grow.Detach();
    EXPECT_EQ(0, memcmp(own, "hello", 5));
    free(own);
}

TEST(MemFile, SharedFileOverGlobalMemory)
{
    CSharedFile sf;
    sf.Write("clip", 4);
    // Detach returns the global memory handle holding the written bytes.
    HGLOBAL h = sf.Detach();
    ASSERT_NE(nullptr, h);
    EXPECT_GE(GlobalSize(h), 4u);
    char* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(0, memcmp(p, "clip", 4));
    GlobalUnlock(h);

    CSharedFile reader;
    reader.SetHandle(h, FALSE);
    char buf[4];
    EXPECT_EQ(4u, reader.Read(buf, 4));
    EXPECT_EQ(0, memcmp(buf, "clip", 4));
    // The reader owns and frees the handle.
}

TEST(FileFind, EnumeratesATempFolder)
{
    TempDir dir;
    WriteRaw(dir.Path("a.txt"), "12345");
    WriteRaw(dir.Path("b.log"), "");
    WriteRaw(dir.Path("c.txt"), "x");
    CreateDirectoryA(dir.Path("sub").c_str(), NULL);
    SetFileAttributesA(dir.Path("c.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((dir.Path() + "\\*.*").c_str()));
    std::vector<std::string> names, dirs;
    bool bMore = true;
    while (bMore) {
        // FindNextFile returns FALSE on the last entry, which is still read, so the loop fetches
        // first and inspects after.
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            dirs.push_back(finder.GetFileName().GetString());
            continue;
        }
        names.push_back(finder.GetFileName().GetString());
        EXPECT_STRCASEEQ((dir.Path() + "\\" + names.back()).c_str(), finder.GetFilePath().GetString());
        EXPECT_STRCASEEQ(dir.Path().c_str(), finder.GetRoot().GetString());
        if (names.back() == "a.txt") {
            EXPECT_EQ(5u, finder.GetLength());
            EXPECT_STREQ("a", finder.GetFileTitle().GetString());
            CTime t;
            EXPECT_TRUE(finder.GetLastWriteTime(t));
            EXPECT_GT(t.GetTime(), 0);
        }
        // Only c.txt was given the hidden attribute.
        EXPECT_EQ(names.back() == "c.txt", finder.IsHidden() != FALSE);
    }
    // Sorted because the order of entries is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.log", "c.txt"}), names);
    EXPECT_EQ((std::vector<std::string>{"sub"}), dirs);

    ASSERT_TRUE(finder.FindFile((dir.Path() + "\\*.log").c_str()));
    EXPECT_FALSE(finder.FindNextFile()); // the only match is also the last
    EXPECT_STREQ("b.log", finder.GetFileName().GetString());

    // With no match both calls fail.
    EXPECT_FALSE(finder.FindFile((dir.Path() + "\\*.none").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
}

TEST(Time, ComponentsArithmeticAndFormat)
{
    CTime t(2021, 3, 4, 5, 6, 7);
    EXPECT_EQ(2021, t.GetYear());
    EXPECT_EQ(3, t.GetMonth());
    EXPECT_EQ(4, t.GetDay());
    EXPECT_EQ(5, t.GetHour());
    EXPECT_EQ(6, t.GetMinute());
    EXPECT_EQ(7, t.GetSecond());
    EXPECT_EQ(5, t.GetDayOfWeek()); // Thursday
    EXPECT_STREQ("2021-03-04 05:06:07", t.Format("%Y-%m-%d %H:%M:%S").GetString());
    EXPECT_STREQ("", t.Format("%Q").GetString()); // an unknown code gives nothing

    CTimeSpan span(1, 2, 3, 4);
    // 1 day, 2 hours, 3 minutes and 4 seconds give 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_EQ(1, span.GetDays());
    // Total hours count the day as 24, so 24 + 2 = 26.
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(3, span.GetMinutes());
    EXPECT_EQ(4, span.GetSeconds());
    // %D gives the days and %% a literal percent sign.
    EXPECT_STREQ("1 02:03:04 %", span.Format("%D %H:%M:%S %%").GetString());
    CTime later = t + span;
    EXPECT_EQ(span, later - t);
    EXPECT_TRUE(later > t);
    EXPECT_EQ(t, later - span);

    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(2021, st.wYear);
    EXPECT_EQ(t, CTime(st));
    FILETIME ft;
    ASSERT_TRUE(t.GetAsFileTime(ft));
    EXPECT_EQ(t, CTime(ft));
    // A month of 13 is rejected with CInvalidArgException.
    EXPECT_TRUE(fxtest::Throws<CInvalidArgException>([] { CTime bad(2021, 13, 1, 0, 0, 0); }));
    EXPECT_GT(CTime::GetCurrentTime().GetTime(), t.GetTime());
}

TEST(Time, OleDateTime)
{
    COleDateTime d(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(COleDateTime::valid, d.GetStatus());
    EXPECT_EQ(2024, d.GetYear());
    EXPECT_EQ(2, d.GetMonth());
    EXPECT_EQ(29, d.GetDay());
    EXPECT_EQ(58, d.GetSecond());
    // In a leap year, 31 days of January plus 29 give day 60.
    EXPECT_EQ(60, d.GetDayOfYear());
    // The format puts the day before the month.
    EXPECT_STREQ("2024-29-02T23:59:58", d.Format("%Y-%d-%mT%H:%M:%S").GetString());

    COleDateTime epoch(1899, 12, 30, 0, 0, 0);
    // Midnight on 1899-12-30 is DATE 0, and noon adds half a day.
    EXPECT_EQ(0.0, (DATE)epoch);
    COleDateTime noon(1899, 12, 30, 12, 0, 0);
    EXPECT_DOUBLE_EQ(0.5, (DATE)noon);

    COleDateTime bad(2023, 2, 29, 0, 0, 0); // not a leap year
    EXPECT_EQ(COleDateTime::invalid, bad.GetStatus());
    // Hour 24 is out of range and SetDateTime returns 1.
    EXPECT_EQ(1, bad.SetDateTime(2020, 1, 1, 24, 0, 0));
    EXPECT_STREQ("Invalid DateTime", bad.Format("%Y").GetString());
    COleDateTime nul;
    nul.SetStatus(COleDateTime::null);
    // A null date formats as an empty string.
    EXPECT_STREQ("", nul.Format("%Y").GetString());

    COleVariant v(d);
    EXPECT_EQ(VT_DATE, v.vt);
    COleDateTime fromVariant(static_cast<const VARIANT&>(v));
    EXPECT_TRUE(fromVariant == d);
}

TEST(Variant, AssignmentConversionAndEquality)
{
    COleVariant s("text");
    EXPECT_EQ(VT_BSTR, s.vt);
    EXPECT_STREQ(L"text", s.bstrVal);
    COleVariant copy(s);
    EXPECT_TRUE(copy == s);
    copy = "other";
    EXPECT_FALSE(copy == s);
    COleVariant n(42L);
    n.ChangeType(VT_BSTR);
    // Converting to VT_BSTR gives the digits as text; converting back to VT_I2 gives the number
    // 42.
    EXPECT_STREQ(L"42", n.bstrVal);
    n.ChangeType(VT_I2);
    EXPECT_EQ(VT_I2, n.vt);
    EXPECT_EQ(42, n.iVal);
    COleVariant word("not a number");
    // Text that is not a number cannot become VT_I4 and throws COleException.
    EXPECT_TRUE(fxtest::Throws<COleException>([&] { word.ChangeType(VT_I4); }));
    COleVariant moved(std::move(copy));
    EXPECT_EQ(VT_EMPTY, copy.vt);
    EXPECT_EQ(VT_BSTR, moved.vt);
    // Detach hands back the raw VARIANT and leaves the object empty; the caller then clears it.
    VARIANT raw = moved.Detach();
    EXPECT_EQ(VT_EMPTY, moved.vt);
    VariantClear(&raw);
}

// A full path names its drive's root or a share; everything else names
// another place as the current folder changes.
TEST(Paths, FullPathsNameADriveRootOrAShare)
{
    // "C:a.cpp" has no separator after the colon and "\lib\a.cpp" has no drive letter. Three
    // separators are rejected, and a digit is not a drive letter.
    const struct {
        const char* path;
        bool full;
    } cases[] = {
        {"C:\\src\\a.cpp", true}, {"c:/src", true},      {"\\\\server\\share\\a", true}, {"//server/share", true},
        {"a.cpp", false},         {"src\\a.cpp", false}, {"..\\a.cpp", false},         {"\\lib\\a.cpp", false},
        {"C:a.cpp", false},       {"C:", false},         {"\\\\", false},              {"\\\\\\x", false},
        {"", false},              {"1:\\a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.full, fx::IsFullPath(c.path)) << c.path;
    EXPECT_FALSE(fx::IsFullPath(NULL));
}
