// textdoc_tests.cpp - the text document in a test MDI frame: opening files
// of every encoding and line ending, typing and saving, titles, Save As,
// splitter panes, failed saves and unreadable files.
#include "tdtest.h"

#include "dialogtest.h"
#include "encoding.h"
#include "fx/codepage.h"
#include "resource.h"

#include <qmtest/mouse.h>

#include <functional>
#include <set>

using namespace tdtest;
using coretest::FixturePath;
using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

struct FileCase {
    const char* file;
    int encoding;
    int mark;
    int eol;
    const char* expectedText; // fixture with the editor's text; NULL: the file minus its mark
};

const FileCase kFileCases[] = {
    {"utf8-nobom-crlf.txt", ENC_UTF8, 0, EOL_CRLF, NULL},
    {"utf8-nobom-lf.txt", ENC_UTF8, 0, EOL_LF, NULL},
    {"utf8-bom-lf.txt", ENC_UTF8, 3, EOL_LF, NULL},
    {"utf8-bom-cr.txt", ENC_UTF8, 3, EOL_CR, NULL},
    {"utf16le-bom-crlf.txt", ENC_UTF16LE, 2, EOL_CRLF, "expected-crlf.utf8"},
    {"utf16le-bom-lf.txt", ENC_UTF16LE, 2, EOL_LF, "expected-lf.utf8"},
    {"utf16be-bom-lf.txt", ENC_UTF16BE, 2, EOL_LF, "expected-lf.utf8"},
    {"utf16be-bom-crlf.txt", ENC_UTF16BE, 2, EOL_CRLF, "expected-crlf.utf8"},
    {"ansi-crlf.txt", ENC_ANSI, 0, EOL_CRLF, NULL},
    {"ansi-lf.txt", ENC_ANSI, 0, EOL_LF, NULL},
    {"ansi-cr.txt", ENC_ANSI, 0, EOL_CR, NULL},
};

std::string EolText(int eol)
{
    return eol == EOL_CRLF ? "\r\n" : (eol == EOL_CR ? "\r" : "\n");
}

// ASCII text in a file encoding.
std::string Encode(const std::string& ascii, int encoding)
{
    std::string out;
    for (char c : ascii) {
        if (encoding == ENC_UTF16LE) {
            out += c;
            out += '\0';
        } else if (encoding == ENC_UTF16BE) {
            out += '\0';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CopyFixture(qmtest::TempDir& temp, const std::string& name, const std::string& as = "")
{
    std::string target = temp.Path(as.empty() ? name : as);
    EXPECT_TRUE(CopyFileA(FixturePath("text/" + name).c_str(), target.c_str(), FALSE));
    return target;
}

// The bytes of a document's backup copy i.
std::string BackupBytes(CDoodleDoc* pDoc, int i)
{
    return ReadBytes(std::string(pDoc->GetBackupStore().GetEntry(i).path));
}

std::string Utf8FromCodePage(const std::string& bytes, UINT cp)
{
    CStringW wide = fx::ToWide(bytes.c_str(), cp, (int)bytes.size());
    return std::string(fx::WideToUtf8(wide));
}

class TextDocOpenSave : public TextDocTest, public ::testing::WithParamInterface<FileCase> {};

} // namespace

// Every fixture opens with its encoding, mark and line ending, shows its
// text as UTF-8 (ANSI decoded from the system's legacy code page), and a typed line saved under the same
// name gives exactly the old bytes plus that line in the file's encoding.
TEST_P(TextDocOpenSave, OpensShowsAndSavesInTheFilesOwnForm)
{
    const FileCase& c = GetParam();
    std::string path = CopyFixture(m_temp, c.file);
    std::string original = ReadBytes(path);

    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    EXPECT_EQ(pDoc->GetEncoding(), c.encoding);
    EXPECT_EQ(pDoc->GetMarkLength(), c.mark);
    EXPECT_EQ(pDoc->GetEOLMode(), c.eol);
    EXPECT_EQ(ed.GetEOLMode(), c.eol);
    std::string expected = c.expectedText != NULL ? ReadBytes(FixturePath(std::string("text/") + c.expectedText))
                                                  : original.substr((size_t)c.mark);
    if (c.encoding == ENC_ANSI)
        expected = Utf8FromCodePage(expected, fx::LegacyAnsiCodePage());
    EXPECT_EQ(EditorText(ed), expected);
    EXPECT_EQ(ed.GetCodePage(), SC_CP_UTF8);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), std::string(c.file));

    ed.Call(SCI_DOCUMENTEND);
    Type(ed, "\nok");
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), std::string(c.file) + "*");

    // A copy (what Email Active Document attaches) holds the bytes a save
    // writes; the document stays as it was.
    std::string copy = m_temp.Path("copy-of-document");
    ASSERT_TRUE(pDoc->OnSaveDocument(copy.c_str()));
    EXPECT_EQ(ReadBytes(copy), original + Encode(EolText(c.eol) + "ok", c.encoding));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), std::string(c.file) + "*");
    EXPECT_EQ(std::string(pDoc->GetPathName()), path);
    EXPECT_EQ(ReadBytes(path), original);

    ASSERT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadBytes(path), original + Encode(EolText(c.eol) + "ok", c.encoding));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), std::string(c.file));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TextDocOpenSave, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return name;
                         });

// The options of one open are used once: the next open detects again.
TEST_F(TextDocTest, OpenOptionsDoNotLeakIntoTheNextOpen)
{
    std::string ansi = CopyFixture(m_temp, "ansi-lf.txt");
    std::string utf16 = CopyFixture(m_temp, "utf16le-bom-crlf.txt");
    std::string utf8 = CopyFixture(m_temp, "utf8-bom-lf.txt");

    CTextOpenOptions asAnsi(ENC_ANSI, 0, FALSE);
    CDoodleDoc* pFirst = Open(ansi, &asAnsi);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetEncoding(), ENC_ANSI);
    EXPECT_EQ(CDoodleDoc::GetPendingOpenOptions().nEncoding, ENC_DETECT);

    CDoodleDoc* pSecond = Open(utf16);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetEncoding(), ENC_UTF16LE);
    EXPECT_EQ(pSecond->GetMarkLength(), 2);

    // The detection of the UTF-16 file does not carry over either.
    CDoodleDoc* pThird = Open(utf8);
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(pThird->GetEncoding(), ENC_UTF8);
    EXPECT_EQ(pThird->GetMarkLength(), 3);
    EXPECT_EQ(EditorText(Editor(pThird)), ReadBytes(utf8).substr(3));
}

// A read-only file (or a read-only open) shows " [Read Only]", refuses
// changes and never gets a "*".
TEST_F(TextDocTest, ReadOnlyFilesAndOpensGiveTheReadOnlyTitle)
{
    std::string path = CopyFixture(m_temp, "ansi-crlf.txt");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "ansi-crlf.txt [Read Only]");
    EXPECT_TRUE(Editor(pDoc).GetReadOnly());
    std::string before = EditorText(Editor(pDoc));
    Type(Editor(pDoc), "zz");
    EXPECT_EQ(EditorText(Editor(pDoc)), before);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "ansi-crlf.txt [Read Only]");
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "ansi-crlf.txt [Read Only]");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    std::string other = CopyFixture(m_temp, "utf8-bom-lf.txt");
    CTextOpenOptions readOnly(ENC_DETECT, 0, TRUE);
    CDoodleDoc* pSecond = Open(other, &readOnly);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(std::string(pSecond->GetTitle()), "utf8-bom-lf.txt [Read Only]");
    EXPECT_TRUE(Editor(pSecond).GetReadOnly());
}

namespace {
CDoodleDoc::SaveAsChoice g_choice;
int g_nPrompts = 0;
int g_nPromptEncoding = -1;
int g_nPromptEOL = -1;
BOOL ScriptedSaveAs(CDoodleDoc*, CDoodleDoc::SaveAsChoice& choice)
{
    g_nPrompts++;
    g_nPromptEncoding = choice.nEncoding;
    g_nPromptEOL = choice.nEOLMode;
    choice = g_choice;
    return TRUE;
}
BOOL CancelledSaveAs(CDoodleDoc*, CDoodleDoc::SaveAsChoice&)
{
    g_nPrompts++;
    return FALSE;
}
// The Save As dialog answers with this file, extension, encoding and line
// ends from now on.
void ChooseInSaveAs(const std::string& path, const char* pszDefExt, int nEncoding, int nEOLMode)
{
    g_choice.strPath = path.c_str();
    g_choice.strDefExt = pszDefExt;
    g_choice.nEncoding = nEncoding;
    g_choice.nEOLMode = nEOLMode;
    CDoodleDoc::SetSaveAsPrompt(&ScriptedSaveAs);
}
} // namespace

// Save As to a new extension switches the language, writes the chosen
// encoding and line ending, and makes a read-only document editable.
TEST_F(TextDocTest, SaveAsWritesTheChosenFormAndSwitchesTheLanguage)
{
    LoadLexers();
    std::string path = CopyFixture(m_temp, "utf8-nobom-crlf.txt", "sample.txt");
    CTextOpenOptions readOnly(ENC_DETECT, 0, TRUE);
    CDoodleDoc* pDoc = Open(path, &readOnly);
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    std::string lexerBefore = LexerName(ed);
    std::string text = EditorText(ed);

    g_nPrompts = 0;
    ChooseInSaveAs(m_temp.Path("sample"), "cpp", ENC_UTF16LE, EOL_LF); // no dot: the filter's extension is added
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(g_nPrompts, 1);
    // The prompt was offered the document's own encoding and line ending.
    EXPECT_EQ(g_nPromptEncoding, ENC_UTF8);
    EXPECT_EQ(g_nPromptEOL, EOL_CRLF);

    std::string target = m_temp.Path("sample.cpp");
    EXPECT_EQ(std::string(pDoc->GetPathName()), target);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "sample.cpp");
    EXPECT_EQ(LexerName(ed), "cpp");
    EXPECT_NE(LexerName(ed), lexerBefore);
    EXPECT_FALSE(ed.GetReadOnly());
    EXPECT_EQ(pDoc->GetEncoding(), ENC_UTF16LE);
    EXPECT_EQ(pDoc->GetEOLMode(), EOL_LF);

    // The text with LF line ends as UTF-16 LE with its mark.
    std::string lf;
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    CStringW wide = fx::Utf8ToWide(lf.c_str());
    std::string expected("\xFF\xFE", 2);
    expected.append((const char*)(LPCWSTR)wide, (size_t)wide.GetLength() * 2);
    EXPECT_EQ(ReadBytes(target), expected);
    // The old file is untouched.
    EXPECT_EQ(ReadBytes(path), ReadBytes(FixturePath("text/utf8-nobom-crlf.txt")));

    // The same extension again keeps the language; a cancelled Save As
    // changes nothing.
    g_choice.strPath = (m_temp.Path("again.cpp")).c_str();
    g_choice.nEncoding = ENC_UTF16LE;
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(LexerName(ed), "cpp");
    CDoodleDoc::SetSaveAsPrompt(&CancelledSaveAs);
    Type(ed, "x");
    EXPECT_FALSE(pDoc->DoSave(NULL));
    EXPECT_TRUE(pDoc->IsModified());
}

// A name typed without an extension gets the filter's extension after the
// dialog, which asked only about the name as typed: a file already there
// under the longer name is replaced only when the user says so.
TEST_F(TextDocTest, SaveAsAsksBeforeReplacingAFileNamedByTheFilterExtension)
{
    std::string path = CopyFixture(m_temp, "utf8-nobom-crlf.txt", "sample.txt");
    std::string victim = m_temp.Path("victim.cpp");
    WriteBytes(victim, "precious\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    const std::string text = EditorText(Editor(pDoc));
    CDoodleDoc::SetSaveAsPrompt(&ScriptedSaveAs);
    g_choice.strPath = m_temp.Path("victim").c_str();
    g_choice.strDefExt = "cpp";
    g_choice.nEncoding = ENC_UTF8;
    g_choice.nEOLMode = EOL_CRLF;
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pDoc->DoSave(NULL));
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find(victim), std::string::npos) << no.Texts()[0];
        EXPECT_NE(no.Texts()[0].find("already exists"), std::string::npos) << no.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(victim), "precious\r\n");
    EXPECT_EQ(std::string(pDoc->GetPathName()), path);
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        EXPECT_TRUE(pDoc->DoSave(NULL));
        EXPECT_EQ(yes.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(victim), "\xEF\xBB\xBF" + text);
    EXPECT_EQ(std::string(pDoc->GetPathName()), victim);

    // A name the extension leads to no file asks nothing.
    g_choice.strPath = m_temp.Path("fresh").c_str();
    {
        qmtest::MessageBoxRecorder boxes(IDNO);
        EXPECT_TRUE(pDoc->DoSave(NULL));
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(m_temp.Path("fresh.cpp")), "\xEF\xBB\xBF" + text);
    CDoodleDoc::SetSaveAsPrompt(NULL);
}

