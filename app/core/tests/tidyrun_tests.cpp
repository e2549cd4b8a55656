// HTML Tidy runs and the XML check on plain text: what each command makes of
// small HTML and XML texts, with and without option files, failed and empty
// runs, text in other scripts, and the XML check's messages.
#include "coretest.h"
#include "tidyrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using coretest::WriteBytes;

namespace {

std::string Shipped(const char* name)
{
    std::string path = std::string(QM_SOURCE_DIR) + "/resources/tidy/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

enum {
    CRLF = 0,
    CR = 1,
    LF = 2
};

struct TidyCase {
    const char* name;
    int command;
    bool withFile; // the shipped option file, else none
    std::string input;
    int eol;
    bool replaced;
    std::vector<std::string> contains; // parts of the output (of the report when not replaced)
    std::vector<std::string> lacks;    // parts the output must not have
    int fileEncoding = ENC_UTF8;       // what the document is saved in
};

std::string Repeat(const char* psz, int n)
{
    std::string s;
    while (n-- > 0)
        s += psz;
    return s;
}

const char kSun[] = "\xe6\x97\xa5"; // three bytes in UTF-8

// A page that declares its character set, in both ways.
const std::string kLatinContentType =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
    "<title>Caf\xc3\xa9</title></head><body><p>R\xc3\xa9sum\xc3\xa9</p></body></html>";
const std::string kWindowsCharset =
    "<!DOCTYPE html><html><head><meta charset=\"windows-1252\"><title>t</title></head>"
    "<body><p>\xe2\x80\x9cquoted\xe2\x80\x9d</p></body></html>";

const TidyCase kCases[] = {
    {"html repaired", TIDY_HTML_CLEAN, true, "<title>t</title><p>Hello <b>world", LF, true, {"<!DOCTYPE html>", "<title>t</title>", "<b>world</b>", "</html>\n"}, {"generator", "\r"}},
    {"html keeps crlf", TIDY_HTML_CLEAN, true, "<title>t</title><p>x", CRLF, true, {"</head>\r\n", "</html>\r\n"}, {}},
    {"html keeps cr", TIDY_HTML_CLEAN, true, "<title>t</title><p>x", CR, true, {"</head>\r<body>"}, {"\n"}},
    {"html other scripts", TIDY_HTML_CLEAN, true, "<title>Caf\xc3\xa9</title><p>\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", LF, true, {"Caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"}, {"&eacute;", "&#"}},
    {"html without option file", TIDY_HTML_CLEAN, false, "<title>t</title><p>x", LF, true, {"<p>x</p>"}, {}},
    {"empty html", TIDY_HTML_CLEAN, true, "", LF, true, {"<html>", "</html>"}, {}},
    {"blank xml", TIDY_XML_PRETTY, true, "  \n\t", LF, false, {"left as it was"}, {}},
    {"xhtml", TIDY_XHTML_CLEAN, true, "<title>t</title><p>a<br>b", LF, true, {"xmlns=\"http://www.w3.org/1999/xhtml\"", "<br />"}, {}},
    {"xml pretty", TIDY_XML_PRETTY, true, "<a><b x=\"1\">\xc3\xa9</b><c/></a>", LF, true, {"<a>\n  <b x=\"1\">\xc3\xa9</b>\n  <c />\n</a>\n"}, {"<html", "<body"}},
    {"xml pretty without its file", TIDY_XML_PRETTY, false, "<a><b>x</b></a>", LF, true, {"<a>", "<b>x</b>", "</a>"}, {"<html", "<body", "<head"}},
    // Tidy's XML printer joins an element's end to the blank text after it:
    // such a change of the text itself is refused.
    {"xml words kept apart", TIDY_XML_PRETTY, true, "<doc>\n<p>Hello <b>bold</b> world</p>\n</doc>", LF, false, {"\"bold\" and \"world\"", "left as it was"}, {}},
    {"xml words kept apart after a later element", TIDY_XML_PRETTY, true, "<a>x <b>y</b><!-- c --> two <c>z</c> w</a>", LF, false, {"\"z\" and \"w\"", "left as it was"}, {}},
    {"xml words kept apart beside character references", TIDY_XML_PRETTY, true, "<doc><p>Caf&#233; &quot;<b>bold</b>&quot; world &amp; <i>more</i> words</p></doc>", LF, false, {"\"more\" and \"words\"", "left as it was"}, {}},
    {"xml words named in whole letters", TIDY_XML_PRETTY, true, "<p>a <b>b</b> " + Repeat(kSun, 20) + "</p>", LF, false, {"\"b\" and \"" + Repeat(kSun, 14) + "\" ("}, {}},
    {"xml text without a blank after an element", TIDY_XML_PRETTY, true, "<p>Hello <b>bold</b>, <![CDATA[x < y]]>!</p>", LF, true, {"<b>bold</b>,", "<![CDATA[x < y]]>"}, {}},
    {"empty xml", TIDY_XML_PRETTY, true, "", LF, false, {"left as it was"}, {}},
    // Tidy knows no entity of the document's own: a reference to one that
    // would become text ("&amp;w;") is refused; escaped ampersands stay.
    {"xml keeps a declared entity in text", TIDY_XML_PRETTY, true, "<!DOCTYPE r [\n<!ENTITY w \"Walt\">\n]>\n<r><t>Hi &w;, &lt;3</t></r>", LF, false, {"\"&w;\"", "left as it was"}, {}},
    {"xml keeps a declared entity in an attribute", TIDY_XML_PRETTY, true, "<!DOCTYPE r [<!ENTITY my-ent.x \"W\">]><r a=\"x&my-ent.x;\"/>", LF, false, {"\"&my-ent.x;\"", "left as it was"}, {}},
    // The blanks of an element marked xml:space="preserve" are its text:
    // Tidy breaks lines inside it as anywhere else, so that is refused.
    {"xml keeps the blanks of a preserved text", TIDY_XML_PRETTY, true, "<svg><text xml:space=\"preserve\">  a   b  </text></svg>", LF, false, {"<text>", "left as it was"}, {}},
    {"xml keeps the blanks of a resource string", TIDY_XML_PRETTY, true, "<root>\n  <data name=\"G\" xml:space='preserve'>\n    <value>Hi,   you</value>\n  </data>\n</root>\n", LF, false, {"<data>", "left as it was"}, {}},
    {"xml empty preserved element", TIDY_XML_PRETTY, true, "<r><u xml:space=\"preserve\"/><v>x</v></r>", LF, true, {"<u xml:space=\"preserve\" />", "<v>x</v>"}, {}},
    {"xml escaped ampersands stay as they are", TIDY_XML_PRETTY, true, "<r><t>&amp;w; &lt;b&gt; &#233;</t><!-- &c; --></r>", LF, true, {"<t>&amp;w; &lt;b&gt; \xc3\xa9</t>", "<!-- &c; -->"}, {}},
    {"nul inside", TIDY_HTML_CLEAN, true, std::string("<p>a\0b", 7), LF, false, {"NUL", "left as it was"}, {}},
    {"unknown command", 7, false, "<p>x", LF, false, {"left as it was"}, {}},
    // The declared character set is the file's: kept for a file saved in
    // the legacy code page or UTF-16, made UTF-8 only for a UTF-8 file.
    {"ansi file keeps its content type", TIDY_HTML_CLEAN, true, kLatinContentType, LF, true, {"charset=iso-8859-1", "Caf\xc3\xa9", "R\xc3\xa9sum\xc3\xa9"}, {"utf-8"}, ENC_ANSI},
    {"ansi file keeps its meta charset", TIDY_HTML_CLEAN, true, kWindowsCharset, LF, true, {"<meta charset=\"windows-1252\">", "\xe2\x80\x9cquoted\xe2\x80\x9d"}, {"utf-8"}, ENC_ANSI},
    {"xhtml of an ansi file keeps it", TIDY_XHTML_CLEAN, true, kLatinContentType, LF, true, {"charset=iso-8859-1", "Caf\xc3\xa9"}, {"utf-8"}, ENC_ANSI},
    {"utf-16 file keeps its meta charset", TIDY_HTML_CLEAN, true, kWindowsCharset, CRLF, true, {"<meta charset=\"windows-1252\">"}, {"utf-8"}, ENC_UTF16LE},
    {"utf-8 file says utf-8", TIDY_HTML_CLEAN, true, kLatinContentType, LF, true, {"charset=utf-8", "Caf\xc3\xa9"}, {"iso-8859-1"}, ENC_UTF8},
    // A reference to a character the system code page (1252) has no form
    // for stays a reference in a file saved in that page, where Tidy would
    // write the character and the save could only write "?".
    {"ansi file keeps references its code page cannot hold", TIDY_HTML_CLEAN, true, "<title>t</title><p>&rarr; &#8594; caf\xc3\xa9 &euro;", LF, true, {"&rarr; &#8594;", "caf\xc3\xa9"}, {"\xe2\x86\x92"}, ENC_ANSI},
    {"utf-8 file gets the characters of references", TIDY_HTML_CLEAN, true, "<title>t</title><p>&rarr; &#8594; caf&eacute;", LF, true, {"\xe2\x86\x92 \xe2\x86\x92 caf\xc3\xa9"}, {"&rarr;"}, ENC_UTF8},
};

TEST(TidyRun, CommandsOverSmallTexts)
{
    for (const TidyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LPCSTR name = GetTidyOptionFileName(c.command);
        std::string file = c.withFile && name != NULL ? Shipped(name) : std::string();
        CTidyResult r = RunTidyCommand(c.command, c.input, file.empty() ? NULL : file.c_str(), c.eol, c.fileEncoding);
        EXPECT_EQ(r.replaced, c.replaced) << r.report;
        const std::string& where = c.replaced ? r.output : r.report;
        for (const std::string& part : c.contains)
            EXPECT_NE(where.find(part), std::string::npos) << "[" << part << "] in\n"
                                                           << where;
        for (const std::string& part : c.lacks)
            EXPECT_EQ(r.output.find(part), std::string::npos) << "[" << part << "] in\n"
                                                              << r.output;
        if (!c.replaced) {
            EXPECT_TRUE(r.output.empty());
        }
    }
}

// An option file that asks for another encoding, a mark or ASCII output
// cannot garble the editor's UTF-8 text; a damaged file is reported and
// Tidy's defaults apply.
TEST(TidyRun, OptionFilesCannotChangeTheEncodingAndBadOnesAreReported)
{
    qmtest::TempDir temp;
    WriteBytes(temp.Path("latin.tidy"), "char-encoding: latin1\noutput-bom: yes\nnewline: CRLF\n");
    CTidyResult r = RunTidyCommand(TIDY_HTML_CLEAN, "<title>\xc3\xa9</title><p>\xe2\x82\xac", (temp.Path("latin.tidy")).c_str(), LF);
    ASSERT_TRUE(r.replaced) << r.report;
    EXPECT_NE(r.output.find("<title>\xc3\xa9</title>"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\xe2\x82\xac"), std::string::npos) << r.output;
    EXPECT_NE(r.output.compare(0, 3, "\xef\xbb\xbf"), 0) << "no byte-order mark in the text";
    EXPECT_EQ(r.output.find('\r'), std::string::npos);

    WriteBytes(temp.Path("bad.tidy"), "no-such-option: 12\nindent: sideways\n");
    r = RunTidyCommand(TIDY_HTML_CLEAN, "<p>x", (temp.Path("bad.tidy")).c_str(), LF);
    EXPECT_TRUE(r.replaced);
    EXPECT_NE(r.report.find("no-such-option"), std::string::npos) << r.report;

    // A missing file: Tidy's defaults, nothing to report about the file.
    r = RunTidyCommand(TIDY_HTML_CLEAN, "<p>x", (temp.Path("missing.tidy")).c_str(), LF);
    EXPECT_TRUE(r.replaced);
}

// An option file Tidy cannot read at all (not text, UTF-16 without its mark,
// or held open by another program) leaves the document as it was, the
// reason said: the run would go on with Tidy's defaults, none of the user's
// options, and XHTML Clean & Repair would write HTML.
TEST(TidyRun, OptionFilesTidyCannotReadLeaveTheDocument)
{
    qmtest::TempDir temp;
    const std::string binary = temp.Path("binary.tidy");
    WriteBytes(binary, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x01", 18));
    const std::string wide = temp.Path("wide.tidy");
    WriteBytes(wide, std::string("o\0u\0t\0p\0u\0t\0-\0x\0h\0t\0m\0l\0:\0 \0y\0e\0s\0\n\0", 38));
    const std::string locked = temp.Path("locked.tidy");
    WriteBytes(locked, "output-xhtml: yes\n");
    HANDLE hLock = ::CreateFileA(locked.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hLock, INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"not text", binary, "is not text that HTML Tidy can read"},
        {"utf-16 without its mark", wide, "is not text that HTML Tidy can read"},
        {"held open", locked, "could not be read"},
    };
    for (const auto& c : cases) {
        for (int nCommand : {TIDY_HTML_CLEAN, TIDY_XHTML_CLEAN, TIDY_XML_PRETTY}) {
            SCOPED_TRACE(std::string(c.name) + ", command " + std::to_string(nCommand));
            CTidyResult r = RunTidyCommand(nCommand, "<p>x</p>", c.file.c_str(), LF);
            EXPECT_FALSE(r.replaced);
            EXPECT_TRUE(r.output.empty());
            EXPECT_NE(r.report.find(c.file), std::string::npos) << r.report;
            EXPECT_NE(r.report.find(c.reason), std::string::npos) << r.report;
            EXPECT_NE(r.report.find("left as it was"), std::string::npos) << r.report;
        }
    }
    ::CloseHandle(hLock);
    // Readable again, the file's options apply.
    CTidyResult r = RunTidyCommand(TIDY_HTML_CLEAN, "<title>t</title><p>x<br>y", locked.c_str(), LF);
    ASSERT_TRUE(r.replaced) << r.report;
    EXPECT_NE(r.output.find("<br />"), std::string::npos) << r.output;
}

// A document with errors is replaced with Tidy's output all the same, and
// the report says what Tidy found without claiming that no tidied version
// was made.
TEST(TidyRun, ErrorsAreReportedWithoutDenyingTheOutput)
{
    CTidyResult r = RunTidyCommand(TIDY_HTML_CLEAN, "<title>t</title><p>a <foo>b</foo> c", Shipped("html_clean.tidy").c_str(), LF);
    ASSERT_TRUE(r.replaced) << r.report;
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.output.find("<p>a b c</p>"), std::string::npos) << r.output;
    EXPECT_NE(r.report.find("<foo> is not recognized"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("1 error"), std::string::npos) << r.report;
    EXPECT_EQ(r.report.find("must be fixed"), std::string::npos) << r.report;
}

TEST(TidyRun, OptionFilePaths)
{
    EXPECT_STREQ(GetTidyOptionFileName(TIDY_HTML_CLEAN), "html_clean.tidy");
    EXPECT_STREQ(GetTidyOptionFileName(TIDY_XHTML_CLEAN), "xhtml_clean.tidy");
    EXPECT_STREQ(GetTidyOptionFileName(TIDY_XML_PRETTY), "xml_pretty_print.tidy");
    EXPECT_EQ(GetTidyOptionFileName(-1), nullptr);
    EXPECT_EQ(std::string(GetTidyOptionFilePath(TIDY_XML_PRETTY)),
              coretest::ProfileEnvironment::DataRoot() + "\\Fernbright\\Quillmate\\Tidy\\xml_pretty_print.tidy");
}

struct XmlCase {
    const char* name;
    std::string text;
    std::string report; // whole report, or its start when it ends with "*"
};

const XmlCase kXml[] = {
    {"well formed", "<?xml version=\"1.0\"?>\n<a><b x=\"1\">\xc3\xa9</b></a>\n", "** document is well formed **"},
    {"first line", "<a><b></a>", "Line: 1 Col: *"},
    {"third line", "<a>\r\n<b/>\r\n<c></d>\r\n</a>", "Line: 3 Col: *"},
    {"unclosed attribute", "<a>\n<b x=\"1></b>\n</a>", "Line: 2 Col: *"},
    {"nul on the second line", std::string("<a>\n<b>x\0</b></a>", 17), "Line: 2 Col: 5 Error parsing xml := 'NUL character'."},
    {"nul first", std::string("\0<a/>", 5), "Line: 1 Col: 1 Error parsing xml := 'NUL character'."},
    // No place applies: TinyXML says row and column 0.
    {"empty", "", "Line: 0 Col: 0 Error parsing xml := 'Error document empty.'."},
    // The parser stops quietly at text outside the elements: the report
    // names where it stopped.
    {"text after the root", "<a/>\n  junk <b/>", "Line: 2 Col: 3 Error parsing xml := 'Text outside the root element.'."},
    {"text after the declaration", "<?xml version=\"1.0\"?>x<a/>",
     "Line: 1 Col: 22 Error parsing xml := 'Text outside the root element.'."},
    // Lines ended by CR alone (a document in the editor's CR mode) are
    // lines too, in every report.
    {"text after the root, lines ended by CR", "<a/>\r\r  junk", "Line: 3 Col: 3 Error parsing xml := 'Text outside the root element.'."},
    {"ampersand, lines ended by CR", "<a>\r\rAT&T</a>", "Line: 3 Col: 3 Error parsing xml := 'Ampersand that starts no entity or character reference.'."},
    {"second root, lines ended by CR", "<a/>\r<b/>", "Line: 2 Col: 1 Error parsing xml := 'Element outside the root element.'."},
    {"parser error, lines ended by CR", "<a>\r<b/>\r<c></d>\r</a>", "Line: 3 Col: *"},
    {"letters counted, not bytes", "<a>\xc3\xa9</a>\xc3\xa9\xc3\xa9x",
     "Line: 1 Col: 9 Error parsing xml := 'Text outside the root element.'."},
    // The text handed over is UTF-8 whatever the file was saved in, so a
    // declaration of another encoding does not make the columns count bytes.
    {"columns of a page declared Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>Gr\xc3\xbc\xc3\x9f" "e \xc3\xa9t\xc3\xa9</x>\n",
     "Line: 2 Col: 13 Error parsing xml := 'Error reading end tag.'."},
    // XML has one root element, though TinyXML reads any number at the top.
    {"second root element", "<?xml version=\"1.0\"?>\n<a/>\n<!-- c -->\n  <b>x</b>\n",
     "Line: 4 Col: 3 Error parsing xml := 'Element outside the root element.'."},
    {"no root element, only a comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n",
     "Line: 0 Col: 0 Error parsing xml := 'Error document empty.'."},
    {"text instead of a root", "\r\n  plain text, no markup",
     "Line: 2 Col: 3 Error parsing xml := 'Text outside the root element.'."},
    // What TinyXML lets through but XML does not allow.
    {"ampersand in text", "<a>AT&T</a>", "Line: 1 Col: 6 Error parsing xml := 'Ampersand that starts no entity or character reference.'."},
    {"reference without its semicolon", "<a>\n&amp x</a>", "Line: 2 Col: 1 Error parsing xml := 'Ampersand that starts no entity or character reference.'."},
    {"ampersand in an attribute", "<a href='?a=1&b=2'/>", "Line: 1 Col: 14 Error parsing xml := 'Ampersand that starts no entity or character reference.'."},
    {"less-than in an attribute", "<a>\n  <b x=\"1<2\"/></a>", "Line: 2 Col: 10 Error parsing xml := 'Less-than sign in an attribute value.'."},
    {"tag without a name", "<a>\n  <1b/></a>", "Line: 2 Col: 4 Error parsing xml := 'Tag without a valid name.'."},
    {"attribute without quotes", "<a x=1/>", "Line: 1 Col: 6 Error parsing xml := 'Attribute value without quotes.'."},
    {"references, CDATA, comments and instructions", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [ <!ENTITY e 'x&#38;y'> ]>\n"
     "<a t=\"&lt;&#60;&#x3C;&e;\" u='>' v = \"\xc3\xa9\">&e; &amp; &#233; <![CDATA[ & < ]]><!-- & < --><?pi & ?>\xc3\xa9 &#x1F600;</a>\n",
     "** document is well formed **"},
    {"blanks and a comment after the root", "<a/>\r\n<!-- end -->\r\n\t\r\n", "** document is well formed **"},
    // A DOCTYPE with an internal subset, whose markup holds a '>' the
    // parser would take for the DOCTYPE's end: the rest is judged.
    {"broken after an internal subset", "<!DOCTYPE x [ <!ENTITY e \"<i>x</i>\"> ]><a><b></a>", "Line: 1 Col: *"},
    {"internal subset", "<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE x [\n  <!ENTITY e \"<i>x</i>\">\n  <!-- ] > -->\n  "
                        "<!ATTLIST x y CDATA '>'>\n]>\n<x y=\"1\">&e;</x>\n",
     "** document is well formed **"},
    {"broken on the line after a subset", "<!DOCTYPE x [ <!ENTITY e 'v'> ]>\n<x><y></x>", "Line: 2 Col: *"},
    {"DOCTYPE without a subset", "<!DOCTYPE html>\n<html/>", "** document is well formed **"},
    {"only a DOCTYPE", "<!DOCTYPE x [ <!ENTITY e '>'> ]>", "Line: 0 Col: 0 Error parsing xml := 'Error document empty.'."},
};

TEST(XmlCheck, ReportsTheOneBasedPlaceOfTheFirstError)
{
    for (const XmlCase& c : kXml) {
        SCOPED_TRACE(c.name);
        std::string got = CheckXmlWellFormed(c.text).GetString();
        // "*" stands for the column (or any place) the parser reports.
        size_t star = c.report.find('*', 2);
        if (star == std::string::npos || c.report[0] == '*') {
            EXPECT_EQ(got, c.report);
        } else {
            const std::string tail = c.report.substr(star + 1);
            EXPECT_EQ(got.compare(0, star, c.report, 0, star), 0) << got;
            EXPECT_TRUE(got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0)
                << got;
        }
        if (got.rfind("Line:", 0) == 0) {
            EXPECT_NE(got.find("Error parsing xml := '"), std::string::npos) << got;
        }
    }
}

} // namespace
