// HTML Tidy's options as the option pages list and write them: the five
// page categories, the doctype pair, the values an option file gives,
// option files written whole or not at all (read-only ones never), values
// beyond ASCII kept byte for byte, and the bounds a run's options keep.
#include "coretest.h"
#include "tidyoptions.h"
#include "tidyrun.h"

#include <tidy.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

const CTidyOptionInfo* Find(const std::vector<CTidyOptionInfo>& options, const char* name)
{
    for (const CTidyOptionInfo& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

// Every value a page shows, as the page hands them back to be written.
std::vector<std::pair<CString, CString>> PageValues(const std::vector<CTidyOptionInfo>& options)
{
    std::vector<std::pair<CString, CString>> values;
    for (const CTidyOptionInfo& o : options)
        values.emplace_back(o.name, o.value);
    return values;
}

TEST(TidyOptions, TwelveCategoriesMapToFivePages)
{
    const struct {
        int tidy;
        int page;
    } cases[] = {
        {TidyMarkupCleanup, TIDY_PAGE_MARKUP},
        {TidyMarkupEntities, TIDY_PAGE_MARKUP},
        {TidyMarkupRepair, TIDY_PAGE_MARKUP},
        {TidyMarkupTeach, TIDY_PAGE_MARKUP},
        {TidyMarkupXForm, TIDY_PAGE_MARKUP},
        {TidyDiagnostics, TIDY_PAGE_DIAGNOSTICS},
        {TidyPrettyPrint, TIDY_PAGE_PRETTY_PRINT},
        {TidyEncoding, TIDY_PAGE_ENCODING},
        {TidyDocumentIO, TIDY_PAGE_MISCELLANEOUS},
        {TidyFileIO, TIDY_PAGE_MISCELLANEOUS},
        {TidyDisplay, TIDY_PAGE_MISCELLANEOUS},
        {TidyInternalCategory, TIDY_PAGE_UNLISTED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapTidyCategory(c.tidy), c.page) << c.tidy;
    const char* captions[] = {"Markup", "Diagnostics", "Pretty Print", "Encoding", "Miscellaneous", "No Category"};
    for (int i = 0; i <= 5; ++i)
        EXPECT_STREQ(GetTidyCategoryCaption(i == 5 ? 17 : i), captions[i]);
}

TEST(TidyOptions, DocumentationBecomesPlainText)
{
    const struct {
        const char* doc;
        const char* plain;
    } cases[] = {
        {"If set to <var>auto</var> Tidy decides.", "If set to auto Tidy decides."},
        {"first<br/>second", "first\r\nsecond"},
        {"tags such as <code>&lt;title&gt;</code> &amp; more", "tags such as <title> & more"},
        {"an unknown &entity; stays", "an unknown &entity; stays"},
        {"cut <b", "cut "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(TidyDocToPlainText(c.doc)), c.plain) << c.doc;
}

// Every option but the internal ones and doctype-mode is listed once, in
// one of the five categories.
TEST(TidyOptions, EachListedOptionHasOneCategory)
{
    std::vector<CTidyOptionInfo> options = ReadTidyOptions(NULL);
    ASSERT_GT(options.size(), 50u);
    std::set<std::string> names;
    for (const CTidyOptionInfo& o : options) {
        EXPECT_TRUE(names.insert((LPCSTR)o.name).second) << "listed twice: " << (LPCSTR)o.name;
        EXPECT_GE(o.nCategory, TIDY_PAGE_MARKUP) << (LPCSTR)o.name;
        EXPECT_LE(o.nCategory, TIDY_PAGE_MISCELLANEOUS) << (LPCSTR)o.name;
    }
    EXPECT_EQ(names.count("doctype-mode"), 0u);
    for (const char* name : {"doctype", "indent", "wrap", "char-encoding", "show-warnings", "quiet", "clean"})
        EXPECT_EQ(names.count(name), 1u) << name;
    const CTidyOptionInfo* pWrap = Find(options, "wrap");
    ASSERT_NE(pWrap, nullptr);
    EXPECT_EQ(pWrap->nCategory, TIDY_PAGE_PRETTY_PRINT);
    EXPECT_EQ(pWrap->nKind, TIDY_OPTION_INTEGER);
}

TEST(TidyOptions, ValuesComeFromTheFileAndDamageGivesDefaults)
{
    qmtest::TempDir temp;
    std::string file = temp.Path("opts.tidy");
    WriteBytes(file, "doctype: strict\nwrap: 99\nindent: nonsense\nno-such-option: 1\n");
    std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
    const CTidyOptionInfo* pDoctype = Find(options, "doctype");
    const CTidyOptionInfo* pWrap = Find(options, "wrap");
    const CTidyOptionInfo* pIndent = Find(options, "indent");
    ASSERT_TRUE(pDoctype && pWrap && pIndent);
    EXPECT_EQ(std::string(pDoctype->value), "strict") << "doctype shows doctype-mode's value";
    EXPECT_NE(std::find(pDoctype->picks.begin(), pDoctype->picks.end(), CString("transitional")), pDoctype->picks.end());
    EXPECT_EQ(pWrap->nValue, 99);
    EXPECT_EQ(std::string(pIndent->value), std::string(Find(ReadTidyOptions(NULL), "indent")->value));
}

// The bytes of an option file saved as UTF-8 with a mark or as UTF-16.
std::string Saved(const std::string& how, const std::string& text)
{
    if (how == "utf-8 with a mark")
        return "\xEF\xBB\xBF" + text;
    if (how != "utf-16le" && how != "utf-16be")
        return text;
    std::string out = how == "utf-16le" ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
        const char unit[2] = {how == "utf-16le" ? c : '\0', how == "utf-16le" ? '\0' : c};
        out.append(unit, 2);
    }
    return out;
}

// A file with a value Tidy refuses or a name it does not know is reported,
// the lines named, so the page keeps it until an option is changed (the
// page would write Tidy's defaults over them); the files the editor ships,
// and one saved with a byte-order mark, are taken whole.
TEST(TidyOptions, LinesTidyDoesNotTakeAreReportedByName)
{
    qmtest::TempDir temp;
    const std::string file = temp.Path("opts.tidy");
    const struct {
        const char* text;
        const char* named;
    } refused[] = {
        {"wrap: 40\nindent: sometimes\n", "option: indent"},
        {"char-encoding: klingon\r\n", "option: char-encoding"},
        {"wrapp: 40\n", "wrapp"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        WriteBytes(file, r.text);
        CString error;
        EXPECT_FALSE(IsTidyOptionFileReadable(file.c_str(), error));
        EXPECT_NE(std::string(error).find(r.named), std::string::npos) << (LPCSTR)error;
        const size_t first = std::string(error).find(r.named);
        EXPECT_EQ(std::string(error).find(r.named, first + 1), std::string::npos) << "told twice: " << (LPCSTR)error;
        EXPECT_NE(std::string(error).find("opts.tidy"), std::string::npos) << (LPCSTR)error;
    }
    for (const char* name : {"html_clean.tidy", "xhtml_clean.tidy", "xml_pretty_print.tidy"}) {
        SCOPED_TRACE(name);
        std::string shipped = std::string(QM_SOURCE_DIR) + "/resources/tidy/" + name;
        std::replace(shipped.begin(), shipped.end(), '/', '\\');
        CString error;
        EXPECT_TRUE(IsTidyOptionFileReadable(shipped.c_str(), error)) << (LPCSTR)error;
    }
    WriteBytes(file, Saved("utf-16le", "indent: yes\r\nwrap: 0\r\n"));
    CString error;
    EXPECT_TRUE(IsTidyOptionFileReadable(file.c_str(), error)) << (LPCSTR)error;
}


// An option file saved with a byte-order mark (as Notepad, or this editor,
// saves UTF-8 or "Unicode" text) gives its options like any other file: to
// the page, to a run and to the bounds a run keeps.
TEST(TidyOptions, FilesSavedWithAByteOrderMarkGiveAllTheirOptions)
{
    qmtest::TempDir temp;
    for (const std::string how : {"plain", "utf-8 with a mark", "utf-16le", "utf-16be"}) {
        SCOPED_TRACE(how);
        const std::string file = temp.Path(how + ".tidy");
        WriteBytes(file, Saved(how, "indent: yes\r\nindent-spaces: 5\r\nwrap: 0\r\n"));
        const std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
        const CTidyOptionInfo* pIndent = Find(options, "indent");
        const CTidyOptionInfo* pSpaces = Find(options, "indent-spaces");
        ASSERT_TRUE(pIndent && pSpaces);
        EXPECT_EQ(std::string(pIndent->value), "yes");
        EXPECT_EQ(pSpaces->nValue, 5);
        // Written back from the page, the file keeps what it set.
        CString error;
        ASSERT_TRUE(WriteTidyOptions(file.c_str(), PageValues(options), error)) << (LPCSTR)error;
        const std::string written = ReadBytes(file);
        EXPECT_NE(written.find("indent: yes"), std::string::npos) << written;
        EXPECT_NE(written.find("indent-spaces: 5"), std::string::npos) << written;

        WriteBytes(file, Saved(how, "indent: yes\r\nindent-spaces: 5\r\n"));
        const CTidyResult run = RunTidyCommand(TIDY_HTML_CLEAN, "<title>t</title><p>x", file.c_str(), 2);
        ASSERT_TRUE(run.replaced) << run.report;
        EXPECT_NE(run.output.find("\n     <head>\n"), std::string::npos) << "[" << run.output << "]";
        EXPECT_EQ(run.report.find("unknown option"), std::string::npos) << run.report;

        // A tag list on the first line counts towards the bound.
        std::string tags = "new-inline-tags:";
        for (int i = 0; i <= TIDY_DECLARED_TAGS_MAX; ++i)
            tags += " t" + std::to_string(i);
        WriteBytes(file, Saved(how, tags + "\n"));
        CString bounds;
        EXPECT_FALSE(CheckTidyFileBounds(file.c_str(), bounds));
        EXPECT_NE(std::string(bounds).find("new-inline-tags"), std::string::npos) << (LPCSTR)bounds;
    }
}

TEST(TidyOptions, FilesAreWrittenWholeOrNotAtAll)
{
    qmtest::TempDir temp;
    std::string file = temp.Path("opts.tidy");
    WriteBytes(file, "wrap: 12\n");
    CString error;
    // A refused value leaves the file as it was and says which.
    EXPECT_FALSE(WriteTidyOptions(file.c_str(), {{"wrap", "40"}, {"indent", "sideways"}}, error));
    EXPECT_NE(std::string(error).find("indent"), std::string::npos) << (LPCSTR)error;
    EXPECT_EQ(ReadBytes(file), "wrap: 12\n");
    // A folder that does not exist: reported, nothing made.
    std::string missing = temp.Path("no-such-folder\\opts.tidy");
    EXPECT_FALSE(WriteTidyOptions(missing.c_str(), {{"wrap", "40"}}, error));
    EXPECT_FALSE(error.IsEmpty());
    // Accepted values replace the file; the doctype goes in as doctype.
    ASSERT_TRUE(WriteTidyOptions(file.c_str(), {{"wrap", "40"}, {"doctype", "transitional"}, {"indent-spaces", "2"}}, error))
        << (LPCSTR)error;
    std::string text = ReadBytes(file);
    EXPECT_NE(text.find("wrap: 40"), std::string::npos) << text;
    EXPECT_NE(text.find("doctype: transitional"), std::string::npos) << text;
    EXPECT_EQ(text.find("indent-spaces"), std::string::npos) << "a default value is not written: " << text;
    EXPECT_EQ(text.find("doctype-mode"), std::string::npos) << text;
    EXPECT_FALSE(coretest::FileExists(file + ".new"));
}

// A doctype of the user's own is shown in quotes and written back as it
// was; the mode "user" with no doctype is refused before anything is written.
TEST(TidyOptions, ADoctypeOfTheUsersOwnRoundTrips)
{
    qmtest::TempDir temp;
    std::string file = temp.Path("own.tidy");
    WriteBytes(file, "doctype: \"-//W3C//DTD XHTML 1.1//EN\"\nwrap: 12\n");
    std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
    const CTidyOptionInfo* pDoctype = Find(options, "doctype");
    ASSERT_TRUE(pDoctype);
    EXPECT_EQ(std::string(pDoctype->value), "\"-//W3C//DTD XHTML 1.1//EN\"");
    CString error;
    ASSERT_TRUE(WriteTidyOptions(file.c_str(), PageValues(options), error)) << (LPCSTR)error;
    EXPECT_EQ(std::string(Find(ReadTidyOptions(file.c_str()), "doctype")->value), "\"-//W3C//DTD XHTML 1.1//EN\"")
        << ReadBytes(file);

    const std::string before = ReadBytes(file);
    for (const char* bare : {"user", "\"\""}) {
        SCOPED_TRACE(bare);
        EXPECT_FALSE(WriteTidyOptions(file.c_str(), {{"wrap", "40"}, {"doctype", bare}}, error));
        EXPECT_NE(std::string(error).find("doctype"), std::string::npos) << (LPCSTR)error;
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_FALSE(coretest::FileExists(file + ".new"));
    }
}

// What Tidy works out from other options while loading a file (no indent:
// 0 spaces; XHTML output: XML output) is not written back as the file's own:
// turning indent on later indents again.
TEST(TidyOptions, ValuesTidyDerivesAreNotWrittenBack)
{
    qmtest::TempDir temp;
    std::string file = temp.Path("derived.tidy");
    WriteBytes(file, "indent: no\noutput-xhtml: yes\n");
    std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
    ASSERT_TRUE(Find(options, "indent-spaces") && Find(options, "output-xml"));
    const std::vector<CTidyOptionInfo> defaults = ReadTidyOptions(NULL);
    EXPECT_EQ(std::string(Find(options, "indent-spaces")->value), std::string(Find(defaults, "indent-spaces")->value));
    EXPECT_EQ(std::string(Find(options, "output-xml")->value), std::string(Find(defaults, "output-xml")->value));
    // The page writes everything back, with indent now on.
    std::vector<std::pair<CString, CString>> values = PageValues(options);
    for (auto& v : values)
        if (v.first == "indent")
            v.second = "yes";
    CString error;
    ASSERT_TRUE(WriteTidyOptions(file.c_str(), values, error)) << (LPCSTR)error;
    std::string text = ReadBytes(file);
    EXPECT_EQ(text.find("indent-spaces"), std::string::npos) << text;
    EXPECT_EQ(text.find("output-xml"), std::string::npos) << text;
    EXPECT_NE(text.find("output-xhtml: yes"), std::string::npos) << text;
    EXPECT_NE(std::string(Find(ReadTidyOptions(file.c_str()), "indent-spaces")->value), "0") << text;
    // A number the file sets itself is its own, even where Tidy works out
    // another (an indent of 4 spaces with indent off): shown and written
    // back as the file has it.
    for (const char* own : {"indent-spaces: 4\n", "indent: no\nindent-spaces: 4\n"}) {
        SCOPED_TRACE(own);
        WriteBytes(file, own);
        options = ReadTidyOptions(file.c_str());
        EXPECT_EQ(std::string(Find(options, "indent-spaces")->value), "4");
        EXPECT_EQ(Find(options, "indent-spaces")->nValue, 4);
        ASSERT_TRUE(WriteTidyOptions(file.c_str(), PageValues(options), error)) << (LPCSTR)error;
        text = ReadBytes(file);
        EXPECT_NE(text.find("indent-spaces: 4"), std::string::npos) << text;
    }
}

} // namespace

namespace {

// The option files that ship with the program read and written back the
// way the pages do it: every value the page shows is taken again.
TEST(TidyOptions, ShippedFilesRoundTrip)
{
    qmtest::TempDir temp;
    for (const char* name : {"html_clean.tidy", "xhtml_clean.tidy", "xml_pretty_print.tidy"}) {
        SCOPED_TRACE(name);
        std::string shipped = std::string(QM_SOURCE_DIR) + "/resources/tidy/" + name;
        std::replace(shipped.begin(), shipped.end(), '/', '\\');
        std::vector<CTidyOptionInfo> options = ReadTidyOptions(shipped.c_str());
        ASSERT_FALSE(options.empty());
        std::string copy = temp.Path(name);
        CString error;
        ASSERT_TRUE(WriteTidyOptions(copy.c_str(), PageValues(options), error)) << (LPCSTR)error;
        std::vector<CTidyOptionInfo> again = ReadTidyOptions(copy.c_str());
        ASSERT_EQ(again.size(), options.size());
        for (size_t i = 0; i < options.size(); ++i)
            EXPECT_EQ(std::string(again[i].value), std::string(options[i].value)) << (LPCSTR)options[i].name;
    }
}

} // namespace

namespace {

std::string Repeated(const std::string& piece, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

// Values with letters beyond ASCII come back byte for byte; text that is
// not UTF-8 is refused before anything is written (Tidy's writer crashes on
// it).
TEST(TidyOptions, ValuesBeyondAsciiRoundTripAndInvalidTextIsRefused)
{
    qmtest::TempDir temp;
    const std::string file = temp.Path("text.tidy");
    struct Case {
        const char* name;
        const char* option;
        std::string value; // as the page shows it
        bool accepted;
    } cases[] = {
        {"e acute", "alt-text", "\xC3\xA9", true},
        {"several scripts", "alt-text", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 end", true},
        {"plain", "alt-text", "picture", true},
        // Tidy reads a text in quotes as what stands between them.
        {"begins with a quote", "alt-text", "\"Photo\" of me", true},
        {"begins with an apostrophe", "alt-text", "'Tis a photo", true},
        {"begins with a quote, beyond ASCII", "alt-text", "\"F\xC3\xB6to\" of me", true},
        {"begins with a quote, holds both kinds", "alt-text", "\"It's\" me", false},
        {"own doctype beyond ASCII", "doctype", "\"-//\xC3\x9C//DTD Mine//EN\"", true},
        {"own doctype, plain", "doctype", "\"-//W3C//DTD XHTML 1.1//EN\"", true},
        {"doctype not UTF-8", "doctype", "\"-//\xFF\xFE//DTD//EN\"", false},
        {"cut sequence", "alt-text", "caf\xC3", false},
        {"lone continuation byte", "alt-text", "\x80x", false},
        // Tidy reads 8190 characters of a text and drops the rest unannounced.
        {"8190 letters", "alt-text", std::string(8190, 'a'), true},
        {"10,000 letters", "alt-text", std::string(10000, 'a'), false},
        {"10,000 Greek letters", "alt-text", Repeated("\xCE\xB1", 10000), false},
        {"own doctype of 10,000 letters", "doctype", "\"" + std::string(10000, 'x') + "\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, "wrap: 12\n");
        CString error;
        const BOOL bWritten = WriteTidyOptions(file.c_str(), {{"wrap", "40"}, {c.option, c.value.c_str()}}, error);
        if (!c.accepted) {
            EXPECT_FALSE(bWritten);
            EXPECT_NE(std::string(error).find(c.option), std::string::npos) << (LPCSTR)error;
            EXPECT_EQ(ReadBytes(file), "wrap: 12\n");
            continue;
        }
        ASSERT_TRUE(bWritten) << (LPCSTR)error;
        const std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
        ASSERT_TRUE(Find(options, c.option));
        EXPECT_EQ(std::string(Find(options, c.option)->value), c.value) << ReadBytes(file);
        EXPECT_EQ(Find(options, "wrap")->nValue, 40);
        // Written back as the page shows it again: nothing changes.
        const std::string before = ReadBytes(file);
        ASSERT_TRUE(WriteTidyOptions(file.c_str(), PageValues(options), error)) << (LPCSTR)error;
        EXPECT_EQ(ReadBytes(file), before);
    }
    // A file that holds a text longer than Tidy reads shows it whole, and the
    // page's values written back are refused: the file keeps it.
    const std::string longText = "alt-text: " + std::string(10000, 'b') + "\n";
    WriteBytes(file, longText);
    const std::vector<CTidyOptionInfo> options = ReadTidyOptions(file.c_str());
    ASSERT_TRUE(Find(options, "alt-text"));
    EXPECT_EQ(std::string(Find(options, "alt-text")->value), std::string(10000, 'b'));
    CString error;
    EXPECT_FALSE(WriteTidyOptions(file.c_str(), PageValues(options), error));
    EXPECT_NE(std::string(error).find("alt-text"), std::string::npos) << (LPCSTR)error;
    EXPECT_EQ(ReadBytes(file), longText);
}

// A file that cannot be replaced is reported and left exactly as it was: a
// read-only one keeps its bytes and its attribute, a missing folder gets no
// file, a file another program holds locked stays.
TEST(TidyOptions, FilesThatCannotBeReplacedAreReportedAndKept)
{
    qmtest::TempDir temp;
    struct Case {
        const char* name;
        std::string path;
        bool readOnly, locked;
    } cases[] = {
        {"read-only", temp.Path("ro.tidy"), true, false},
        {"locked", temp.Path("locked.tidy"), false, true},
        {"folder missing", temp.Path("gone\\opts.tidy"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bExists = c.readOnly || c.locked;
        if (bExists)
            WriteBytes(c.path, "wrap: 12\n");
        if (c.readOnly) {
            ASSERT_TRUE(::SetFileAttributesA(c.path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        HANDLE hLock = c.locked ? ::CreateFileA(c.path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL)
                                : INVALID_HANDLE_VALUE;
        CString error;
        EXPECT_FALSE(WriteTidyOptions(c.path.c_str(), {{"wrap", "40"}}, error));
        EXPECT_NE(std::string(error).find(c.path), std::string::npos) << (LPCSTR)error;
        if (c.readOnly) {
            EXPECT_NE(std::string(error).find("read-only"), std::string::npos) << (LPCSTR)error;
        }
        if (hLock != INVALID_HANDLE_VALUE)
            ::CloseHandle(hLock);
        if (bExists) {
            EXPECT_EQ(ReadBytes(c.path), "wrap: 12\n");
            EXPECT_EQ(::GetFileAttributesA(c.path.c_str()) & FILE_ATTRIBUTE_READONLY,
                      c.readOnly ? (DWORD)FILE_ATTRIBUTE_READONLY : 0u);
            ::SetFileAttributesA(c.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        } else {
            EXPECT_FALSE(coretest::FileExists(c.path));
        }
    }
}

std::string DeclaredTags(int n)
{
    std::string tags;
    for (int i = 0; i < n; ++i)
        tags += (i ? ", x-tag" : "x-tag") + std::to_string(i);
    return tags;
}

// Numbers and tag lists past their bounds are refused when a run loads its
// options (with a message, the document untouched) and when the pages write
// them; values within the bounds run and are written.
TEST(TidyOptions, RunsAndPagesKeepTheBounds)
{
    qmtest::TempDir temp;
    const std::string file = temp.Path("bounds.tidy");
    struct Case {
        const char* name;
        const char* option;
        std::string value;
        bool accepted;
    } cases[] = {
        {"indent within", "indent-spaces", "100", true},
        {"indent of ten million", "indent-spaces", "10000000", false},
        {"indent just past", "indent-spaces", "101", false},
        {"tab size past", "tab-size", "5000", false},
        // Tidy's own "no limit" of the wrap margin is no such thing elsewhere.
        {"indent of the largest number", "indent-spaces", "2147483647", false},
        {"tab size of the largest number", "tab-size", "2147483647", false},
        {"errors of the largest number", "show-errors", "2147483647", false},
        {"wrap off", "wrap", "0", true},
        {"wrap at the largest number", "wrap", "2147483647", true},
        {"wrap past", "wrap", "100001", false},
        {"errors past", "show-errors", "2000000", false},
        // Past what 32 bits hold: Tidy's reader would make these 1 and 4.
        {"wrap past 2^32", "wrap", "4294967297", false},
        {"indent past 2^32", "indent-spaces", "4294967300", false},
        {"wrap of thirty digits", "wrap", "100000000000000000000000000001", false},
        {"indent with leading zeros", "indent-spaces", "0000000000004", true},
        {"tags within", "new-blocklevel-tags", DeclaredTags(TIDY_DECLARED_TAGS_MAX), true},
        {"20,000 tags", "new-inline-tags", DeclaredTags(20000), false},
    };
    const std::string html = "<p>one<p>two";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, std::string("indent: yes\n") + c.option + ": " + c.value + "\n");
        const CTidyResult run = RunTidyCommand(TIDY_HTML_CLEAN, html, file.c_str(), 2);
        EXPECT_EQ(run.replaced, c.accepted) << run.report;
        if (!c.accepted) {
            EXPECT_TRUE(run.output.empty());
            EXPECT_NE(run.report.find(c.option), std::string::npos) << run.report;
            EXPECT_NE(run.report.find("left as it was"), std::string::npos) << run.report;
        }
        // The page shows the number the file holds (the wrap margin's "no
        // limit" as 0), so that Apply says what is past its bounds.
        if (c.value.find_first_not_of("0123456789") == std::string::npos && c.value.size() <= 10 &&
            std::stoll(c.value) <= 2147483647) {
            const CTidyOptionInfo* pShown = Find(ReadTidyOptions(file.c_str()), c.option);
            ASSERT_TRUE(pShown != nullptr);
            EXPECT_EQ(pShown->nValue, c.value == "2147483647" && std::string(c.option) == "wrap" ? 0L
                                                                                                   : std::stol(c.value));
        }
        const std::string other = temp.Path("written.tidy");
        CString error;
        EXPECT_EQ(WriteTidyOptions(other.c_str(), {{c.option, c.value.c_str()}}, error), c.accepted ? TRUE : FALSE)
            << (LPCSTR)error;
        if (!c.accepted) {
            EXPECT_FALSE(error.IsEmpty());
        }
    }
}

// A number typed on a page: a whole number within the option's range, or
// refused with the range.
TEST(TidyOptions, TypedNumbersAreWholeNumbersWithinTheirRange)
{
    const struct {
        const char* option;
        const char* text;
        bool accepted;
    } cases[] = {
        {"indent-spaces", "4", true},       {"indent-spaces", " 12 ", true},   {"indent-spaces", "100", true},
        {"indent-spaces", "101", false},    {"indent-spaces", "abc", false},   {"indent-spaces", "", false},
        {"indent-spaces", "-5", false},     {"indent-spaces", "12x", false},   {"indent-spaces", "1 2", false},
        {"wrap", "0", true},                {"wrap", "100000", true},          {"wrap", "99999999999", false},
        {"tab-size", "\xD9\xA3", false}, // an Arabic-Indic three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " = '" + c.text + "'");
        CString error;
        EXPECT_EQ(CheckTidyNumberText(c.option, c.text, error), c.accepted ? TRUE : FALSE);
        EXPECT_EQ(error.IsEmpty(), c.accepted) << (LPCSTR)error;
        if (!c.accepted) {
            EXPECT_NE(std::string(error).find(c.option), std::string::npos) << (LPCSTR)error;
        }
    }
}

} // namespace