// Save As over the document's own file to change its line ends keeps the
// file's mark as it was: a UTF-8 file without one gets none, one with a mark
// keeps it; another encoding chosen there writes that encoding's mark.
TEST_F(TextDocTest, SaveAsOverItsOwnFileKeepsTheFilesMark)
{
    struct Case {
        const char* file;
        int encoding; // chosen in the dialog
        const char* head; // the saved file starts with
        size_t mark;      // bytes of its mark
    } const cases[] = {
        {"utf8-nobom-crlf.txt", ENC_UTF8, "Quillmate", 0},
        {"utf8-bom-lf.txt", ENC_UTF8, "\xEF\xBB\xBFQuillmate", 3},
        {"utf8-nobom-lf.txt", ENC_UTF16LE, "\xFF\xFEQ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = CopyFixture(m_temp, c.file);
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        const int nOtherEOL = pDoc->GetEOLMode() == EOL_LF ? EOL_CRLF : EOL_LF;
        ChooseInSaveAs(path, "txt", c.encoding, nOtherEOL);
        ASSERT_TRUE(pDoc->DoSave(NULL));
        const std::string saved = ReadBytes(path);
        const std::string head(c.head);
        EXPECT_EQ(saved.substr(0, head.size()), head);
        // Saved again, the file keeps that form.
        Editor(pDoc).Call(SCI_DOCUMENTSTART);
        Type(Editor(pDoc), "Q");
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(ReadBytes(path), saved.substr(0, c.mark) + Encode("Q", c.encoding) + saved.substr(c.mark));
        pDoc->OnCloseDocument();
    }
}

TEST(TextDocPaths, SaveAsAppendsTheFilterExtensionOnlyToNamesWithoutADot)
{
    struct Case {
        const char* chosen;
        const char* ext;
        const char* result;
    } cases[] = {
        {"C:\\work\\notes", "txt", "C:\\work\\notes.txt"},
        {"C:\\work\\notes.md", "txt", "C:\\work\\notes.md"},
        {"C:\\my.folder\\notes", "txt", "C:\\my.folder\\notes"},
        {"C:\\work\\notes", "*", "C:\\work\\notes"},
        {"C:\\work\\notes", "", "C:\\work\\notes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CDoodleDoc::MakeSavePath(c.chosen, c.ext)), c.result) << c.chosen;
}

TEST(TextDocPaths, LineEndingModeComesFromTheFirstLineBreak)
{
    struct Case {
        const char* text;
        int mode;
    } cases[] = {
        {"a\r\nb\nc", EOL_CRLF},
        {"a\nb\r\n", EOL_LF},
        {"a\rb", EOL_CR},
        {"a\r", EOL_CR},
        {"none", EOL_CRLF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectEOLMode(c.text, strlen(c.text), EOL_CRLF), c.mode) << c.text;
}

// Two panes of the splitter show one text: typing in one changes the other.
TEST_F(TextDocTest, SplitterPanesShareTheText)
{
    std::string path = CopyFixture(m_temp, "utf8-nobom-lf.txt");
    CDoodleDoc* pDoc = Open(path);
    CSplitterWnd* pSplit = SplitInTwo(pDoc);
    ASSERT_NE(pSplit, nullptr);
    CSplitterWnd& split = *pSplit;
    CDoodleView* pTop = dynamic_cast<CDoodleView*>(split.GetPane(0, 0));
    CDoodleView* pBottom = dynamic_cast<CDoodleView*>(split.GetPane(1, 0));
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    EXPECT_EQ(pBottom->GetDocument(), pDoc);
    EXPECT_EQ(pTop->GetEditor().GetDocPointer(), pBottom->GetEditor().GetDocPointer());
    EXPECT_EQ(EditorText(pBottom->GetEditor()), EditorText(pTop->GetEditor()));

    pBottom->GetEditor().Call(SCI_DOCUMENTSTART);
    Type(pBottom->GetEditor(), "shared ");
    EXPECT_EQ(EditorText(pTop->GetEditor()).substr(0, 7), "shared ");
    EXPECT_TRUE(pDoc->IsModified());

    // The pane that made the text goes; a new pane still joins the text.
    split.DeleteRow(0);
    PumpMessages();
    ASSERT_EQ(split.GetRowCount(), 1);
    ASSERT_TRUE(split.SplitRow(120));
    PumpMessages();
    CDoodleView* pNew = dynamic_cast<CDoodleView*>(split.GetPane(1, 0));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(EditorText(pNew->GetEditor()).substr(0, 7), "shared ");
}

// A view setting changed while the frame is split reaches both panes, not
// only the one with the focus.
TEST_F(TextDocTest, ViewSettingsReachEveryPaneOfASplitFrame)
{
    std::string path = CopyFixture(m_temp, "utf8-nobom-lf.txt");
    CDoodleDoc* pDoc = Open(path);
    CSplitterWnd* pSplit = SplitInTwo(pDoc);
    ASSERT_NE(pSplit, nullptr);
    CSplitterWnd& split = *pSplit;
    CDoodleFrame* pFrame = FrameOf(pDoc);
    struct Setting {
        const char* name;
        void (*set)(CDoodleFrame* pFrame, BOOL bOn);
        bool (*shown)(CDoodleView* pPane);
    };
    const Setting settings[] = {
        {"word wrap", [](CDoodleFrame* f, BOOL b) { f->SetWordWrap(b); },
         [](CDoodleView* v) { return v->GetEditor().Call(SCI_GETWRAPMODE) != 0; }},
        {"whitespace", [](CDoodleFrame* f, BOOL b) { f->SetWhitespace(b); },
         [](CDoodleView* v) { return v->GetEditor().Call(SCI_GETVIEWWS) != 0; }},
        {"line ends", [](CDoodleFrame* f, BOOL b) { f->SetLineEndings(b); },
         [](CDoodleView* v) { return v->GetEditor().Call(SCI_GETVIEWEOL) != 0; }},
        {"ruler", [](CDoodleFrame* f, BOOL b) { f->SetRuler(b); },
         [](CDoodleView* v) {
             CRulerHook& ruler = v->GetEditor().GetRuler();
             return ruler.IsHorizontalShown() && ruler.IsVerticalShown();
         }},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        for (BOOL bOn : {TRUE, FALSE}) {
            setting.set(pFrame, bOn);
            for (int row = 0; row < 2; ++row) {
                CDoodleView* pPane = dynamic_cast<CDoodleView*>(split.GetPane(row, 0));
                ASSERT_NE(pPane, nullptr);
                EXPECT_EQ(setting.shown(pPane), bOn != FALSE) << "pane " << row;
            }
        }
    }
}

// Each pane's row has the splitter's vertical scroll bar: it follows the
// pane's first line, and dragging its thumb scrolls that pane only.
TEST_F(TextDocTest, SplitterScrollBarsFollowAndScrollTheirPane)
{
    CDoodleDoc* pDoc = OpenNumberedLines(300);
    ASSERT_NE(pDoc, nullptr);
    CDoodleFrame* pFrame = FrameOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CSplitterWnd& split = pFrame->GetSplitter();
    EXPECT_TRUE(::FindWindowExA(split.m_hWnd, NULL, "ScrollBar", NULL) != NULL)
        << "the split box sits above the shared vertical bar";
    ASSERT_TRUE(split.SplitRow(120));
    PumpMessages();
    CDoodleView* pTop = dynamic_cast<CDoodleView*>(split.GetPane(0, 0));
    CDoodleView* pBottom = dynamic_cast<CDoodleView*>(split.GetPane(1, 0));
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    CScrollBar* pTopBar = pTop->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pBottomBar = pBottom->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pTopBar, nullptr);
    ASSERT_NE(pBottomBar, nullptr);
    ASSERT_NE(pTopBar, pBottomBar);
    // The editing windows show no bars of their own.
    EXPECT_EQ(0, (int)pTop->GetEditor().Call(SCI_GETVSCROLLBAR));

    pBottom->GetEditor().Call(SCI_SETFIRSTVISIBLELINE, 120);
    PumpMessages();
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(pBottomBar->m_hWnd, SB_CTL, &si));
    EXPECT_EQ(120, si.nPos);
    EXPECT_GE(si.nMax, 299);
    ::GetScrollInfo(pTopBar->m_hWnd, SB_CTL, &si);
    EXPECT_EQ(0, si.nPos) << "the other pane's bar stays";

    // Dragging the top bar's thumb to line 42 scrolls the top pane there.
    si.fMask = SIF_POS | SIF_TRACKPOS;
    si.nPos = si.nTrackPos = 42;
    ::SetScrollInfo(pTopBar->m_hWnd, SB_CTL, &si, FALSE);
    pTop->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42), (LPARAM)pTopBar->m_hWnd);
    PumpMessages();
    EXPECT_EQ(42, (int)pTop->GetEditor().Call(SCI_GETFIRSTVISIBLELINE));
    EXPECT_EQ(120, (int)pBottom->GetEditor().Call(SCI_GETFIRSTVISIBLELINE));
    // A line step goes through the editing window itself.
    pTop->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)pTopBar->m_hWnd);
    PumpMessages();
    EXPECT_EQ(43, (int)pTop->GetEditor().Call(SCI_GETFIRSTVISIBLELINE));
}

// The splitter's horizontal bar works as the editing window's own: its page
// is the text's width beside the margins, so the thumb reaches as far as the
// text scrolls; with word wrap on there is nothing to scroll sideways, and
// dragging the bar's thumb leaves the wrapped text where it is (it pushed it
// out of the panes).
TEST_F(TextDocTest, SplitterHorizontalBarScrollsAsTheEditorsOwn)
{
    std::string path = m_temp.Path("wide.txt");
    WriteBytes(path, "short\n" + std::string(400, 'x') + " end\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleFrame* pFrame = FrameOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CDoodleView* pTop = SplitTopPane(pDoc);
    ASSERT_NE(pTop, nullptr);
    CMFCScintilla& ed = pTop->GetEditor();
    CScrollBar* pBar = pTop->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(pBar, nullptr);
    auto barInfo = [&] { return ScrollBarInfo(pBar); };
    auto drag = [&](int nPos) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_POS | SIF_TRACKPOS;
        si.nPos = si.nTrackPos = nPos;
        ::SetScrollInfo(pBar->m_hWnd, SB_CTL, &si, FALSE);
        pTop->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, nPos), (LPARAM)pBar->m_hWnd);
        PumpMessages();
    };
    pFrame->SetWordWrap(FALSE);
    pFrame->SetLineNumbers(TRUE);
    PumpMessages();
    CRect rc;
    ed.GetClientRect(&rc);
    // The margins and the blank strips at the text's two sides.
    int nMargins = (int)(ed.Call(SCI_GETMARGINLEFT) + ed.Call(SCI_GETMARGINRIGHT));
    for (int i = 0; i < (int)ed.Call(SCI_GETMARGINS); ++i)
        nMargins += (int)ed.Call(SCI_GETMARGINWIDTHN, (uptr_t)i);
    ASSERT_GT(nMargins, 36);
    SCROLLINFO si = barInfo();
    EXPECT_EQ((int)si.nPage, rc.Width() - nMargins) << "the text's width";
    const int nLast = si.nMax - (int)si.nPage + 1;
    drag(nLast);
    EXPECT_EQ((int)ed.Call(SCI_GETXOFFSET), nLast);
    drag(0);
    EXPECT_EQ((int)ed.Call(SCI_GETXOFFSET), 0);

    pFrame->SetWordWrap(TRUE);
    PumpMessages();
    si = barInfo();
    EXPECT_GT((int)si.nPage, si.nMax) << "nothing to scroll: " << si.nPage << " of " << si.nMax;
    EXPECT_FALSE(pBar->IsWindowEnabled());
    drag(300);
    EXPECT_EQ((int)ed.Call(SCI_GETXOFFSET), 0) << "the wrapped text stays in the pane";
    pFrame->SetWordWrap(FALSE);
    pFrame->SetLineNumbers(FALSE);
}

// The splitter's horizontal bar used with the mouse: its arrows and its
// page area scroll both panes of a split window sideways, and the text stays
// where a step or a drag of the thumb put it. The arrows and the page area
// did nothing, and the end of a drag took both panes back to the left edge
// (each step went to the editing window, whose own bar is hidden and has
// nowhere to scroll). The rulers follow the text.
TEST_F(TextDocTest, SplitterHorizontalBarScrollsBothPanesWithTheMouse)
{
    CSplitterWnd* pSplit = OpenWideSplitInTwo();
    ASSERT_NE(pSplit, nullptr);
    CDoodleView* pTop = dynamic_cast<CDoodleView*>(pSplit->GetPane(0, 0));
    CDoodleView* pBottom = dynamic_cast<CDoodleView*>(pSplit->GetPane(1, 0));
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    CScrollBar* pBar = pTop->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->m_hWnd));
    PumpMessages();
    ASSERT_TRUE(pBar->IsWindowEnabled()) << "the text is wider than the panes";

    auto offsets = [&] {
        return std::make_pair((int)pTop->GetEditor().Call(SCI_GETXOFFSET),
                              (int)pBottom->GetEditor().Call(SCI_GETXOFFSET));
    };
    auto bar = [&] {
        SCROLLBARINFO sbi = {};
        sbi.cbSize = sizeof(sbi);
        EXPECT_TRUE(::GetScrollBarInfo(pBar->m_hWnd, OBJID_CLIENT, &sbi));
        return sbi;
    };
    auto click = [&](POINT pt) { EXPECT_TRUE(qmtest::InputFromAnotherThread([pt] { qmtest::ClickAt(pt); })); };
    const RECT rcBar = bar().rcScrollBar;
    const int cxArrow = ::GetSystemMetrics(SM_CXHSCROLL);
    const int cyMiddle = (rcBar.top + rcBar.bottom) / 2;
    const POINT ptRightArrow = {rcBar.right - cxArrow / 2, cyMiddle};
    const POINT ptLeftArrow = {rcBar.left + cxArrow / 2, cyMiddle};

    click(ptRightArrow);
    EXPECT_EQ(offsets(), std::make_pair(20, 20)) << "one arrow step";
    click(ptRightArrow);
    EXPECT_EQ(offsets(), std::make_pair(40, 40)) << "two arrow steps";
    click(ptLeftArrow);
    EXPECT_EQ(offsets(), std::make_pair(20, 20)) << "back one step";

    // The page area right of the thumb: two thirds of the text's width (the
    // bar's page).
    const int nPage = (int)ScrollBarInfo(pBar).nPage * 2 / 3;
    const POINT ptPage = {rcBar.left + (bar().xyThumbBottom + (rcBar.right - rcBar.left) - cxArrow) / 2, cyMiddle};
    click(ptPage);
    EXPECT_EQ(offsets(), std::make_pair(20 + nPage, 20 + nPage)) << "a page step";

    // The thumb dragged to the right and let go: the text stays there.
    const SCROLLBARINFO sbiThumb = bar();
    const POINT ptThumb = {sbiThumb.rcScrollBar.left + (sbiThumb.xyThumbTop + sbiThumb.xyThumbBottom) / 2, cyMiddle};
    const POINT ptDropped = {ptThumb.x + 60, cyMiddle};
    EXPECT_TRUE(qmtest::InputFromAnotherThread(
        [&] { qmtest::DragFromTo(ptThumb, ptDropped, [](DWORD dwMs) { ::Sleep(dwMs); }); }));
    const int nDragged = offsets().first;
    EXPECT_GT(nDragged, 20 + nPage) << "the drag moved the text on";
    EXPECT_EQ(offsets().second, nDragged) << "both panes";
    EXPECT_EQ(ScrollBarInfo(pBar).nPos, nDragged) << "the thumb stays where it was let go";

    // The rulers of both panes follow the text.
    EXPECT_EQ(pTop->GetEditor().GetRuler().GetHorizontalBar().GetOffset(), nDragged);
    EXPECT_EQ(pBottom->GetEditor().GetRuler().GetHorizontalBar().GetOffset(), nDragged);
    qmtest::ParkPointer();
}

