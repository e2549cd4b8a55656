// Languages of the running editor on a fresh profile: the language files
// that ship beside Qmate.exe reach the per-user folder at the first start,
// each kind of file opens coloured by its own lexer and keyword lists, a
// user's own edited file is kept, and a damaged file does not stop the start.
#include "qmate_fixture.h"

#include <qmtest/filenames.h>

namespace {

using e2e::QmateTest;
using qmtest::RemoteScintilla;

// Scintilla message numbers sent to the remote editing window: colourise a range, and read the
// foreground colour of a style.
enum : UINT {
    kSciColourise = 4003,
    kSciStyleGetFore = 2481
};

// Forces the lexer over the whole text, then reads the style at a position.
int StyleAt(const RemoteScintilla& ed, LRESULT pos)
{
    // An end of -1 colours up to the end of the text. Without this, a window that has not been
    // painted yet, such as an inactive tab, may still show style 0 everywhere.
    ed.Send(kSciColourise, 0, static_cast<LPARAM>(-1));
    return ed.StyleAt(pos);
}

// The folder of language files beside the built program. The second test compares the user's
// copies against these files, name by name.
const std::string kShipped = e2e::Slashes(QM_BIN_DIR "/Config");

bool FolderExists(const std::string& path)
{
    // A missing path gives INVALID_FILE_ATTRIBUTES, so it counts as absent; a plain file at the
    // path fails the directory bit.
    DWORD attrs = GetFileAttributesA(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

// One small file per language: the lexer it must get and the style of a
// word in it (the lexer's own style numbers, as Lexilla defines them). A
// keyword's style tells that the language's keyword list reached the lexer.
struct Mark {
    // The lookup uses std::string::find, and only the style at the word's first character is
    // checked. For example, "main" in sample.c sits at byte 4.
    const char* word; // the first occurrence of this text
    int style;
};

// The file name picks the lexer by its extension. The text is written as it stands, with CRLF line
// ends, and lexer is the name LexerLanguage must report.
struct LanguageFile {
    const char* file;
    const char* text;
    const char* lexer;
    std::vector<Mark> marks;
};

const std::vector<LanguageFile>& LanguageFiles()
{
    static const std::vector<LanguageFile> files = {
        {"plain.txt", "plain words only\r\n", "null", {{"words", 0}}},
        {"sample.c", "int main(void) { return 0; }\r\n", "cpp", {{"return", 5}, {"main", 11}}},
        {"sample.cpp", "class Shape { public: virtual ~Shape(); };\r\n", "cpp", {{"virtual", 5}, {"Shape", 11}}},
        {"Sample.java", "public final class Sample { String s; }\r\n", "cpp", {{"final", 5}, {"String", 16}}},
        {"sample.m", "@interface Sample : NSObject\r\n- (id)init { return self; }\r\n@end\r\n", "cpp", {{"@interface", 5}, {"self", 5}, {"NSObject", 16}}},
        {"Sample.cs", "namespace Demo { sealed class Sample { } }\r\n", "cpp", {{"sealed", 5}}},
        {"sample.rc", "IDD_ABOUT DIALOGEX 0, 0, 200, 100\r\nSTYLE WS_POPUP\r\nBEGIN\r\nEND\r\n", "cpp", {{"DIALOGEX", 5}, {"WS_POPUP", 16}}},
        {"sample.js", "const answer = Math.max(1, 2);\r\n", "cpp", {{"const", 5}, {"Math", 16}}},
        {"sample.ts", "interface Point { x: number; }\r\n", "cpp", {{"interface", 5}, {"number", 5}}},
        {"sample.as", "package demo { public class Sample { } }\r\n", "cpp", {{"package", 5}}},
        {"sample.go", "package main\r\nfunc main() { defer close(c) }\r\n", "cpp", {{"defer", 5}, {"close", 16}}},
        {"raw.go", "var p = `http://x/\"q\"\r\n/* in */`\r\nvar n = 1\r\n", "cpp", {{"//x", 20}, {"/* in", 20}, {"var n", 5}}},
        {"template.js", "let s = `a // ${b}`;\r\nlet n = 2;\r\n", "cpp", {{"// $", 20}, {"let n", 5}}},
        {"template.ts", "const t: string = `x // y`;\r\nlet n = 2;\r\n", "cpp", {{"// y", 20}, {"let n", 5}}},
        {"sample.php", "<?php\r\necho 'hi';\r\n?>\r\n", "hypertext", {{"echo", 121}}},
        {"sample.html", "<html><body><script>var x = 1;</script></body></html>\r\n", "hypertext", {{"body", 1}, {"var", 47}}},
        {"sample.xml", "<?xml version=\"1.0\"?>\r\n<root attr=\"v\"><!-- note --></root>\r\n", "xml", {{"root", 1}, {"attr", 3}, {"<!--", 9}}},
        {"sample.css", "body { color: red; display: flex; -webkit-user-select: none; }\r\n", "css", {{"body", 1}, {"color", 6}, {"flex", 8}, {"display", 6}, {"-webkit-user-select", 19}}},
        {"sample.sql", "SELECT COUNT(id) FROM users;\r\nCREATE TABLE t (n INTEGER);\r\n", "sql", {{"SELECT", 5}, {"COUNT", 16}, {"INTEGER", 19}}},
        {"sample.json", "{ \"ok\": true }\r\n", "json", {{"true", 11}, {"\"ok\"", 4}}},
        {"notes.jsonc", "{\r\n  // note\r\n  \"a\": 1 /* was 2 */\r\n}\r\n", "json", {{"// note", 6}, {"/* was", 7}, {"1", 1}}},
        {"sample.yml", "enabled: true\r\n", "yaml", {{"true", 3}, {"enabled", 2}}},
        {"sample.md", "# Title\r\n\r\nSome *text*.\r\n", "markdown", {{"#", 6}, {"*text*", 4}}},
        {"sample.bat", "@echo off\r\nset X=1\r\nxcopy a b\r\n", "batch", {{"set", 2}, {"xcopy", 5}}},
        {"sample.ps1", "function Get-Answer { Write-Host 42 -NoNewline }\r\n", "powershell", {{"function", 8}, {"Write-Host", 9}}},
        {"sample.sh", "if [ -f x ]; then echo yes; fi\r\n", "bash", {{"then", 4}, {"echo", 4}}},
        {"sample.mak", "all: main.o\r\n# the program\r\n", "makefile", {{"all", 5}, {"# the", 1}}},
        {"sample.ini", "[section]\r\nkey=value\r\n", "props", {{"[section]", 2}}},
        {"sample.pl", "my $x = 1;\r\n", "perl", {{"my", 5}, {"$x", 12}}},
        {"sample.rb", "def hello\r\n  puts 'hi' if defined?(x)\r\nend\r\n", "ruby", {{"def", 5}, {"end", 5}, {"defined?", 5}}},
        {"sample.rs", "fn main() { let x: u32 = 1; }\r\n", "rust", {{"fn", 6}, {"u32", 7}}},
        {"sample.lua", "local function f() return string.format(\"%d\", 1) end\r\n", "lua", {{"local", 5}, {"string.format", 14}}},
        {"sample.pas", "program Demo;\r\nbegin\r\nend.\r\n", "pascal", {{"begin", 9}, {"program", 9}}},
        {"sample.diff", "--- a/x\r\n+++ b/x\r\n@@ -1 +1 @@\r\n-old\r\n+new\r\n", "diff", {{"-old", 5}, {"+new", 6}, {"@@", 4}}},
        {"sample.py", "def f():\r\n    return len(None)\r\n", "python", {{"def", 5}, {"None", 5}, {"len", 14}}},
        {"sample.vbs", "Dim x\r\nx = 1\r\n", "vbscript", {{"Dim", 3}}},
        {"sample.vb", "Public Sub Main()\r\nEnd Sub\r\n", "vb", {{"Sub", 3}}},
        {"sample.f90", "program demo\r\n  implicit none\r\nend program demo\r\n", "fortran", {{"program", 8}, {"implicit", 8}}},
        {"sample.f", "      PROGRAM DEMO\r\n      END\r\n", "f77", {{"PROGRAM", 8}}},
        {"sample.nsi", "Section \"Main\"\r\n  DetailPrint $INSTDIR\r\nSectionEnd\r\n", "nsis", {{"DetailPrint", 5}, {"$INSTDIR", 6}}},
        {"sample.tcl", "proc greet {} { puts hi }\r\nbutton .b\r\n", "tcl", {{"proc", 12}, {"button", 13}}},
        {"sample.lisp", "(defun square (x) (* x x))\r\n", "lisp", {{"defun", 3}}},
        {"sample.asm", "section .text\r\n    mov eax, 1\r\n    fld st0\r\n", "asm", {{"section", 9}, {"mov", 6}, {"eax", 8}, {"fld", 7}}},
        {"sample.vhd", "library ieee;\r\nENTITY demo IS\r\nEND ENTITY;\r\nsignal s : std_logic;\r\n", "vhdl", {{"library", 8}, {"ENTITY", 8}, {"ieee", 12}, {"std_logic", 13}}},
    };
    return files;
}

// The fixture is extended with a search over the editing windows by their content, since the
// opening order of many files is not fixed.
class LanguagesTest : public QmateTest {
protected:
    // Every editing window of the program, hidden ones (inactive tabs) too.
    std::vector<HWND> AllEditors() const
    {
        // Before a start, Main() is null, and a frame without an MDI client gives an empty list
        // rather than a failure.
        HWND client = Main() ? qmtest::FirstDescendantOfClass(Main(), "MDIClient") : nullptr;
        return client ? qmtest::DescendantsOfClass(client, "Scintilla") : std::vector<HWND>();
    }

    // The editing window holding exactly text, waiting for it to open.
    RemoteScintilla FindEditor(const std::string& text)
    {
        // This stays empty if no window matches within the 20000 ms limit; callers assert on it.
        RemoteScintilla found;
        qmtest::WaitUntil(
            [&] {
                for (HWND h : AllEditors())
                    if (RemoteScintilla(h).Text() == text) {
                        found = RemoteScintilla(h);
                        return true;
                    }
                return false;
            },
            20000, 100);
        return found;
    }
};

TEST_F(LanguagesTest, EachKindOfFileOpensColouredByItsLanguage)
{
    // All files handed over at once, as from Explorer, opened at start.
    int n = 0;
    // Each path goes under the value names "1", "2", … of the files-to-open key before the start,
    // so the editor opens them all as it starts.
    for (const LanguageFile& f : LanguageFiles()) {
        std::string path = WriteFile(f.file, f.text);
        ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, std::to_string(++n), path));
    }
    ASSERT_TRUE(Start());
    for (const LanguageFile& f : LanguageFiles()) {
        SCOPED_TRACE(f.file);
        // Each file is looked up by its text, not by order, so the order of the tabs does not
        // matter.
        RemoteScintilla ed = FindEditor(f.text);
        ASSERT_TRUE(ed) << "no editing window holds " << f.file;
        EXPECT_EQ(ed.LexerLanguage(), f.lexer);
        for (const Mark& m : f.marks) {
            // Offsets are bytes of the ASCII text. For example, "return" in "int main(void) {
            // return 0; }" is at 17.
            size_t at = std::string(f.text).find(m.word);
            ASSERT_NE(at, std::string::npos) << m.word;
            EXPECT_EQ(StyleAt(ed, static_cast<LRESULT>(at)), m.style) << "style of \"" << m.word << "\"";
        }
    }
    ASSERT_TRUE(Close());
}

TEST_F(LanguagesTest, FirstStartFillsTheUserFolderAndLaterStartsKeepTheUsersFiles)
{
    // An empty list would make every later comparison pass vacuously.
    const std::vector<std::string> shipped = qmtest::FileNamesIn(kShipped, "*.config");
    ASSERT_FALSE(shipped.empty()) << kShipped;
    // This is the fresh-profile precondition: the first start must be the one that creates the
    // folder.
    ASSERT_FALSE(FolderExists(UserFolder()));

    ASSERT_TRUE(Start());
    // All four subfolders must exist after the first start, not only Config.
    for (const char* sub : {"Config", "Templates", "Backup", "Tidy"})
        EXPECT_TRUE(FolderExists(UserFolder(sub))) << sub;
    // Equality means the same names in the order FileNamesIn lists them, so there are no extra or
    // missing files.
    EXPECT_EQ(qmtest::FileNamesIn(UserFolder("Config"), "*.config"), shipped);
    for (const std::string& name : shipped)
        EXPECT_EQ(qmtest::ReadWholeFile(UserFolder("Config\\" + name)), qmtest::ReadWholeFile(kShipped + "\\" + name))
            << name;
    ASSERT_TRUE(Close());

    // The user gives C++ keywords a colour of their own and deletes a file.
    const std::string cppPath = UserFolder("Config\\cpp.config");
    // This is the exact attribute run of the Keyword style in the shipped C++ file. If the shipped
    // file changes its layout, the find fails here.
    std::string cpp = qmtest::ReadWholeFile(cppPath);
    const std::string keyword = "HEXFORE=\"#0000FF\" HEXBACK=\"#FFFFFF\" EOLFILLED=\"False\">Keyword<";
    size_t at = cpp.find(keyword);
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of HEXFORE="#0000FF" (7 + 1 + 1 + 7 + 1), so only the colour value is
    // swapped for #123456.
    cpp.replace(at, 17, "HEXFORE=\"#123456\"");
    ASSERT_TRUE(qmtest::WriteWholeFile(cppPath, cpp));
    // python.config is removed so that the next start shows whether a missing file is filled in
    // again from the shipped copy.
    ASSERT_TRUE(DeleteFileA(UserFolder("Config\\python.config").c_str()));

    const std::string text = "int x;\r\n";
    std::string path = WriteFile("mine.cpp", text);
    // The path is quoted so that spaces in the work folder stay one argument.
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    ASSERT_TRUE(ed);
    // "int" at offset 0 gets keyword style 5. The next check reads that style's colour, RGB(0x12,
    // 0x34, 0x56) from the edited file.
    EXPECT_EQ(StyleAt(ed, 0), 5);
    EXPECT_EQ(ed.Send(kSciStyleGetFore, 5), static_cast<LRESULT>(RGB(0x12, 0x34, 0x56)))
        << "the editor colours with the user's file";
    // The whole file must be byte-for-byte the user's version, not only the edited colour.
    EXPECT_EQ(qmtest::ReadWholeFile(cppPath), cpp) << "the user's file was overwritten";
    // The deleted file comes back identical to the shipped one.
    EXPECT_EQ(qmtest::ReadWholeFile(UserFolder("Config\\python.config")),
              qmtest::ReadWholeFile(kShipped + "\\python.config"));
    ASSERT_TRUE(Close());
}

// A language file nested 10,000 deep made the XML parser overflow the stack
// at every start. It is skipped like any file that does not parse.
TEST_F(LanguagesTest, DeeplyNestedLanguageFileDoesNotStopTheStart)
{
    // CreateDirectoryA makes one level per call, so each parent is created before its child.
    ASSERT_TRUE(CreateDirectoryA((m_work + "\\Local\\Fernbright").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(UserFolder().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(UserFolder("Config").c_str(), nullptr));
    std::string deep;
    // This gives 10,000 unclosed "<a>" tags, 30,000 bytes that never form a whole document.
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    const std::string deepPath = UserFolder("Config\\deep.config");
    ASSERT_TRUE(qmtest::WriteWholeFile(deepPath, deep));

    // The cpp lexer and keyword style 5 at "int" show that the other language files still loaded
    // despite the bad one.
    const std::string text = "int x; // fine\r\n";
    std::string path = WriteFile("after.cpp", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed.LexerLanguage(), "cpp");
    EXPECT_EQ(StyleAt(ed, 0), 5);
    // The damaged file is left as it was, neither deleted nor rewritten.
    EXPECT_EQ(qmtest::ReadWholeFile(deepPath), deep);
    ASSERT_TRUE(Close());
}

} // namespace