// Shift and the wheel over a pane of a split window scroll its text
// sideways and back, as in a window of one pane, and the splitter's bar and
// the pane's ruler follow; they took the text back to its left edge (the
// editing window's own bar is hidden in a split window).
TEST_F(TextDocTest, ShiftAndTheWheelScrollASplitPaneSideways)
{
    CSplitterWnd* pSplit = OpenWideSplitInTwo();
    ASSERT_NE(pSplit, nullptr);
    CDoodleView* pBottom = dynamic_cast<CDoodleView*>(pSplit->GetPane(1, 0));
    ASSERT_NE(pBottom, nullptr);
    CMFCScintilla& ed = pBottom->GetEditor();
    CScrollBar* pBar = pBottom->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->m_hWnd));
    CRect rc;
    ed.GetWindowRect(&rc);
    const POINT ptIn = {rc.left + rc.Width() / 2, rc.top + rc.Height() / 2};
    // A click gives the pane the focus (the wheel goes to it).
    ASSERT_TRUE(qmtest::InputFromAnotherThread([&] { qmtest::ClickAt(ptIn); }));
    ASSERT_EQ(::GetFocus(), ed.m_hWnd);
    ed.Call(SCI_SETXOFFSET, 200);
    PumpMessages();
    auto offset = [&] { return (int)ed.Call(SCI_GETXOFFSET); };
    auto shiftWheel = [&](int nDelta) {
        EXPECT_TRUE(qmtest::InputFromAnotherThread([&] { qmtest::WheelAtWith(VK_SHIFT, ptIn, nDelta); }));
    };

    shiftWheel(-WHEEL_DELTA);
    const int nRight = offset();
    EXPECT_GT(nRight, 200) << "a notch towards the user scrolls to the right";
    EXPECT_EQ(ScrollBarInfo(pBar).nPos, nRight) << "the splitter's bar follows";
    EXPECT_EQ(ed.GetRuler().GetHorizontalBar().GetOffset(), nRight) << "the ruler follows";
    shiftWheel(WHEEL_DELTA);
    EXPECT_EQ(offset(), 200) << "a notch back";
    qmtest::ParkPointer();
}

// A pane zoomed (Ctrl and the wheel), given another font size or a ruler
// keeps its splitter bars' pages at the lines and the width it shows: the
// vertical bar's page stayed at the lines of the old size, so its thumb
// could not reach the last lines after zooming in, or went past the end
// after zooming out; with the ruler turned on or off both bars kept the
// pages of the text area before the ruler's strips came or went, until the
// pane next scrolled.
TEST_F(TextDocTest, SplitterBarsFollowTheZoomTheFontAndTheRuler)
{
    CDoodleDoc* pDoc = OpenNumberedLines(300);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pTop = SplitTopPane(pDoc);
    ASSERT_NE(pTop, nullptr);
    CMFCScintilla& ed = pTop->GetEditor();
    CScrollBar* pBar = pTop->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pHorzBar = pTop->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pHorzBar, nullptr);
    auto page = [&] { return (int)ScrollBarInfo(pBar).nPage; };
    // The text's width beside the margins.
    auto textWidth = [&] {
        CRect rc;
        ed.GetClientRect(&rc);
        int nWidth = rc.Width() - (int)(ed.Call(SCI_GETMARGINLEFT) + ed.Call(SCI_GETMARGINRIGHT));
        for (int i = 0; i < (int)ed.Call(SCI_GETMARGINS); ++i)
            nWidth -= (int)ed.Call(SCI_GETMARGINWIDTHN, (uptr_t)i);
        return nWidth;
    };
    FrameOf(pDoc)->SetWordWrap(FALSE);
    FrameOf(pDoc)->SetRuler(FALSE);
    PumpMessages();
    const int nPlain = (int)ed.Call(SCI_LINESONSCREEN);
    ASSERT_EQ(page(), nPlain);
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"zoomed in", [&] { for (int i = 0; i < 6; ++i) ed.Call(SCI_ZOOMIN); }},
        {"zoomed back", [&] { ed.Call(SCI_SETZOOM, 0); }},
        {"larger font", [&] { FrameOf(pDoc)->SetViewFont("Courier New", 24, FALSE, FALSE); }},
        {"font back", [&] { FrameOf(pDoc)->SetViewFont("Courier New", 10, FALSE, FALSE); }},
        {"ruler on", [&] { FrameOf(pDoc)->SetRuler(TRUE); }},
        {"ruler off", [&] { FrameOf(pDoc)->SetRuler(FALSE); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        PumpMessages();
        EXPECT_EQ(page(), (int)ed.Call(SCI_LINESONSCREEN));
        EXPECT_EQ((int)ScrollBarInfo(pHorzBar).nPage, textWidth());
    }
    EXPECT_EQ(page(), nPlain);
}

// The shared bars are disabled while everything fits (their windows too,
// from before the first paint of a document opened in a hidden main window)
// and enabled once there is somewhere to scroll, whatever changed them in
// between: a bar enabled behind the view's back with the same values is
// disabled again at the view's next update.
TEST_F(TextDocTest, SharedScrollBarsAreEnabledOnlyWhenThereIsSomewhereToScroll)
{
    std::string path = m_temp.Path("short.txt");
    WriteBytes(path, "one\ntwo\n");
    // Opened while the main window is hidden, as at start-up.
    m_pFrame->ShowWindow(SW_HIDE);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleFrame* pFrame = FrameOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CDoodleView* pView = dynamic_cast<CDoodleView*>(pFrame->GetSplitter().GetPane(0, 0));
    ASSERT_NE(pView, nullptr);
    CScrollBar* pBar = pView->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pBar, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    // Disabled: both arrows unavailable; enabled: neither.
    auto disabled = [&] {
        SCROLLBARINFO sbi = {};
        sbi.cbSize = sizeof(sbi);
        EXPECT_TRUE(::GetScrollBarInfo(pBar->m_hWnd, OBJID_CLIENT, &sbi));
        BOOL bUp = (sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) != 0;
        BOOL bDown = (sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE) != 0;
        EXPECT_EQ(bUp, bDown) << "one arrow only";
        return bUp && bDown;
    };
    auto lines = [&] {
        const SCROLLINFO si = ScrollBarInfo(pBar);
        return si.nMax - si.nMin + 1;
    };
    // Disabled, window and all, before the document is first painted: its
    // first paint is the greyed one.
    EXPECT_TRUE(disabled()) << "three lines fit, from the first paint on";
    EXPECT_FALSE(pBar->IsWindowEnabled());
    m_pFrame->ShowWindow(SW_SHOW);
    PumpMessages();
    EXPECT_TRUE(disabled()) << "three lines fit";
    EXPECT_FALSE(pBar->IsWindowEnabled());

    // Enabled behind the view's back: the next caret move disables it again.
    ::EnableScrollBar(pBar->m_hWnd, SB_CTL, ESB_ENABLE_BOTH);
    ASSERT_FALSE(disabled());
    ed.Call(SCI_GOTOPOS, 3);
    PumpMessages();
    EXPECT_TRUE(disabled()) << "the values are unchanged, the state is not";

    std::string more;
    for (int i = 0; i < 300; ++i)
        more += "line " + std::to_string(i) + "\n";
    ed.Call(SCI_DOCUMENTEND);
    ed.Call(SCI_ADDTEXT, more.size(), (sptr_t)more.c_str());
    PumpMessages();
    EXPECT_FALSE(disabled()) << "301 lines do not fit";
    EXPECT_TRUE(pBar->IsWindowEnabled());
    EXPECT_GE(lines(), 300);

    // Disabled behind its back with the same values: enabled again.
    ::EnableScrollBar(pBar->m_hWnd, SB_CTL, ESB_DISABLE_BOTH);
    ed.Call(SCI_GOTOPOS, 0);
    PumpMessages();
    EXPECT_FALSE(disabled());

    ed.Call(SCI_CLEARALL);
    PumpMessages();
    EXPECT_TRUE(disabled()) << "the text is gone";
    EXPECT_FALSE(pBar->IsWindowEnabled());
    // Its window enabled behind the view's back: disabled again at the
    // next update.
    ::EnableWindow(pBar->m_hWnd, TRUE);
    ASSERT_TRUE(pBar->IsWindowEnabled());
    ed.Call(SCI_ADDTEXT, 1, (sptr_t) "x");
    PumpMessages();
    EXPECT_TRUE(disabled());
    EXPECT_FALSE(pBar->IsWindowEnabled());
}

// A save that cannot write is reported, keeps the document modified and
// leaves the file on disk exactly as it was.
TEST_F(TextDocTest, FailedSavesAreReportedAndKeepTheOriginal)
{
    // The target became read-only after the open.
    std::string path = CopyFixture(m_temp, "utf8-bom-lf.txt");
    std::string original = ReadBytes(path);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "change");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(pDoc->DoSave(path.c_str()));
        ASSERT_EQ(boxes.Texts().size(), 1u);
    }
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(std::string(pDoc->GetTitle()), "utf8-bom-lf.txt*");
    EXPECT_EQ(ReadBytes(path), original);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The folder is gone: writing the file where it was fails with the
    // message; a save asks for a name instead, and giving none keeps it all.
    std::string folder = m_temp.Path("gone");
    CreateDirectoryA(folder.c_str(), NULL);
    std::string inFolder = folder + "\\note.txt";
    WriteBytes(inFolder, "first line\r\n");
    CDoodleDoc* pGone = Open(inFolder);
    ASSERT_NE(pGone, nullptr);
    Type(Editor(pGone), "more");
    DeleteFileA(inFolder.c_str());
    RemoveDirectoryA(folder.c_str());
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(pGone->DoSave(inFolder.c_str()));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find("Failed to create a new file"), std::string::npos) << boxes.Texts()[0];
    }
    EXPECT_TRUE(pGone->IsModified());
    g_nPrompts = 0;
    CDoodleDoc::SetSaveAsPrompt(&CancelledSaveAs);
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(pGone->DoFileSave());
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    }
    EXPECT_EQ(g_nPrompts, 1);
    EXPECT_TRUE(pGone->IsModified());
    EXPECT_EQ(std::string(pGone->GetPathName()), inFolder);
    EXPECT_FALSE(coretest::FileExists(folder));
}

// A file that cannot be read gives a message and no document.
TEST_F(TextDocTest, UnreadableFilesOpenNoDocument)
{
    std::string path = CopyFixture(m_temp, "ansi-crlf.txt");
    std::string original = ReadBytes(path);
    HANDLE hLock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hLock, INVALID_HANDLE_VALUE);
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_EQ(Open(path), nullptr);
        CTextOpenOptions asAnsi(ENC_ANSI, 0, FALSE); // no detection: the reader itself fails
        EXPECT_EQ(Open(path, &asAnsi), nullptr);
        EXPECT_EQ(Open(m_temp.Path("missing.txt")), nullptr);
        EXPECT_EQ(boxes.Texts().size(), 3u);
    }
    CloseHandle(hLock);
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(ReadBytes(path), original);
}

// A file of an odd number of bytes opened as UTF-16 (the encoding chosen in
// the open dialog) is not opened: its last byte would be left out of every
// save. The user is told so, and the file stays as it was.
TEST_F(TextDocTest, AnOddSizedFileIsNotOpenedAsUtf16)
{
    const std::string path = m_temp.Path("odd.txt");
    const std::string original("\xFF\xFE" "a\0b\0c", 7);
    WriteBytes(path, original);
    for (int nEncoding : {ENC_UTF16LE, ENC_UTF16BE}) {
        SCOPED_TRACE(nEncoding);
        qmtest::MessageBoxRecorder boxes;
        CTextOpenOptions asUtf16(nEncoding, 0, FALSE);
        EXPECT_EQ(Open(path, &asUtf16), nullptr);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "The file \"" + path +
                                        "\" cannot be read as Unicode: its length is an odd number of bytes. Open it "
                                        "with another encoding.");
    }
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(ReadBytes(path), original);
    // Detected, it opens as ANSI text, every byte kept.
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetEncoding(), ENC_ANSI);
}

// Opening a file drives the status bar's progress: the file's size as the
// range, the bytes read so far as the position, and off at the end.
TEST_F(TextDocTest, OpeningAFileDrivesTheProgressBar)
{
    std::string line(99, 'x');
    std::string text;
    while (text.size() < 600000)
        text += line + "\n";
    std::string path = m_temp.Path("large.txt");
    WriteBytes(path, text);
    const int nSize = (int)text.size();

    m_pFrame->m_progress.clear();
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    const auto& calls = m_pFrame->m_progress;
    ASSERT_GE(calls.size(), 4u) << "on, at least one step per 256000 bytes, off";
    EXPECT_TRUE(calls.front().bOn);
    EXPECT_EQ(calls.front().nPos, 0);
    int nLast = 0;
    for (size_t i = 0; i + 1 < calls.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(calls[i].bOn);
        EXPECT_EQ(calls[i].nMax, nSize);
        EXPECT_GE(calls[i].nPos, nLast);
        EXPECT_LE(calls[i].nPos, nSize);
        nLast = calls[i].nPos;
    }
    EXPECT_EQ(nLast, nSize) << "the last step is the whole file";
    EXPECT_FALSE(calls.back().bOn);
}

// The editing window's notifications carry the id of Delete Line (32785);
// none of them runs that command, while the menu command itself still does.
TEST_F(TextDocTest, EditorNotificationsNeverRunDeleteLine)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    CDoodleView* pView = pDoc->GetTextView();
    ed.SetFocus();
    Type(ed, "one\ntwo");
    PumpMessages();

    SCNotification scn = {};
    scn.nmhdr.hwndFrom = ed.GetSafeHwnd();
    scn.nmhdr.idFrom = CDoodleView::IDC_EDITOR;
    scn.nmhdr.code = SCN_CHARADDED;
    scn.ch = 'x';
    pView->SendMessage(WM_NOTIFY, CDoodleView::IDC_EDITOR, (LPARAM)&scn);
    scn.nmhdr.code = SCN_UPDATEUI;
    pView->SendMessage(WM_NOTIFY, CDoodleView::IDC_EDITOR, (LPARAM)&scn);
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(CDoodleView::IDC_EDITOR, SCEN_CHANGE), (LPARAM)ed.GetSafeHwnd());
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(CDoodleView::IDC_EDITOR, SCEN_SETFOCUS), (LPARAM)ed.GetSafeHwnd());
    PumpMessages();
    EXPECT_EQ(m_pFrame->m_nDeleteLineCommands, 0);
    EXPECT_EQ(EditorText(ed), "one\r\ntwo");
    EXPECT_GT(m_pFrame->m_nTextChanged, 0);
    EXPECT_EQ(m_pFrame->m_status1, "Ln  2 Col  3");

    // The command from a menu still reaches its handler: the active view
    // deletes the caret line before the frame sees the command.
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CDoodleView::IDC_EDITOR, 0), 0);
    EXPECT_EQ(EditorText(ed), "one\r\n");
    EXPECT_EQ(m_pFrame->m_nDeleteLineCommands, 0);
}

// With "remember open files" on, a frame closing for the next session
// stores its path; otherwise nothing is written.
TEST_F(TextDocTest, ClosingForTheSessionStoresThePath)
{
    std::string path = CopyFixture(m_temp, "ansi-lf.txt");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleDoc* pNew = NewDocument();
    ASSERT_NE(pNew, nullptr);
    m_pFrame->m_bClosingForSession = TRUE;
    m_pTemplate->CloseAllDocuments(TRUE);
    m_pFrame->m_bClosingForSession = FALSE;
    CWinApp* pApp = AfxGetApp();
    EXPECT_EQ(std::string(pApp->GetProfileString("FilesToOpen", path.c_str(), "")), path);
    HKEY hKey = pApp->GetSectionKey("FilesToOpen");
    ASSERT_NE(hKey, (HKEY)NULL);
    DWORD nValues = 0;
    RegQueryInfoKeyA(hKey, NULL, NULL, NULL, NULL, NULL, NULL, &nValues, NULL, NULL, NULL, NULL);
    RegCloseKey(hKey);
    EXPECT_EQ(nValues, 1u); // the untitled document wrote nothing
    coretest::ClearProfile();
}

// A C++ file in the frame, coloured, with line numbers: a screenshot is
// kept in the build folder.
TEST_F(TextDocTest, ScreenshotOfACppFile)
{
    LoadLexers();
    std::string path = m_temp.Path("sample.cpp");
    WriteBytes(path,
               "// A small sample.\r\n#include <stdio.h>\r\n\r\nint main(int argc, char** argv)\r\n{\r\n"
               "    const char* text = \"hello\";\r\n    for (int i = 0; i < argc; i++)\r\n"
               "        printf(\"%s %d\\n\", text, i);\r\n    return 0;\r\n}\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(LexerName(Editor(pDoc)), "cpp");
    CDoodleFrame* pFrame = FrameOf(pDoc);
    pFrame->MDIMaximize();
    PumpMessages();
    m_pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    qmtest::WaitForStillWindow(m_pFrame->GetSafeHwnd());

    std::string out = SaveScreenshot(m_pFrame, "textdoc-cpp.bmp");
    EXPECT_TRUE(coretest::FileExists(out));
}

// Replace All counts a match that ends the text or the selected lines.
TEST_F(TextDocTest, ReplaceAllCountsAMatchAtTheEndOfTheRange)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    ed.ReplaceAllText("ab ab\r\nab");
    EXPECT_EQ(ed.ReplaceAllMatches("ab", "x", FALSE, FALSE), 3);
    EXPECT_EQ(EditorText(ed), "x x\r\nx");
    ed.ReplaceAllText("one\r\ntwo ab\r\nthree ab");
    ed.SetSel(0, 10); // the first two lines
    EXPECT_EQ(ed.ReplaceAllMatches("ab", "y", TRUE, FALSE), 1);
    EXPECT_EQ(EditorText(ed), "one\r\ntwo y\r\nthree ab");
}

// A target that cannot be replaced (another program holds it open) keeps
// its bytes; the save is reported and the document stays modified.
TEST_F(TextDocTest, ASaveThatCannotReplaceTheFileKeepsIt)
{
    std::string path = CopyFixture(m_temp, "ansi-crlf.txt");
    std::string original = ReadBytes(path);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    Editor(pDoc).Call(SCI_DOCUMENTEND);
    Type(Editor(pDoc), "\nadded");
    HANDLE hHold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hHold, INVALID_HANDLE_VALUE);
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(pDoc->DoFileSave());
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    CloseHandle(hHold);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(ReadBytes(path), original);
    // No temporary file is left beside it.
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((m_temp.Path("*")).c_str(), &fd);
    int nFiles = 0;
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                nFiles++;
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    EXPECT_EQ(nFiles, 1);
    // Once the file is free the same save succeeds.
    EXPECT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadBytes(path), original + "\r\nadded");
}

// With backups on, a save first copies the file as it was; the history
// compares two chosen versions through the main frame.
TEST_F(TextDocTest, SavingKeepsABackupOfThePreviousFile)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetBackupStore().GetCount(), 0);
    Type(Editor(pDoc), "v2 ");
    ASSERT_TRUE(pDoc->DoFileSave());
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
    EXPECT_EQ(BackupBytes(pDoc, 0), original);
    EXPECT_EQ(ReadBytes(path), "v2 " + original);

    // The history: the current file and the copy chosen, then compared.
    HWND hDlg = NULL;
    dlgtest::ModalScript script({
        [&] { return (hDlg = dlgtest::FindDialog("Document Backups")) != NULL; },
        [&] {
            dlgtest::SelectLine(hDlg, IDC_BACKUP_LIST, 0);
            dlgtest::SelectLine(hDlg, IDC_BACKUP_LIST, 1);
            return true;
        },
        [&] {
            dlgtest::Click(hDlg, IDOK);
            return true;
        },
    });
    pDoc->OnViewDocumentHistory();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(m_pFrame->m_compares.size(), 1u);
    std::set<std::string> compared = {m_pFrame->m_compares[0].first, m_pFrame->m_compares[0].second};
    EXPECT_EQ(compared, (std::set<std::string>{path, std::string(pDoc->GetBackupStore().GetEntry(0).path)}));
    coretest::ClearProfile();
}

// Copies deleted on disk (the backup folder cleaned by hand): the history
// offers only what is there; one deleted while the history is open is named
// in a message when the two versions are compared, and no compare starts.
TEST_F(TextDocTest, TheHistoryOffersOnlyCopiesThatAreOnTheDisk)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
    ASSERT_NE(pDoc, nullptr);
    for (const char* edit : {"v2 ", "v3 ", "v4 "}) {
        Type(Editor(pDoc), edit);
        ASSERT_TRUE(pDoc->DoFileSave());
    }
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 3);
    const std::string oldest(pDoc->GetBackupStore().GetEntry(0).path);
    const std::string newest(pDoc->GetBackupStore().GetEntry(2).path);
    ASSERT_TRUE(DeleteFileA(oldest.c_str()));

    HWND hDlg = NULL;
    std::vector<std::string> lines;
    std::vector<std::string> texts;
    dlgtest::ModalScript script({
        [&] { return (hDlg = dlgtest::FindDialog("Document Backups")) != NULL; },
        [&] {
            lines = dlgtest::ListLines(hDlg, IDC_BACKUP_LIST);
            // "Current" and the newest copy, that goes before the compare.
            dlgtest::SelectLine(hDlg, IDC_BACKUP_LIST, 0);
            dlgtest::SelectLine(hDlg, IDC_BACKUP_LIST, 1);
            DeleteFileA(newest.c_str());
            return true;
        },
        [&] {
            dlgtest::Click(hDlg, IDOK);
            return true;
        },
    });
    {
        qmtest::MessageBoxRecorder boxes;
        pDoc->OnViewDocumentHistory();
        texts = boxes.Texts();
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(lines.size(), 3u); // "Current" and the two copies left
    EXPECT_EQ(pDoc->GetBackupStore().GetCount(), 2);
    EXPECT_TRUE(m_pFrame->m_compares.empty());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "\"" + newest + "\" is no longer on the disk: the versions cannot be compared.");
    coretest::ClearProfile();
}

// Saving again with nothing changed copies nothing: with one version kept,
// the copy of the file before the last real save stays.
TEST_F(TextDocTest, ASecondSaveWithoutChangesKeepsTheBackup)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(1, path, original);
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "v2 ");
    ASSERT_TRUE(pDoc->DoFileSave());
    ASSERT_FALSE(pDoc->IsModified());
    ASSERT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadBytes(path), "v2 " + original);
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
    EXPECT_EQ(BackupBytes(pDoc, 0), original);

    // Changed by another program in between: that file is what gets copied.
    WriteBytes(path, "outside\n");
    {
        qmtest::MessageBoxRecorder boxes(IDYES); // overwrite the changed file
        ASSERT_TRUE(pDoc->DoFileSave());
    }
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
    EXPECT_EQ(BackupBytes(pDoc, 0), "outside\n");
    coretest::ClearProfile();
}

// Save As over the document's own file (to write it in another encoding)
// replaces the file like a save: the file as it was is copied first.
TEST_F(TextDocTest, SaveAsOverItsOwnFileKeepsABackup)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "v2 ");
    ChooseInSaveAs(path, "txt", ENC_UTF16LE, pDoc->GetEOLMode());
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(ReadBytes(path).substr(0, 6), std::string("\xFF\xFEv\0" "2\0", 6));
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
    EXPECT_EQ(BackupBytes(pDoc, 0), original);
    coretest::ClearProfile();
}

// With the copies deleted on exit, a document saved under a new name is done
// with the old file's copies: they go at once, as at its close (nothing
// would delete them later), and the new file's copies go at the close.
// Save As over its own file keeps them.
TEST_F(TextDocTest, SaveAsUnderANewNameWithCopiesDeletedOnExit)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
    ASSERT_NE(pDoc, nullptr);
    m_pFrame->m_editor.nDeleteBackupsOnExit = 1;
    CDoodleDoc::SetSaveAsPrompt(&ScriptedSaveAs);
    g_choice.strDefExt = "txt";
    g_choice.nEncoding = ENC_UTF8;
    g_choice.nEOLMode = pDoc->GetEOLMode();
    for (const char* edit : {"v2 ", "v3 "}) {
        Type(Editor(pDoc), edit);
        // The second time through Save As over its own file.
        if (std::string(edit) == "v2 ") {
            ASSERT_TRUE(pDoc->DoFileSave());
        } else {
            g_choice.strPath = path.c_str();
            ASSERT_TRUE(pDoc->DoSave(NULL));
        }
    }
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 2);
    const std::string oldFolder(pDoc->GetBackupStore().GetFolder());
    EXPECT_EQ(qmtest::FileNamesIn(oldFolder).size(), 2u);

    const std::string renamed = m_temp.Path("renamed.txt");
    const std::string oldFile = ReadBytes(path);
    Type(Editor(pDoc), "v4 ");
    g_choice.strPath = renamed.c_str();
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(ReadBytes(path), oldFile) << "the old file stays as it was";
    EXPECT_FALSE(coretest::FileExists(oldFolder));
    EXPECT_EQ(AfxGetApp()->GetProfileInt("BackupFolders", path.c_str(), -1), (UINT)-1);

    const std::string renamedFile = ReadBytes(renamed);
    Type(Editor(pDoc), "v5 ");
    ASSERT_TRUE(pDoc->DoFileSave());
    ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
    EXPECT_EQ(BackupBytes(pDoc, 0), renamedFile);
    const std::string newFolder(pDoc->GetBackupStore().GetFolder());
    EXPECT_NE(newFolder, oldFolder);
    pDoc->OnCloseDocument();
    EXPECT_FALSE(coretest::FileExists(newFolder));
    EXPECT_EQ(AfxGetApp()->GetProfileInt("BackupFolders", renamed.c_str(), -1), (UINT)-1);
    coretest::ClearProfile();
}

// A save and the backup copy before it go wrong together: one message, the
// save's. A backup that fails before a save that works: one message, the
// backup's, and the save happens.
TEST_F(TextDocTest, ARefusedSaveShowsOneMessage)
{
    std::string path, original;
    CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "v2 ");
    {
        // Another program holds the file and shares it with no one: it can
        // be neither copied nor replaced.
        HANDLE hLock = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(hLock, INVALID_HANDLE_VALUE);
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(pDoc->DoFileSave());
        CloseHandle(hLock);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].find("failed to backup"), std::string::npos) << boxes.Texts()[0];
    }
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(pDoc->GetBackupStore().GetCount(), 0);

    // The backup root is a file: no copy can be made, the save goes on.
    std::string blocked = m_temp.Path("blocked");
    WriteBytes(blocked, "a file, not a folder");
    m_pFrame->m_editor.strBackupFolder = blocked.c_str();
    CDoodleDoc* pOther = Open(CopyFixture(m_temp, "ansi-crlf.txt"));
    ASSERT_NE(pOther, nullptr);
    Type(Editor(pOther), "changed ");
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_TRUE(pOther->DoFileSave());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], std::string(g_szBackupFailedMessage));
    }
    EXPECT_FALSE(pOther->IsModified());
    EXPECT_EQ(ReadBytes(std::string(pOther->GetPathName())).substr(0, 8), "changed ");
    coretest::ClearProfile();
}

// A save that is refused after the copy could be made (Save As over its own
// file, made read-only on disk meanwhile; or a save while a program holds
// the file so that it can be read but not replaced) leaves the store as it
// was: with one version kept, the copy of
// the file before the last save that went through stays, and no new copy
// is left behind, read-only or not. The next save that works then copies
// the file and pushes the older copy out as usual.
TEST_F(TextDocTest, ARefusedSaveKeepsTheOlderCopies)
{
    enum Refusal { READ_ONLY_ON_DISK, HELD_FOR_READING };
    for (Refusal refusal : {READ_ONLY_ON_DISK, HELD_FOR_READING}) {
        SCOPED_TRACE(refusal == READ_ONLY_ON_DISK ? "read-only on disk" : "held for reading");
        KeepBackups(1);
        m_pFrame->m_editor.strBackupFolder = m_temp.Path(refusal == READ_ONLY_ON_DISK ? "backups-1" : "backups-2").c_str();
        const std::string path = CopyFixture(m_temp, "utf8-nobom-lf.txt");
        const std::string original = ReadBytes(path);
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        Type(Editor(pDoc), "v2 ");
        ASSERT_TRUE(pDoc->DoFileSave());
        ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
        const std::string firstCopy(pDoc->GetBackupStore().GetEntry(0).path);
        EXPECT_EQ(ReadBytes(firstCopy), original);

        Type(Editor(pDoc), "v3 ");
        HANDLE hHold = INVALID_HANDLE_VALUE;
        if (refusal == READ_ONLY_ON_DISK)
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            ASSERT_NE(hHold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL),
                      INVALID_HANDLE_VALUE);
        {
            qmtest::MessageBoxRecorder boxes;
            if (refusal == READ_ONLY_ON_DISK) {
                ChooseInSaveAs(path, "txt", pDoc->GetEncoding(), pDoc->GetEOLMode());
                EXPECT_FALSE(pDoc->DoSave(NULL));
            } else {
                EXPECT_FALSE(pDoc->DoFileSave());
            }
            EXPECT_EQ(boxes.Texts().size(), 1u);
        }
        if (hHold != INVALID_HANDLE_VALUE)
            CloseHandle(hHold);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(ReadBytes(path), "v2 " + original);
        ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
        EXPECT_EQ(std::string(pDoc->GetBackupStore().GetEntry(0).path), firstCopy);
        EXPECT_EQ(ReadBytes(firstCopy), original);
        // Nothing else in the document's backup folder.
        std::string folder = firstCopy.substr(0, firstCopy.find_last_of('\\'));
        EXPECT_EQ(qmtest::FileNamesIn(folder), std::vector<std::string>{firstCopy.substr(folder.size() + 1)});

        // Free again: the save goes through and the copy is the file before it.
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(ReadBytes(path), "v2 v3 " + original);
        ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
        EXPECT_EQ(BackupBytes(pDoc, 0), "v2 " + original);
        EXPECT_EQ(GetFileAttributesA(firstCopy.c_str()), INVALID_FILE_ATTRIBUTES);
        pDoc->OnCloseDocument();
        coretest::ClearProfile();
    }
}

// Options changed while a document is open count from its next save:
// backups turned on copy the file before that save, and a new backup folder
// receives that copy (the copies made before stay where they are).
TEST_F(TextDocTest, BackupOptionsChangedWhileOpenApplyToTheNextSave)
{
    struct Case {
        const char* name;
        int enabledAtOpen;
        const char* rootAtOpen;
        const char* rootAtSave;
    } const cases[] = {
        {"turned on", 0, "backups-1", "backups-1"},
        {"folder moved", 1, "backups-2", "moved backups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepBackups(3);
        m_pFrame->m_editor.nBackupEnabled = c.enabledAtOpen;
        m_pFrame->m_editor.strBackupFolder = m_temp.Path(c.rootAtOpen).c_str();
        const std::string path = CopyFixture(m_temp, "utf8-nobom-lf.txt");
        const std::string original = ReadBytes(path);
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        if (c.enabledAtOpen) {
            // One copy made under the first root.
            Type(Editor(pDoc), "v1 ");
            ASSERT_TRUE(pDoc->DoFileSave());
            ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
        }
        const std::string typed = c.enabledAtOpen ? "v1 " : "";
        Type(Editor(pDoc), "v2 ");
        // The options' Apply.
        m_pFrame->m_editor.nBackupEnabled = 1;
        m_pFrame->m_editor.strBackupFolder = m_temp.Path(c.rootAtSave).c_str();
        pDoc->PruneBackups();
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(ReadBytes(path), typed + "v2 " + original);
        ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);
        EXPECT_EQ(BackupBytes(pDoc, 0), typed + original);
        const std::string copy(pDoc->GetBackupStore().GetEntry(0).path);
        EXPECT_EQ(copy.rfind(m_temp.Path(c.rootAtSave) + "\\", 0), 0u) << copy;
        pDoc->OnCloseDocument();
        coretest::ClearProfile();
    }
}

// Another instance of the editor forgets a document that is open here (its
// "Delete Files...", or its close of the same file with the copies deleted
// on exit): the next save here still keeps its copy where the document's
// history finds it, also after the editor is started again.
TEST_F(TextDocTest, ACopyMadeAfterAnotherInstanceForgotTheDocumentIsFoundAgain)
{
    struct Case {
        const char* name;
        bool bDeleteAll;
    } const cases[] = {
        {"all backups deleted", true},
        {"closed elsewhere with its copies deleted on exit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path, original;
        CDoodleDoc* pDoc = OpenKeepingBackups(3, path, original);
        ASSERT_NE(pDoc, nullptr);
        Type(Editor(pDoc), "v1 ");
        ASSERT_TRUE(pDoc->DoFileSave());
        ASSERT_EQ(pDoc->GetBackupStore().GetCount(), 1);

        CBackupSettings settings;
        settings.folder = m_temp.Path("backups").c_str();
        settings.versions = 3;
        settings.enabled = 1;
        settings.deleteOnExit = c.bDeleteAll ? 0 : 1;
        if (c.bDeleteAll) {
            CBackupStore::DeleteAllBackups(settings.folder);
        } else {
            CBackupStore elsewhere(&settings);
            elsewhere.Open(path.c_str());
            elsewhere.DeleteOnClose();
        }

        Type(Editor(pDoc), "v2 ");
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(ReadBytes(path), "v1 v2 " + original);

        settings.deleteOnExit = 0;
        CBackupStore restarted(&settings);
        restarted.Open(path.c_str());
        ASSERT_EQ(restarted.GetCount(), 1);
        EXPECT_EQ(ReadBytes(std::string(restarted.GetEntry(0).path)), "v1 " + original);
        pDoc->OnCloseDocument();
        coretest::ClearProfile();
    }
}

// A file deleted on disk while its document is open is written again by
// Save: the user is told that it was gone, not that a backup failed, with
// backups on and off.
TEST_F(TextDocTest, SavingOverADeletedFileWritesItAgainAndSaysSo)
{
    m_pFrame->m_editor.strBackupFolder = (m_temp.Path("backups")).c_str();
    m_pFrame->m_editor.nBackupVersions = 3;
    for (int nBackups : {1, 0}) {
        SCOPED_TRACE(nBackups ? "backups on" : "backups off");
        m_pFrame->m_editor.nBackupEnabled = nBackups;
        std::string path = CopyFixture(m_temp, "utf8-nobom-lf.txt", nBackups ? "gone-1.txt" : "gone-0.txt");
        const std::string original = ReadBytes(path);
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        Type(Editor(pDoc), "again ");
        ASSERT_TRUE(DeleteFileA(path.c_str()));
        {
            qmtest::MessageBoxRecorder boxes;
            EXPECT_TRUE(pDoc->DoFileSave());
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], "\"" + std::string(pDoc->GetPathName()) +
                                            "\" was no longer on the disk: it has been saved again.");
        }
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(ReadBytes(path), "again " + original);
        EXPECT_EQ(pDoc->GetBackupStore().GetCount(), 0);
        // Saved again, the file is there: the next save copies it as usual.
        Type(Editor(pDoc), "more ");
        {
            qmtest::MessageBoxRecorder boxes;
            EXPECT_TRUE(pDoc->DoFileSave());
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
        }
        EXPECT_EQ(pDoc->GetBackupStore().GetCount(), nBackups);
    }
    coretest::ClearProfile();
}

// The folder of an open document deleted or renamed on disk: saving cannot
// write the file where it was, so a name is asked for, whether the user
// saves or answers Yes when the document is closed. The text reaches the
// chosen file and the document takes that name.
TEST_F(TextDocTest, SavingAFileWhoseFolderIsGoneAsksForAName)
{
    struct Case {
        const char* what;
        bool bClosing; // saved through the question asked before closing
    } cases[] = {{"save", false}, {"close", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = m_temp.Path(std::string("project-") + c.what);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
        const std::string path = folder + "\\notes.txt";
        WriteBytes(path, "first line\r\n");
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        CMFCScintilla& ed = Editor(pDoc);
        ed.GotoPos(ed.GetLength());
        Type(ed, "typed");
        PumpMessages();
        ASSERT_TRUE(DeleteFileA(path.c_str()));
        ASSERT_TRUE(RemoveDirectoryA(folder.c_str()));

        const std::string chosen = m_temp.Path(std::string("rescued-") + c.what + ".txt");
        g_nPrompts = 0;
        ChooseInSaveAs(chosen, "txt", ENC_ANSI, EOL_CRLF);
        {
            qmtest::MessageBoxRecorder boxes(IDYES);
            EXPECT_TRUE(c.bClosing ? pDoc->SaveModified() : pDoc->DoFileSave());
            // Only the question before closing; no failure is reported.
            EXPECT_EQ(boxes.Texts().size(), c.bClosing ? 1u : 0u);
            for (const std::string& text : boxes.Texts())
                EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
        }
        EXPECT_EQ(g_nPrompts, 1);
        EXPECT_EQ(ReadBytes(chosen), "first line\r\ntyped");
        EXPECT_EQ(std::string(pDoc->GetPathName()), chosen);
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
        pDoc->OnCloseDocument();
    }
    coretest::ClearProfile();
}

// Save As between ANSI and a UTF encoding converts the text, so the new
// file holds the same characters; characters ANSI cannot hold are only
// replaced after the user agreed.
TEST_F(TextDocTest, SaveAsBetweenAnsiAndUtfConvertsTheText)
{
    if (fx::LegacyAnsiCodePage() != 1252)
        GTEST_SKIP() << "platform limit: the system's ANSI code page is not 1252, the fixture's";
    std::string ansi = CopyFixture(m_temp, "ansi-crlf.txt");
    std::string original = ReadBytes(ansi);
    CDoodleDoc* pDoc = Open(ansi);
    ASSERT_NE(pDoc, nullptr);
    ChooseInSaveAs(m_temp.Path("as-utf8.txt"), "txt", ENC_UTF8, EOL_CRLF);
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(ReadBytes(m_temp.Path("as-utf8.txt")), "\xEF\xBB\xBF" + Utf8FromCodePage(original, 1252));
    EXPECT_EQ(Editor(pDoc).GetCodePage(), SC_CP_UTF8);
    EXPECT_EQ(EditorText(Editor(pDoc)), Utf8FromCodePage(original, 1252));
    EXPECT_FALSE(pDoc->IsModified());

    // Back to ANSI: the same bytes as the original file.
    g_choice.strPath = (m_temp.Path("back.txt")).c_str();
    g_choice.nEncoding = ENC_ANSI;
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(ReadBytes(m_temp.Path("back.txt")), original);

    // A UTF-8 text with Greek letters: refusing the replacement saves nothing.
    std::string utf8 = CopyFixture(m_temp, "utf8-nobom-crlf.txt");
    CDoodleDoc* pGreek = Open(utf8);
    ASSERT_NE(pGreek, nullptr);
    std::string text = EditorText(Editor(pGreek));
    g_choice.strPath = (m_temp.Path("lossy.txt")).c_str();
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pGreek->DoSave(NULL));
        EXPECT_EQ(no.Texts().size(), 1u);
    }
    EXPECT_FALSE(coretest::FileExists(m_temp.Path("lossy.txt")));
    EXPECT_EQ(EditorText(Editor(pGreek)), text);
    EXPECT_EQ(pGreek->GetEncoding(), ENC_UTF8);
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        EXPECT_TRUE(pGreek->DoSave(NULL));
    }
    std::string saved = ReadBytes(m_temp.Path("lossy.txt"));
    EXPECT_NE(saved.find("caf\xE9"), std::string::npos);
    EXPECT_NE(saved.find('?'), std::string::npos);
}

// A text holding a NUL character (generated files and data dumps have them)
// saved as ANSI with letters the code page lacks: once the user agreed to
// the "?", the editor shows all of what the file now holds, the NUL and the
// text after it included, and the next save writes that whole text again.
TEST_F(TextDocTest, ALossyAnsiSaveKeepsTheTextAfterANul)
{
    ASSERT_EQ(1252u, fx::LegacyAnsiCodePage()) << "the test session's locale gives a code page without Greek";
    const std::string source = m_temp.Path("with-nul.txt");
    const std::string text = std::string("before") + '\0' + "after \xCE\xB1\xCE\xB2\r\nlast line\r\n";
    WriteBytes(source, "\xEF\xBB\xBF" + text);
    CDoodleDoc* pDoc = Open(source);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetEncoding(), ENC_UTF8);
    ASSERT_EQ(EditorText(Editor(pDoc)), text);

    const std::string target = m_temp.Path("with-nul-ansi.txt");
    ChooseInSaveAs(target, "txt", ENC_ANSI, EOL_CRLF);
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(pDoc->DoSave(NULL));
        EXPECT_EQ(yes.Texts().size(), 1u) << "the replacement by \"?\" is asked about once";
    }
    const std::string written = std::string("before") + '\0' + "after ??\r\nlast line\r\n";
    EXPECT_EQ(ReadBytes(target), written);
    EXPECT_EQ(EditorText(Editor(pDoc)), written);
    EXPECT_FALSE(pDoc->IsModified());

    Editor(pDoc).Call(SCI_DOCUMENTEND);
    Type(Editor(pDoc), "!");
    ASSERT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadBytes(target), written + "!");
}

// The same save with bookmarks set and the caret inside a line: the text
// the editor shows again keeps them on their lines, and the caret and the
// selection on their lines and columns (they went to the top, the caret
// to the start of its line).
TEST_F(TextDocTest, ALossyAnsiSaveKeepsBookmarksAndTheSelection)
{
    ASSERT_EQ(1252u, fx::LegacyAnsiCodePage()) << "the test session's locale gives a code page without Greek";
    const std::string source = m_temp.Path("marked.txt");
    WriteBytes(source, "\xEF\xBB\xBFone\r\n\xCE\xB1\xCE\xB2 two\r\nthree\r\n\xCE\xB3 four and more\r\nfive\r\n");
    CDoodleDoc* pDoc = Open(source);
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    ed.ToggleBookmark(1);
    ed.ToggleBookmark(3);
    // "four" selected from its end back to its start.
    const Sci_Position nLine3 = ed.PositionFromLine(3);
    ed.SetSel(nLine3 + 7, nLine3 + 3);

    ChooseInSaveAs(m_temp.Path("marked-ansi.txt"), "txt", ENC_ANSI, EOL_CRLF);
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(pDoc->DoSave(NULL));
    }
    ASSERT_EQ(EditorText(ed), "one\r\n?? two\r\nthree\r\n? four and more\r\nfive\r\n");
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ((ed.Call(SCI_MARKERGET, (uptr_t)line) & CMFCScintilla::BOOKMARK_MASK) != 0, line == 1 || line == 3)
            << "line " << line;
    const Sci_Position nNow3 = ed.PositionFromLine(3);
    EXPECT_EQ(ed.Call(SCI_GETANCHOR), nNow3 + 6);
    EXPECT_EQ(ed.GetCurrentPos(), nNow3 + 2);
}

namespace {
// UTF-16 text as the bytes of a file, little-endian, behind a mark.
std::string Utf16LeFile(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t unit : text) {
        out += (char)(unit & 0xFF);
        out += (char)(unit >> 8);
    }
    return out;
}
} // namespace

// A UTF-8 file with bytes of a code page among its letters (a file edited
// with two editors): the editor shows those bytes by their value, and UTF-16
// has no place for them. Save As "Unicode" asks first: refused, nothing is
// written; agreed, each such byte becomes the character numbered as it, and
// the editor shows the text the file now holds, which later saves write
// without asking again. A text without such bytes converts without a
// question, surrogate halves of a UTF-16 file included.
TEST_F(TextDocTest, SaveAsUnicodeAsksBeforeWritingBytesThatAreNoUtf8)
{
    const std::string source = m_temp.Path("stray-bytes.txt");
    WriteBytes(source, "\xEF\xBB\xBF"
                       "caf\xC3\xA9 \x80 na\xEFve\r\n");
    CDoodleDoc* pDoc = Open(source);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetEncoding(), ENC_UTF8);
    const std::string text = EditorText(Editor(pDoc));

    const std::string target = m_temp.Path("stray-bytes-utf16.txt");
    ChooseInSaveAs(target, "txt", ENC_UTF16LE, EOL_CRLF);
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pDoc->DoSave(NULL));
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find("not UTF-8 characters"), std::string::npos) << no.Texts()[0];
    }
    EXPECT_FALSE(coretest::FileExists(target));
    EXPECT_EQ(EditorText(Editor(pDoc)), text);
    EXPECT_EQ(pDoc->GetEncoding(), ENC_UTF8);

    {
        qmtest::MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(pDoc->DoSave(NULL));
        EXPECT_EQ(yes.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(target), Utf16LeFile(u"caf\u00e9 \u0080 na\u00efve\r\n"));
    EXPECT_EQ(EditorText(Editor(pDoc)), "caf\xC3\xA9 \xC2\x80 na\xC3\xAFve\r\n");
    EXPECT_EQ(pDoc->GetEncoding(), ENC_UTF16LE);
    EXPECT_FALSE(pDoc->IsModified());

    Editor(pDoc).Call(SCI_DOCUMENTEND);
    Type(Editor(pDoc), "!");
    {
        qmtest::MessageBoxRecorder none(IDNO);
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_TRUE(none.Texts().empty());
    }
    EXPECT_EQ(ReadBytes(target), Utf16LeFile(u"caf\u00e9 \u0080 na\u00efve\r\n!"));

    // Unpaired surrogate halves of a UTF-16 file go to UTF-16 big-endian as
    // they are, without a question.
    const std::string halves = m_temp.Path("halves.txt");
    WriteBytes(halves, std::string("\xFF\xFE"
                                   "a\0\x00\xD8"
                                   "b\0\x00\xDC",
                                   10));
    CDoodleDoc* pHalves = Open(halves);
    ASSERT_NE(pHalves, nullptr);
    ASSERT_EQ(pHalves->GetEncoding(), ENC_UTF16LE);
    g_choice.strPath = m_temp.Path("halves-be.txt").c_str();
    g_choice.nEncoding = ENC_UTF16BE;
    {
        qmtest::MessageBoxRecorder none(IDNO);
        ASSERT_TRUE(pHalves->DoSave(NULL));
        EXPECT_TRUE(none.Texts().empty());
    }
    EXPECT_EQ(ReadBytes(m_temp.Path("halves-be.txt")), std::string("\xFE\xFF\0a\xD8\x00\0b\xDC\x00", 10));
}

// A UTF-16 file with unpaired surrogate halves (a character cut in two by
// a program that wrote it): UTF-8 has no form for them. Save As "UTF-8"
// asks first; agreed, the halves are written in the three-byte form the
// editor holds them in, which comes back as the same halves when saved as
// UTF-16 again. A character beyond U+FFFF whose halves are paired converts
// without a question.
TEST_F(TextDocTest, SaveAsUtf8AsksBeforeWritingUnpairedSurrogateHalves)
{
    const std::string original = Utf16LeFile(std::u16string{u'a', 0xD800, u'b', 0xDC00, u'c'});
    const std::string source = m_temp.Path("halves16.txt");
    WriteBytes(source, original);
    CDoodleDoc* pDoc = Open(source);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->GetEncoding(), ENC_UTF16LE);

    const std::string target = m_temp.Path("halves8.txt");
    ChooseInSaveAs(target, "txt", ENC_UTF8, EOL_CRLF);
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pDoc->DoSave(NULL));
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find("unpaired surrogates"), std::string::npos) << no.Texts()[0];
    }
    EXPECT_FALSE(coretest::FileExists(target));
    EXPECT_EQ(pDoc->GetEncoding(), ENC_UTF16LE);
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(pDoc->DoSave(NULL));
        EXPECT_EQ(yes.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(target), "\xEF\xBB\xBF"
                                 "a\xED\xA0\x80"
                                 "b\xED\xB0\x80"
                                 "c");

    // Back to UTF-16: the file's own halves again, without a question.
    const std::string back = m_temp.Path("halves16-again.txt");
    g_choice.strPath = back.c_str();
    g_choice.nEncoding = ENC_UTF16LE;
    {
        qmtest::MessageBoxRecorder none(IDNO);
        ASSERT_TRUE(pDoc->DoSave(NULL));
        EXPECT_TRUE(none.Texts().empty());
    }
    EXPECT_EQ(ReadBytes(back), original);

    const std::string paired = m_temp.Path("paired16.txt");
    WriteBytes(paired, Utf16LeFile(std::u16string(u"smile ") + char16_t(0xD83D) + char16_t(0xDE00)));
    CDoodleDoc* pPaired = Open(paired);
    ASSERT_NE(pPaired, nullptr);
    g_choice.strPath = m_temp.Path("paired8.txt").c_str();
    g_choice.nEncoding = ENC_UTF8;
    {
        qmtest::MessageBoxRecorder none(IDNO);
        ASSERT_TRUE(pPaired->DoSave(NULL));
        EXPECT_TRUE(none.Texts().empty());
    }
    EXPECT_EQ(ReadBytes(m_temp.Path("paired8.txt")), "\xEF\xBB\xBF"
                                                     "smile \xF0\x9F\x98\x80");
}

// A new document holds UTF-8; saved as ANSI its accented letters are ANSI
// bytes.
// A document never saved has no encoding yet: its copy holds the text as
// the editor does, in UTF-8, and the document stays untitled and modified.
TEST_F(TextDocTest, ACopyOfANewDocumentHoldsItsTextInUtf8)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    const std::string text = "na\xC3\xAFve caf\xC3\xA9\r\n";
    Editor(pDoc).Call(SCI_SETTEXT, 0, (sptr_t)text.c_str());
    ASSERT_TRUE(pDoc->IsModified());
    std::string copy = m_temp.Path("copy-of-new");
    ASSERT_TRUE(pDoc->OnSaveDocument(copy.c_str()));
    EXPECT_EQ(ReadBytes(copy), text);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(pDoc->GetEncoding(), ENC_DETECT);
}

TEST_F(TextDocTest, ANewDocumentSavedAsAnsiWritesAnsiBytes)
{
    if (fx::LegacyAnsiCodePage() != 1252)
        GTEST_SKIP() << "platform limit: the system's ANSI code page is not 1252, the expected bytes'";
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    Editor(pDoc).ReplaceAllText("caf\xC3\xA9\r\n");
    g_choice.strPath = (m_temp.Path("new")).c_str();
    g_choice.strDefExt = "txt";
    g_choice.nEncoding = ENC_ANSI;
    g_choice.nEOLMode = EOL_CRLF;
    g_nPromptEncoding = -1;
    CDoodleDoc::SetSaveAsPrompt(&ScriptedSaveAs);
    ASSERT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadBytes(m_temp.Path("new.txt")), "caf\xE9\r\n");
    EXPECT_EQ(std::string(pDoc->GetTitle()), "new.txt");
}

namespace {
// A caret key pressed with Shift held, as the editing window receives it.
void ShiftKey(CMFCScintilla& ed, UINT vk)
{
    BYTE state[256];
    GetKeyboardState(state);
    BYTE oldShift = state[VK_SHIFT];
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    ed.SendMessage(WM_KEYDOWN, vk, 0x01000001); // an extended key: not the keypad's
    ed.SendMessage(WM_KEYUP, vk, 0xC1000001);
    state[VK_SHIFT] = oldShift;
    SetKeyboardState(state);
}

std::set<std::pair<LRESULT, LRESULT>> SelectionRanges(CMFCScintilla& ed)
{
    std::set<std::pair<LRESULT, LRESULT>> ranges;
    for (LRESULT i = 0; i < ed.Call(SCI_GETSELECTIONS); i++)
        ranges.insert({ed.Call(SCI_GETSELECTIONNSTART, (uptr_t)i), ed.Call(SCI_GETSELECTIONNEND, (uptr_t)i)});
    return ranges;
}
} // namespace

// The frame's setting toggles reach the active view's editing window.
TEST_F(TextDocTest, FrameRelaysSettingsToTheActiveView)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CDoodleFrame* pFrame = FrameOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    ed.ReplaceAllText("a\r\nb\r\nc\r\n");

    pFrame->SetWordWrap(TRUE);
    EXPECT_EQ(ed.Call(SCI_GETWRAPMODE), 1);
    pFrame->SetWordWrap(FALSE);
    EXPECT_EQ(ed.Call(SCI_GETWRAPMODE), 0);
    pFrame->SetWhitespace(TRUE);
    EXPECT_EQ(ed.Call(SCI_GETVIEWWS), 1);
    pFrame->SetLineEndings(TRUE);
    EXPECT_EQ(ed.Call(SCI_GETVIEWEOL), 1);
    pFrame->SetLineNumbers(FALSE);
    EXPECT_EQ(ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), 0);
    pFrame->SetLineNumbers(TRUE);
    EXPECT_GT(ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), 0);
    pFrame->SetEditingValues(1, 1, 8, RGB(1, 2, 3), 256);
    EXPECT_EQ(ed.Call(SCI_GETTABWIDTH), 8);
    EXPECT_EQ(ed.Call(SCI_GETUSETABS), 1);
    EXPECT_NE(ed.Call(SCI_GETINDENTATIONGUIDES), SC_IV_NONE);
    pFrame->SetViewFont("Arial", 14, TRUE, FALSE);
    EXPECT_EQ(ed.Call(SCI_STYLEGETSIZE, STYLE_DEFAULT), 14);
    EXPECT_EQ(ed.Call(SCI_STYLEGETBOLD, STYLE_DEFAULT), 1);

    // View As: a language by index, and the text language past the end.
    LoadLexers();
    int nCpp = m_pFrame->m_lexers.FindIndexForExtension(".cpp");
    pDoc->GetTextView()->SetLanguage(nCpp);
    EXPECT_EQ(pFrame->GetViewAsIndex(), nCpp);
    EXPECT_EQ(LexerName(ed), "cpp");
    pDoc->GetTextView()->SetLanguage(m_pFrame->m_lexers.GetCount() + 1);
    EXPECT_EQ(pFrame->GetViewAsIndex(), nCpp);

    // Block Select Mode: Shift with the caret keys selects a rectangle while
    // it is on, a stream of text once it is off; a view made while it is on
    // starts with it. The lines are alike, so columns line up in any font.
    ed.ReplaceAllText("abcd\r\nabcd\r\nabcd\r\n");
    typedef std::set<std::pair<LRESULT, LRESULT>> Ranges;

    pFrame->SetBlockSelect(TRUE);
    // The caret to column 1 by a move of its own: up and down keep that column.
    ed.Call(SCI_GOTOPOS, 0);
    ed.Call(SCI_CHARRIGHT);
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT})
        ShiftKey(ed, vk);
    EXPECT_EQ(ed.Call(SCI_SELECTIONISRECTANGLE), 1);
    EXPECT_EQ(SelectionRanges(ed), (Ranges{{1, 3}, {7, 9}, {13, 15}}));

    pFrame->SetBlockSelect(FALSE);
    ed.Call(SCI_GOTOPOS, 0);
    ed.Call(SCI_CHARRIGHT);
    for (UINT vk : {VK_DOWN, VK_RIGHT})
        ShiftKey(ed, vk);
    EXPECT_EQ(ed.Call(SCI_SELECTIONISRECTANGLE), 0);
    EXPECT_EQ(SelectionRanges(ed), (Ranges{{1, 8}}));

    // A document opened while the setting is on.
    m_pFrame->m_settings.nBlockSelect = 1;
    CDoodleDoc* pOther = NewDocument();
    ASSERT_NE(pOther, nullptr);
    CMFCScintilla& other = Editor(pOther);
    other.ReplaceAllText("abcd\r\nabcd\r\n");
    other.Call(SCI_GOTOPOS, 0);
    for (UINT vk : {VK_DOWN, VK_RIGHT})
        ShiftKey(other, vk);
    EXPECT_EQ(other.Call(SCI_SELECTIONISRECTANGLE), 1);
    EXPECT_EQ(SelectionRanges(other), (Ranges{{0, 1}, {6, 7}}));
    m_pFrame->m_settings.nBlockSelect = 0;
}

// Focus moves between text frames: the main frame hears of each change of
// the active text document once; GotoLineColumn moves the caret.
// An opened file shows its start with the caret there, however long its
// lines: the load itself leaves the caret at the end of the text.
TEST_F(TextDocTest, AnOpenedFileShowsItsStartWithTheCaretThere)
{
    std::string text;
    for (int i = 0; i < 2000; i++)
        text += "line " + std::to_string(i) + "\r\n";
    text += std::string(5000, 'x') + "\r\n";
    std::string path = m_temp.Path("long.txt");
    qmtest::WriteFileBytes(path, text);

    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    PumpMessages();
    CMFCScintilla& ed = Editor(pDoc);
    ASSERT_EQ(EditorText(ed), text);
    EXPECT_EQ(ed.GetCurrentPos(), 0);
    EXPECT_EQ(ed.Call(SCI_GETANCHOR), 0);
    EXPECT_EQ(ed.Call(SCI_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(ed.Call(SCI_GETXOFFSET), 0);
}

TEST_F(TextDocTest, FocusAndCaretMoves)
{
    CDoodleDoc* pFirst = NewDocument();
    CDoodleDoc* pSecond = NewDocument();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    Editor(pFirst).ReplaceAllText("line one\r\nline two\r\nline three\r\n");
    int nBefore = m_pFrame->m_nActivated;
    FrameOf(pFirst)->MDIActivate();
    PumpMessages();
    EXPECT_EQ(CDoodleFrame::GetLastFocused(), FrameOf(pFirst));
    FrameOf(pSecond)->MDIActivate();
    PumpMessages();
    EXPECT_EQ(CDoodleFrame::GetLastFocused(), FrameOf(pSecond));
    EXPECT_GE(m_pFrame->m_nActivated, nBefore + 2);

    pFirst->GotoLineColumn(2, 5);
    CMFCScintilla& ed = Editor(pFirst);
    EXPECT_EQ(ed.GetCurrentLine(), 1);
    EXPECT_EQ(ed.GetColumn(), 5);
    EXPECT_EQ(std::string(pFirst->GetTextView()->GetAllText()), "line one\r\nline two\r\nline three\r\n");
}

// Typing while a macro records gives steps that play back the same text.
TEST_F(TextDocTest, RecordingAMacroKeepsTheTypedSteps)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    pView->StartMacroRecording("typing");
    Type(Editor(pDoc), "hi");
    pView->StopMacroRecording();
    Type(Editor(pDoc), "!");
    const std::vector<CMacroStep>& steps = pView->GetMacro().GetSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].msg, SCI_REPLACESEL);
    EXPECT_EQ(std::string(steps[0].sparam), "h");
    EXPECT_EQ(std::string(steps[1].sparam), "i");
    EXPECT_EQ(std::string(pView->GetMacro().GetName()), "typing");
}

// An encoding chosen for an open skips a mark only when the file has one:
// no text is lost, and no mark shows up as text.
TEST_F(TextDocTest, AChosenEncodingSkipsOnlyARealMark)
{
    std::string noMark = CopyFixture(m_temp, "utf8-nobom-lf.txt");
    std::string withMark = CopyFixture(m_temp, "utf8-bom-lf.txt");
    CTextOpenOptions utf8WithMark(ENC_UTF8, 3, FALSE);
    CDoodleDoc* pFirst = Open(noMark, &utf8WithMark);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(EditorText(Editor(pFirst)), ReadBytes(noMark));
    EXPECT_EQ(pFirst->GetMarkLength(), 0);

    CTextOpenOptions utf8NoMark(ENC_UTF8, 0, FALSE);
    CDoodleDoc* pSecond = Open(withMark, &utf8NoMark);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(EditorText(Editor(pSecond)), ReadBytes(withMark).substr(3));
    EXPECT_EQ(pSecond->GetMarkLength(), 3);

    // Saved under their own names, both files keep their bytes.
    Type(Editor(pFirst), "x");
    Editor(pFirst).Call(SCI_DELETEBACK);
    ASSERT_TRUE(pFirst->DoFileSave());
    EXPECT_EQ(ReadBytes(noMark), ReadBytes(FixturePath("text/utf8-nobom-lf.txt")));

    // Options for a new document do not reach the next open.
    CTextOpenOptions ansi(ENC_ANSI, 0, TRUE);
    CDoodleDoc::SetOpenOptions(ansi);
    ASSERT_NE(NewDocument(), nullptr);
    EXPECT_EQ(CDoodleDoc::GetPendingOpenOptions().nEncoding, ENC_DETECT);
}

// A file whose head is plain ASCII and whose first other letters come later:
// UTF-8 there makes it a UTF-8 file (without mark), ANSI bytes keep it ANSI,
// and an encoding the user chose is kept whatever follows. "Later" is every
// byte the head's UTF-8 scan did not judge: the last bytes of the head too,
// which in a short file are the letters at its end.
TEST_F(TextDocTest, LettersAfterAnAsciiHeadDecideBetweenUtf8AndAnsi)
{
    std::string head;
    while (head.size() < 3000)
        head += "// plain ASCII comment line of the licence header\r\n";
    const std::string headEnd = head.substr(0, 1020); // letters in the head's last bytes
    struct Case {
        const char* name;
        const std::string& ascii; // the ASCII the file starts with
        std::string tail;         // after it
        const CTextOpenOptions* pOptions;
        std::string shownTail; // in the editor (UTF-8)
        int nEncoding;
        std::string savedTail; // after appending u-umlaut and saving
    };
    const CTextOpenOptions detectedByTheApp(ENC_ANSI, 0, FALSE, TRUE);
    const CTextOpenOptions chosenAnsi(ENC_ANSI, 0, FALSE);
    const std::string cafe = "x = \"caf", price = "Price: 5 ";
    const Case cases[] = {
        {"utf8", head, "caf\xC3\xA9 \xCE\xB1\r\n", NULL, "caf\xC3\xA9 \xCE\xB1\r\n", ENC_UTF8,
         "caf\xC3\xA9 \xCE\xB1\r\n\xC3\xBC"},
        {"utf8 detected by the app", head, "caf\xC3\xA9\r\n", &detectedByTheApp, "caf\xC3\xA9\r\n", ENC_UTF8,
         "caf\xC3\xA9\r\n\xC3\xBC"},
        {"ansi", head, "caf\xE9\r\n", NULL, "caf\xC3\xA9\r\n", ENC_ANSI, "caf\xE9\r\n\xFC"},
        {"utf8 read as the chosen ansi", head, "caf\xC3\xA9\r\n", &chosenAnsi, "caf\xC3\x83\xC2\xA9\r\n", ENC_ANSI,
         "caf\xC3\xA9\r\n\xFC"},
        {"utf8 in the last bytes of the head", headEnd, "\xC3\xA9t\xC3\xA9\r\n", NULL, "\xC3\xA9t\xC3\xA9\r\n",
         ENC_UTF8, "\xC3\xA9t\xC3\xA9\r\n\xC3\xBC"},
        {"short utf8 file, letter in its last line", cafe, "\xC3\xA9\";\r\n", NULL, "\xC3\xA9\";\r\n", ENC_UTF8,
         "\xC3\xA9\";\r\n\xC3\xBC"},
        {"short utf8 file, letter at its very end", price, "\xE2\x82\xAC", NULL, "\xE2\x82\xAC", ENC_UTF8,
         "\xE2\x82\xAC\xC3\xBC"},
        {"short ansi file, letter in its last line", cafe, "\xE9\";\r\n", NULL, "\xC3\xA9\";\r\n", ENC_ANSI,
         "\xE9\";\r\n\xFC"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What follows the ASCII start (which must be there unchanged).
        auto tail = [&](const std::string& text) {
            return text.compare(0, c.ascii.size(), c.ascii) == 0 ? text.substr(c.ascii.size()) : "<head changed>";
        };
        std::string path = m_temp.Path("late" + std::to_string(n++) + ".txt");
        WriteBytes(path, c.ascii + c.tail);
        CDoodleDoc* pDoc = Open(path, c.pOptions);
        ASSERT_NE(pDoc, nullptr);
        EXPECT_EQ(tail(EditorText(Editor(pDoc))), c.shownTail);
        EXPECT_EQ(pDoc->GetEncoding(), c.nEncoding);
        EXPECT_EQ(pDoc->GetMarkLength(), 0);
        Editor(pDoc).Call(SCI_APPENDTEXT, 2, (sptr_t) "\xC3\xBC");
        ASSERT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(tail(ReadBytes(path)), c.savedTail);
    }
}

// Save As through the real dialog: it starts at the document's folder,
// name, encoding and line ending, and writes what the user chose.
TEST_F(TextDocTest, SaveAsDialogStartsAtTheDocumentsOwnChoices)
{
    std::string path = CopyFixture(m_temp, "utf16be-bom-lf.txt");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "x");
    FileDialogWindows w;
    int nEncoding = -1, nEol = -1;
    std::string name;
    dlgtest::ModalScript script({
        [&] {
            w = FindFileDialogWindows();
            return w.hExtra != NULL;
        },
        [&] {
            nEncoding = (int)SendDlgItemMessageA(w.hExtra, IDC_FILE_ENCODING, CB_GETCURSEL, 0, 0);
            nEol = (int)SendDlgItemMessageA(w.hExtra, IDC_FILE_LINE_ENDING, CB_GETCURSEL, 0, 0);
            char buf[MAX_PATH] = "";
            SendMessageA(w.hDlg, CDM_GETSPEC, sizeof(buf), (LPARAM)buf);
            name = buf;
            // Unix line ends become Windows ones, the encoding stays.
            SendDlgItemMessageA(w.hExtra, IDC_FILE_LINE_ENDING, CB_SETCURSEL, EOL_CRLF, 0);
            PostMessageA(w.hExtra, WM_COMMAND, MAKEWPARAM(IDC_FILE_LINE_ENDING, CBN_SELCHANGE),
                         (LPARAM)GetDlgItem(w.hExtra, IDC_FILE_LINE_ENDING));
            return true;
        },
        [&] {
            // The name box of the Explorer-style dialog (cmb13, or edt1).
            std::string target = m_temp.Path("crlf.txt");
            SendMessageA(w.hDlg, CDM_SETCONTROLTEXT, 1148, (LPARAM)target.c_str());
            SendMessageA(w.hDlg, CDM_SETCONTROLTEXT, 1152, (LPARAM)target.c_str());
            dlgtest::Click(w.hDlg, IDOK);
            return true;
        },
    });
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(nEncoding, ENC_UTF16BE);
    EXPECT_EQ(nEol, EOL_LF);
    EXPECT_EQ(name, "utf16be-bom-lf.txt");
    EXPECT_EQ(std::string(pDoc->GetPathName()), m_temp.Path("crlf.txt"));
    std::string saved = ReadBytes(m_temp.Path("crlf.txt"));
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved.substr(0, 2), std::string("\xFE\xFF", 2));
    EXPECT_NE(saved.find(std::string("\0\r\0\n", 4)), std::string::npos);
    EXPECT_EQ(pDoc->GetEOLMode(), EOL_CRLF);
}

// A Save As that fails takes back the line-ending conversion it asked for,
// and only that: a text that had no line end to convert keeps the last edit
// made before the save (taking the conversion back undid that edit instead).
TEST_F(TextDocTest, AFailedSaveAsKeepsTheTextAsItWas)
{
    struct Case {
        const char* name;
        const char* bytes;
        int nEOL;       // the file's own line ending
        int nChosenEOL; // the one chosen in the Save As prompt
    } cases[] = {
        {"lf.txt", "line one\nline two\n", EOL_LF, EOL_CRLF},
        {"oneline.txt", "just one line", EOL_CRLF, EOL_LF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = m_temp.Path(c.name);
        WriteBytes(path, c.bytes);
        CDoodleDoc* pDoc = Open(path);
        ASSERT_NE(pDoc, nullptr);
        ASSERT_EQ(pDoc->GetEOLMode(), c.nEOL);
        Type(Editor(pDoc), "edit ");
        std::string text = EditorText(Editor(pDoc));
        ASSERT_EQ(text, std::string("edit ") + c.bytes);
        ChooseInSaveAs(m_temp.Path("no-such-folder\\out.txt"), "txt", ENC_UTF8, c.nChosenEOL);
        {
            qmtest::MessageBoxRecorder boxes;
            EXPECT_FALSE(pDoc->DoSave(NULL));
            EXPECT_EQ(boxes.Texts().size(), 1u);
        }
        EXPECT_EQ(EditorText(Editor(pDoc)), text);
        EXPECT_EQ(pDoc->GetEOLMode(), c.nEOL);
        EXPECT_EQ(Editor(pDoc).GetEOLMode(), c.nEOL);
        EXPECT_EQ(std::string(pDoc->GetPathName()), path);
        EXPECT_TRUE(pDoc->IsModified());
        // The edit is still one undo step away.
        Editor(pDoc).Undo();
        EXPECT_EQ(EditorText(Editor(pDoc)), c.bytes);
        pDoc->SetModifiedFlag(FALSE);
        pDoc->OnCloseDocument();
    }
}

// Fold margin clicks fold header lines only; turning folding off opens
// every line folded that way.
TEST_F(TextDocTest, FoldMarginClicksAndTurningFoldingOff)
{
    LoadLexers();
    m_pFrame->m_settings.nCodeFolding = 1;
    std::string path = m_temp.Path("fold.cpp");
    WriteBytes(path, "int f()\r\n{\r\n    return 1;\r\n}\r\nint g()\r\n{\r\n    return 2;\r\n}\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    CMFCScintilla& ed = Editor(pDoc);
    ed.Call(SCI_COLOURISE, 0, -1);
    auto click = [&](Sci_Position nLine) {
        SCNotification scn = {};
        scn.nmhdr.hwndFrom = ed.GetSafeHwnd();
        scn.nmhdr.idFrom = CDoodleView::IDC_EDITOR;
        scn.nmhdr.code = SCN_MARGINCLICK;
        scn.margin = CMFCScintilla::FOLD_MARGIN;
        scn.position = ed.PositionFromLine(nLine);
        pView->SendMessage(WM_NOTIFY, CDoodleView::IDC_EDITOR, (LPARAM)&scn);
    };
    ASSERT_TRUE(ed.GetFoldLevel(1) & SC_FOLDLEVELHEADERFLAG);
    ASSERT_FALSE(ed.GetFoldLevel(2) & SC_FOLDLEVELHEADERFLAG);
    click(2);
    EXPECT_TRUE(pView->GetFoldedLines().empty());
    click(1);
    click(5);
    EXPECT_EQ(pView->GetFoldedLines().size(), 2u);
    EXPECT_FALSE(ed.GetFoldExpanded(1));
    EXPECT_FALSE(ed.GetLineVisible(2));
    click(5); // open again
    EXPECT_EQ(pView->GetFoldedLines().size(), 1u);
    // A line added above the folded block moves it down by one.
    ed.Call(SCI_INSERTTEXT, 0, (sptr_t) "// top\r\n");
    ed.Call(SCI_COLOURISE, 0, -1);
    ASSERT_FALSE(ed.GetFoldExpanded(2));
    ASSERT_FALSE(ed.GetLineVisible(3));

    FrameOf(pDoc)->SetCodeFolding(FALSE);
    EXPECT_TRUE(pView->GetFoldedLines().empty());
    EXPECT_TRUE(ed.GetFoldExpanded(2));
    for (Sci_Position nLine = 0; nLine < ed.GetLineCount(); ++nLine)
        EXPECT_TRUE(ed.GetLineVisible(nLine)) << "line " << nLine << " stays hidden";
}

// A block folded by a click on the fold margin of a split window's pane
// takes its lines out of that pane's splitter bar at once (the bar kept
// them until the pane next scrolled, its thumb short of the end).
TEST_F(TextDocTest, AFoldMarginClickInASplitPaneShortensItsBar)
{
    LoadLexers();
    m_pFrame->m_settings.nCodeFolding = 1;
    std::string text = "int f()\r\n{\r\n";
    for (int i = 0; i < 200; ++i)
        text += "    x += " + std::to_string(i) + ";\r\n";
    text += "}\r\nint g() { return 2; }\r\n";
    std::string path = m_temp.Path("fold.cpp");
    WriteBytes(path, text);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pTop = SplitTopPane(pDoc);
    ASSERT_NE(pTop, nullptr);
    CMFCScintilla& ed = pTop->GetEditor();
    ed.Call(SCI_COLOURISE, 0, -1);
    CScrollBar* pBar = pTop->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(ed.GetFoldLevel(1) & SC_FOLDLEVELHEADERFLAG);
    const int nBefore = ScrollBarInfo(pBar).nMax;
    SCNotification scn = {};
    scn.nmhdr.hwndFrom = ed.GetSafeHwnd();
    scn.nmhdr.idFrom = CDoodleView::IDC_EDITOR;
    scn.nmhdr.code = SCN_MARGINCLICK;
    scn.margin = CMFCScintilla::FOLD_MARGIN;
    scn.position = ed.PositionFromLine(1);
    pTop->SendMessage(WM_NOTIFY, CDoodleView::IDC_EDITOR, (LPARAM)&scn);
    ASSERT_FALSE(ed.GetFoldExpanded(1));
    const int nLines = (int)ed.Call(SCI_VISIBLEFROMDOCLINE, (uptr_t)ed.Call(SCI_GETLINECOUNT));
    const int nOnScreen = std::max(1, (int)ed.Call(SCI_LINESONSCREEN));
    EXPECT_LT(nLines, nBefore);
    EXPECT_EQ(ScrollBarInfo(pBar).nMax, std::max(nLines - nOnScreen, 0) + nOnScreen - 1);
}

// View As chosen in one pane of a split window colours both panes alike:
// they show one text in one language.
TEST_F(TextDocTest, ViewAsInOnePaneColoursBothPanes)
{
    LoadLexers();
    std::string path = m_temp.Path("view-as.cpp");
    WriteBytes(path, "int main() { return 0; } // note\r\n");
    CDoodleDoc* pDoc = Open(path);
    CSplitterWnd* pSplit = SplitInTwo(pDoc);
    ASSERT_NE(pSplit, nullptr);
    CDoodleView* pTop = dynamic_cast<CDoodleView*>(pSplit->GetPane(0, 0));
    CDoodleView* pBottom = dynamic_cast<CDoodleView*>(pSplit->GetPane(1, 0));
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    int nText = -1;
    for (int i = 0; i < m_pFrame->m_lexers.GetCount(); ++i)
        if (m_pFrame->m_lexers.GetAt(i).GetMenuText() == "Text")
            nText = i;
    ASSERT_GE(nText, 0);
    ASSERT_EQ(LexerName(pTop->GetEditor()), "cpp");
    pBottom->SetLanguage(nText);
    for (CDoodleView* pPane : {pTop, pBottom}) {
        EXPECT_EQ(LexerName(pPane->GetEditor()), "");
        for (int style = 0; style < 32; ++style)
            EXPECT_EQ(pPane->GetEditor().Call(SCI_STYLEGETFORE, (uptr_t)style),
                      pBottom->GetEditor().Call(SCI_STYLEGETFORE, (uptr_t)style))
                << "style " << style << " in the " << (pPane == pTop ? "top" : "bottom") << " pane";
    }
}

// Turning folding off with the window split opens the folded blocks of both
// panes: without the fold margin a block still folded in the other pane
// could not be opened again.
TEST_F(TextDocTest, TurningFoldingOffOpensTheFoldsOfEveryPane)
{
    LoadLexers();
    m_pFrame->m_settings.nCodeFolding = 1;
    std::string path = m_temp.Path("fold.cpp");
    WriteBytes(path, "int f()\r\n{\r\n    return 1;\r\n}\r\nint g()\r\n{\r\n    return 2;\r\n}\r\n");
    CDoodleDoc* pDoc = Open(path);
    CSplitterWnd* pSplit = SplitInTwo(pDoc);
    ASSERT_NE(pSplit, nullptr);
    CSplitterWnd& split = *pSplit;
    for (int row = 0; row < 2; ++row) {
        CDoodleView* pPane = dynamic_cast<CDoodleView*>(split.GetPane(row, 0));
        ASSERT_NE(pPane, nullptr);
        CMFCScintilla& ed = pPane->GetEditor();
        ed.Call(SCI_COLOURISE, 0, -1);
        ASSERT_TRUE(ed.GetFoldLevel(1) & SC_FOLDLEVELHEADERFLAG);
        ed.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
        ASSERT_FALSE(ed.GetLineVisible(2));
    }
    FrameOf(pDoc)->SetCodeFolding(FALSE);
    for (int row = 0; row < 2; ++row) {
        CMFCScintilla& ed = dynamic_cast<CDoodleView*>(split.GetPane(row, 0))->GetEditor();
        for (Sci_Position nLine = 0; nLine < ed.GetLineCount(); ++nLine)
            EXPECT_TRUE(ed.GetLineVisible(nLine)) << "pane " << row << " line " << nLine << " stays hidden";
    }
}

// The close question names an untitled document without its modified mark;
// the title keeps the mark when the user does not save.
TEST_F(TextDocTest, SaveQuestionNamesTheDocumentWithoutItsMark)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    Type(Editor(pDoc), "draft");
    PumpMessages();
    std::string title = (LPCSTR)pDoc->GetTitle();
    ASSERT_EQ(title.back(), '*') << title;
    std::string plain = title.substr(0, title.size() - 1);
    {
        qmtest::MessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(pDoc->SaveModified());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "Save changes to " + plain + "?");
    }
    EXPECT_EQ(std::string(pDoc->GetTitle()), title) << "the mark stays while the text is unsaved";
    EXPECT_EQ(std::string(CDoodleDoc::PlainTitle("notes.txt [Read Only]")), "notes.txt");
    EXPECT_EQ(std::string(CDoodleDoc::PlainTitle("Untitled2*")), "Untitled2");
}

// Saving over a file another program changed since it was opened asks
// first, naming the file; No keeps both that program's text on disk and
// the document modified. A file nobody else touched saves without a word.
TEST_F(TextDocTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    std::string path = m_temp.Path("shared.txt");
    WriteBytes(path, "from the editor\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    ed.GotoPos(ed.GetLength());
    Type(ed, "typed");
    PumpMessages();
    WriteBytes(path, "written by another program\r\n");
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pDoc->DoFileSave());
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find(path), std::string::npos) << no.Texts()[0];
        EXPECT_NE(no.Texts()[0].find("changed by another program"), std::string::npos) << no.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(path), "written by another program\r\n");
    EXPECT_TRUE(pDoc->IsModified());
    {
        qmtest::MessageBoxRecorder yes(IDYES);
        EXPECT_TRUE(pDoc->DoFileSave());
        EXPECT_EQ(yes.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(path), "from the editor\r\ntyped");
    EXPECT_FALSE(pDoc->IsModified());
    // Our own save is the new reference: the next save asks nothing.
    Type(ed, "!");
    PumpMessages();
    {
        qmtest::MessageBoxRecorder boxes(IDNO);
        EXPECT_TRUE(pDoc->DoFileSave());
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(path), "from the editor\r\ntyped!");
}

// A file another program changes while the editor reads it (a log still
// being written) holds lines the document does not: the first save asks
// before it writes over them.
TEST_F(TextDocTest, AFileChangedWhileItWasReadIsNotOverwrittenWithoutAsking)
{
    const std::string path = m_temp.Path("build.log");
    WriteBytes(path, "first line\r\n");
    bool bAppended = false;
    m_pFrame->m_onProgress = [&](const CTestMainFrame::ProgressCall& call) {
        // The reading is over: the other program writes one more line.
        if (call.bOn || bAppended)
            return;
        bAppended = true;
        HANDLE hWriter = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                     OPEN_EXISTING, 0, NULL);
        ASSERT_NE(hWriter, INVALID_HANDLE_VALUE);
        DWORD nWritten = 0;
        WriteFile(hWriter, "written meanwhile\r\n", 19, &nWritten, NULL);
        CloseHandle(hWriter);
    };
    CDoodleDoc* pDoc = Open(path);
    m_pFrame->m_onProgress = nullptr;
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(bAppended);
    CMFCScintilla& ed = Editor(pDoc);
    EXPECT_EQ(EditorText(ed), "first line\r\n");
    ed.GotoPos(ed.GetLength());
    Type(ed, "typed");
    PumpMessages();
    {
        qmtest::MessageBoxRecorder no(IDNO);
        EXPECT_FALSE(pDoc->DoFileSave());
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find("changed by another program"), std::string::npos) << no.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(path), "first line\r\nwritten meanwhile\r\n");
    EXPECT_TRUE(pDoc->IsModified());
}

// Copy Filepath and Open in Windows Explorer serve documents that have a
// file: the path on the clipboard, the folder opened in the shell.
TEST_F(TextDocTest, CopyFilepathAndOpenInExplorerNeedAPath)
{
    CDoodleDoc* pUntitled = NewDocument();
    ASSERT_NE(pUntitled, nullptr);
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL bOn) override
        {
            m_bEnableChanged = TRUE;
            enabled = bOn ? 1 : 0;
        }
    };
    auto enabled = [](CView* pView, UINT nID) {
        Probe probe;
        probe.m_nID = nID;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, NULL);
        return probe.enabled;
    };
    EXPECT_EQ(enabled(pUntitled->GetTextView(), ID_FILE_COPY_PATH), 0);
    EXPECT_EQ(enabled(pUntitled->GetTextView(), ID_FILE_OPEN_IN_EXPLORER), 0);

    CreateDirectoryA((m_temp.Path("folder one")).c_str(), NULL);
    std::string path = m_temp.Path("folder one\\named.txt");
    WriteBytes(path, "text\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    EXPECT_EQ(enabled(pView, ID_FILE_COPY_PATH), 1);
    EXPECT_EQ(enabled(pView, ID_FILE_OPEN_IN_EXPLORER), 1);

    pView->SendMessage(WM_COMMAND, ID_FILE_COPY_PATH, 0);
    std::string clip;
    if (OpenClipboard(NULL)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            clip = (const char*)GlobalLock(h);
            GlobalUnlock(h);
        }
        CloseClipboard();
    }
    EXPECT_EQ(clip, std::string(pDoc->GetPathName()));
    EXPECT_EQ(clip, path);

    // The shell opens the document's folder: a window named after it.
    struct Finder {
        static BOOL CALLBACK Visit(HWND h, LPARAM l)
        {
            char title[MAX_PATH] = "";
            GetWindowTextA(h, title, sizeof(title));
            if (IsWindowVisible(h) && lstrcmpiA(title, "folder one") == 0) {
                *reinterpret_cast<HWND*>(l) = h;
                return FALSE;
            }
            return TRUE;
        }
        static HWND Find()
        {
            HWND found = NULL;
            EnumWindows(&Visit, (LPARAM)&found);
            return found;
        }
    };
    ASSERT_EQ(Finder::Find(), (HWND)NULL);
    pView->SendMessage(WM_COMMAND, ID_FILE_OPEN_IN_EXPLORER, 0);
    HWND hExplorer = NULL;
    PumpUntil([&] { return (hExplorer = Finder::Find()) != NULL; }, 20000);
    EXPECT_NE(hExplorer, (HWND)NULL) << "no window shows the folder \"folder one\"";
    if (hExplorer != NULL)
        PostMessageA(hExplorer, WM_CLOSE, 0, 0);
}

// Preview in Browser hands the page's text and the path of its file to the
// preview, which finds the page's relative links, images and style sheets
// beside it; a document never saved has no path. The same frame's preview
// is asked for again.
TEST_F(TextDocTest, PreviewInBrowserHandsOverTheTextAndItsFile)
{
    struct Call {
        std::string text, path;
        CFrameWnd* pPrevious;
    };
    static std::vector<Call> calls;
    static CFrameWnd* pShown = NULL;
    calls.clear();
    CDoodleFrame::SetBrowserPreview([](CDoodleFrame*, CFrameWnd* pPrevious, LPCSTR lpszText, LPCSTR lpszSourcePath) {
        calls.push_back({lpszText, lpszSourcePath != NULL ? lpszSourcePath : "(null)", pPrevious});
        return pShown;
    });
    pShown = m_pFrame; // stands in for an open preview frame

    CreateDirectoryA((m_temp.Path("my pages")).c_str(), NULL);
    const std::string path = m_temp.Path("my pages\\\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8.html");
    WriteBytes(path, "<img src=\"logo.png\">\r\n");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    FrameOf(pDoc)->SendMessage(WM_COMMAND, ID_FILE_PREVIEW_BROWSER, 0);
    FrameOf(pDoc)->SendMessage(WM_COMMAND, ID_FILE_PREVIEW_BROWSER, 0);
    CDoodleDoc* pUntitled = NewDocument();
    ASSERT_NE(pUntitled, nullptr);
    Editor(pUntitled).ReplaceAllText("<p>new</p>");
    FrameOf(pUntitled)->SendMessage(WM_COMMAND, ID_FILE_PREVIEW_BROWSER, 0);
    // A NUL character does not end the page: the rest of it comes too.
    const std::string withNul("<p>a\0b</p>\r\n<p>end</p>", 22);
    Editor(pUntitled).ClearAll();
    Editor(pUntitled).AddText(withNul.data(), (Sci_Position)withNul.size());
    FrameOf(pUntitled)->SendMessage(WM_COMMAND, ID_FILE_PREVIEW_BROWSER, 0);
    CDoodleFrame::SetBrowserPreview(NULL);

    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].text, "<p>a\xEF\xBF\xBD" "b</p>\r\n<p>end</p>");
    EXPECT_EQ(calls[0].text, "<img src=\"logo.png\">\r\n");
    EXPECT_EQ(calls[0].path, path);
    EXPECT_EQ(calls[0].pPrevious, nullptr);
    EXPECT_EQ(calls[1].pPrevious, m_pFrame) << "the frame's own preview is reused";
    EXPECT_EQ(calls[2].text, "<p>new</p>");
    EXPECT_EQ(calls[2].path, "");
    EXPECT_EQ(calls[2].pPrevious, nullptr);
}
