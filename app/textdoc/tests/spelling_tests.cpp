// Spell checking of a real text view with the English dictionary the build
// puts in bin/aspell: F7 (the view's spelling command) opens the Spell
// Checker dialog, which a script drives from inside its modal loop; the
// text, the selection and the message boxes are read back.
#include "tdtest.h"

#include "apphelpers.h"
#include "aspelldict.h"
#include "dialogtest.h"
#include "spellcheckdlg.h"

#include <resource.h>

#include <qmtest/files.h>
#include <qmtest/messageboxes.h>
#include <qmtest/script.h>
#include <qmtest/walllimit.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

using namespace tdtest;
using namespace dlgtest;

namespace {

const char kComplete[] = "The spelling check is complete";
const char kFailed[] = "Failed to initialize the dictionary.  Check that the dictionary path is correct in settings";

std::string DictionaryFolder()
{
    std::string path = QM_BIN_DIR "\\aspell";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// What the dialog showed for one unknown word: the word in the edit, the
// editor's selection, the suggestions.
struct Shown {
    std::string word;
    Sci_Position selStart = -1, selEnd = -1;
    std::string selected;
    std::vector<std::string> suggestions;
};

class SpellingTest : public TextDocTest {
protected:
    void SetUp() override
    {
        TextDocTest::SetUp();
        m_pFrame->m_editor.strDictionaryPath = DictionaryFolder().c_str();
        m_pFrame->m_editor.strDictionary = "en";
    }

    CDoodleView* NewView(const std::string& text, Sci_Position anchor = 0, Sci_Position caret = 0)
    {
        CDoodleDoc* pDoc = NewDocument();
        EXPECT_NE(pDoc, nullptr);
        if (pDoc == nullptr)
            return nullptr;
        CDoodleView* pView = pDoc->GetTextView();
        CMFCScintilla& ed = pView->GetEditor();
        ed.ReplaceAllText(text.c_str());
        ed.SetSel(anchor, caret);
        return pView;
    }

    void Spelling() { m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLS_SPELLING, 0), 0); }

    // A script step that waits for the dialog to show a word, records what
    // it shows, then acts on the dialog.
    Step OnWord(CMFCScintilla& ed, std::vector<Shown>& shown, const std::string& word,
                std::function<void(HWND)> act)
    {
        return [&ed, &shown, word, act] {
            HWND hDlg = FindDialog("Spell Checker");
            if (hDlg == NULL || WindowText(GetDlgItem(hDlg, IDC_SPELL_WORD)) != word)
                return false;
            Shown s;
            s.word = word;
            s.selStart = ed.GetSelectionStart();
            s.selEnd = ed.GetSelectionEnd();
            s.selected = (LPCSTR)ed.GetSelText();
            s.suggestions = ListLines(hDlg, IDC_SPELL_SUGGESTIONS);
            shown.push_back(s);
            act(hDlg);
            return true;
        };
    }

    // Whatever word is shown: noted, and the check ends.
    static Step NoteAndClose(std::vector<Shown>& shown)
    {
        return [&shown] {
            HWND hDlg = FindDialog("Spell Checker");
            if (hDlg == NULL)
                return false;
            Shown s;
            s.word = WindowText(GetDlgItem(hDlg, IDC_SPELL_WORD));
            shown.push_back(s);
            Click(hDlg, IDCANCEL);
            return true;
        };
    }

    // Selects the suggestion with that text; false when the list has none.
    static bool ChooseSuggestion(HWND hDlg, const std::string& word)
    {
        std::vector<std::string> lines = ListLines(hDlg, IDC_SPELL_SUGGESTIONS);
        auto it = std::find(lines.begin(), lines.end(), word);
        if (it == lines.end())
            return false;
        SelectLine(hDlg, IDC_SPELL_SUGGESTIONS, (int)(it - lines.begin()));
        return true;
    }
};

TEST_F(SpellingTest, ChangeIgnoreAllAndTheShiftedNextWord)
{
    const std::string text = "teh cat sitt on teh mat";
    CDoodleView* pView = NewView(text, 4, 4);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    bool bChangeEnabled = false;
    ModalScript script({
        // "teh": the suggestion "the" replaces it (same length).
        OnWord(ed, shown, "teh",
               [&](HWND hDlg) {
                   ASSERT_TRUE(ChooseSuggestion(hDlg, "the"));
                   Click(hDlg, IDC_SPELL_CHANGE);
               }),
        // "sitt": a typed replacement one byte shorter.
        OnWord(ed, shown, "sitt",
               [&](HWND hDlg) {
                   SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), "sat");
                   bChangeEnabled = IsWindowEnabled(GetDlgItem(hDlg, IDC_SPELL_CHANGE)) != FALSE;
                   Click(hDlg, IDC_SPELL_CHANGE);
               }),
        // The second "teh", one byte further left now: ignored everywhere.
        OnWord(ed, shown, "teh", [&](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE_ALL); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].selStart, 0);
    EXPECT_EQ(shown[0].selEnd, 3);
    EXPECT_TRUE(std::is_sorted(shown[0].suggestions.begin(), shown[0].suggestions.end(),
                               [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }))
        << ::testing::PrintToString(shown[0].suggestions);
    EXPECT_EQ(shown[1].selected, "sitt");
    EXPECT_EQ(shown[1].selStart, 8);
    EXPECT_TRUE(bChangeEnabled) << "a typed word differing from the unknown one can replace it";
    EXPECT_EQ(shown[2].selected, "teh");
    EXPECT_EQ(shown[2].selStart, 15);
    EXPECT_EQ(EditorText(ed), "the cat sat on teh mat");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    EXPECT_EQ(ed.GetSelectionStart(), 4);
    EXPECT_EQ(ed.GetSelectionEnd(), 4);
}

// A read-only document is checked without "Change": the button stays off
// for a suggestion and for a typed word, a click that reaches the dialog
// anyway changes nothing, and the next words are selected where they are.
TEST_F(SpellingTest, AReadOnlyDocumentOffersNoChangeAndKeepsItsWordsInPlace)
{
    const std::string text = "teh cat sitt on teh mat";
    CDoodleView* pView = NewView(text);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetReadOnly(TRUE);
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    std::vector<bool> changeEnabled;
    ModalScript script({
        OnWord(ed, shown, "teh",
               [&](HWND hDlg) {
                   ASSERT_TRUE(ChooseSuggestion(hDlg, "the"));
                   changeEnabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, IDC_SPELL_CHANGE)) != FALSE);
                   SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_SPELL_CHANGE, BN_CLICKED),
                                (LPARAM)GetDlgItem(hDlg, IDC_SPELL_CHANGE));
                   Click(hDlg, IDC_SPELL_IGNORE);
               }),
        OnWord(ed, shown, "sitt",
               [&](HWND hDlg) {
                   SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), "sat");
                   changeEnabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, IDC_SPELL_CHANGE)) != FALSE);
                   Click(hDlg, IDC_SPELL_IGNORE);
               }),
        OnWord(ed, shown, "teh", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(changeEnabled, (std::vector<bool>{false, false}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].selected, "sitt");
    EXPECT_EQ(shown[1].selStart, 8);
    EXPECT_EQ(shown[2].selected, "teh");
    EXPECT_EQ(shown[2].selStart, 16);
    EXPECT_EQ(EditorText(ed), text);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
}

TEST_F(SpellingTest, OnlyTheSelectionIsCheckedAndItComesBack)
{
    // "teh" before and after the selection is left alone.
    const std::string text = "teh good wrld\r\nmore txet teh";
    Sci_Position start = 4, end = 24; // "good wrld\r\nmore txet"
    CDoodleView* pView = NewView(text, end, start);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(ed, shown, "wrld", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        OnWord(ed, shown, "txet", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].selStart, 20);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    // A selection made backwards keeps its anchor at the end.
    EXPECT_EQ(ed.GetAnchor(), end);
    EXPECT_EQ(ed.GetCurrentPos(), start);
}

// The selection and caret come back over the text they were on: words
// changed to longer or shorter ones before them or inside a selection move
// them.
TEST_F(SpellingTest, TheSelectionComesBackOverTheChangedText)
{
    struct Case {
        const char* name;
        std::string text;
        Sci_Position anchor, caret;
        std::vector<std::pair<std::string, std::string>> changes; // unknown word, typed replacement
        std::string changed;
        Sci_Position anchorAfter, caretAfter;
    } cases[] = {
        {"a backward selection over words made longer", "teh good wrld\r\nmore txet teh", 24, 4,
         {{"wrld", "world"}, {"txet", "texts"}}, "teh good world\r\nmore texts teh", 26, 4},
        {"a caret after a shorter word", "sitt here now", 9, 9, {{"sitt", "sat"}}, "sat here now", 8, 8},
        {"a caret inside a changed word", "wrld now", 2, 2, {{"wrld", "world"}}, "world now", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.text, c.anchor, c.caret);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        qmtest::MessageBoxRecorder boxes;
        std::vector<Shown> shown;
        std::vector<Step> steps;
        for (const auto& change : c.changes) {
            const std::string typed = change.second;
            steps.push_back(OnWord(ed, shown, change.first, [typed](HWND hDlg) {
                SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), typed.c_str());
                Click(hDlg, IDC_SPELL_CHANGE);
            }));
        }
        ModalScript script(steps);
        Spelling();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(EditorText(ed), c.changed);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
        EXPECT_EQ(ed.GetAnchor(), c.anchorAfter);
        EXPECT_EQ(ed.GetCurrentPos(), c.caretAfter);
    }
}

// A column block (Alt+drag) is checked as the text it selects: the words
// beside it on its lines are not asked about (they were, from the block's
// first corner to its last). A change inside it moves the pieces after it,
// and the block comes back over the changed text.
TEST_F(SpellingTest, AColumnBlockIsCheckedPieceByPiece)
{
    const std::string text = "alpha teh   | wrold beta\n"
                             "gamma zzqx  | qqmx delta\n"
                             "epsilon ok  | mmrx zeta\n";
    CDoodleView* pView = NewView(text);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    const Sci_Position nCorner = ed.PositionFromLine(2) + 11;
    ed.Call(SCI_SETRECTANGULARSELECTIONANCHOR, 0);
    ed.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)nCorner);
    ASSERT_EQ(ed.Call(SCI_GETSELECTIONS), 3);
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(ed, shown, "teh", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        OnWord(ed, shown, "zzqx",
               [](HWND hDlg) {
                   SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), "zz");
                   Click(hDlg, IDC_SPELL_CHANGE);
               }),
        OnWord(ed, shown, "ok", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        // A word beside the block: noted, and the check ends.
        NoteAndClose(shown),
    });
    Spelling();
    std::vector<std::string> words;
    for (const Shown& s : shown)
        words.push_back(s.word);
    EXPECT_EQ(words, (std::vector<std::string>{"teh", "zzqx", "ok"}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].selStart, (Sci_Position)text.find("zzqx"));
    EXPECT_EQ(shown[2].selected, "ok");
    EXPECT_EQ(shown[2].selStart, (Sci_Position)text.find(" ok") + 1 - 2);
    std::string changed = text;
    changed.replace(text.find("zzqx"), 4, "zz");
    EXPECT_EQ(EditorText(ed), changed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    EXPECT_NE(ed.Call(SCI_SELECTIONISRECTANGLE), 0) << "the block came back as a stream of text";
    EXPECT_EQ(ed.Call(SCI_GETRECTANGULARSELECTIONANCHOR), 0);
    EXPECT_EQ(ed.Call(SCI_GETRECTANGULARSELECTIONCARET), nCorner - 2);
}

TEST_F(SpellingTest, MessagesWithoutADialog)
{
    struct Case {
        const char* name;
        const char* text;
        const char* dictionaryPath; // NULL: the build's folder
        const char* library;        // NULL: Aspell's
        std::vector<std::string> messages;
    } cases[] = {
        {"EmptyDocument", "", NULL, NULL, {kComplete}},
        {"NoUnknownWord", "the cat sat on the mat", NULL, NULL, {kComplete}},
        {"WrongDictionaryPath", "teh cat", "C:\\no\\such\\aspell", NULL, {kFailed, kComplete}},
        {"NoLibrary", "teh cat", NULL, "no-such-aspell.dll", {kFailed, kComplete}},
        {"LibraryWithoutAspell", "teh cat", NULL, "kernel32.dll", {kFailed, kComplete}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dictionaryPath != NULL)
            m_pFrame->m_editor.strDictionaryPath = c.dictionaryPath;
        SetAspellLibrary(c.library);
        CDoodleView* pView = NewView(c.text);
        ASSERT_NE(pView, nullptr);
        qmtest::MessageBoxRecorder boxes;
        ModalScript script({[] { return FindDialog("Spell Checker") != NULL; }}, 1500);
        Spelling();
        EXPECT_FALSE(script.Finished()) << "no dialog was expected";
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_EQ(EditorText(pView->GetEditor()), c.text);
        EXPECT_EQ(IsAspellLoaded() != FALSE, c.library == NULL && *c.text != '\0');
        m_pFrame->m_editor.strDictionaryPath = DictionaryFolder().c_str();
    }
    SetAspellLibrary(NULL);
}

namespace {

// A copy of the build's dictionary folder: the folders and every file but
// the other languages' word lists.
void CopyDictionary(const std::string& from, const std::string& to)
{
    ::CreateDirectoryA(to.c_str(), NULL);
    qmtest::ForEachEntry(from, [&](const std::string& name, const std::string& path, bool bFolder) {
        if (bFolder)
            CopyDictionary(path, to + "\\" + name);
        else if (name.compare(0, 3, "en-") == 0 || name.find(".rws") == std::string::npos)
            ::CopyFileA(path.c_str(), (to + "\\" + name).c_str(), FALSE);
    });
}

void PutDword(std::string& bytes, size_t pos, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = (char)((value >> (8 * i)) & 0xFF);
}

} // namespace

// A dictionary whose compiled word list is damaged is refused with a
// message naming it before Aspell reads it (Aspell would crash or hang while
// it makes the speller); a whole copy works. Each case ends (a hang guard).
TEST_F(SpellingTest, ADamagedDictionaryIsRefusedBeforeAspellReadsIt)
{
    const std::string list = "lib\\aspell-0.60\\en-common.rws";
    const std::string whole = qmtest::ReadFileBytes(DictionaryFolder() + "\\" + list);
    ASSERT_GT(whole.size(), 0x1000u);
    std::string changed200 = whole;
    for (size_t i = 0x30; i < 0x30 + 200; ++i)
        changed200[i] = (char)(changed200[i] ^ 0x5A);
    std::string blockSize = whole, order = whole, signature = whole, endian = whole;
    PutDword(blockSize, 0x58, (DWORD)(whole.size() - 0x60));
    PutDword(order, 0x64, 0);
    signature[0] = 'X';
    PutDword(endian, 0x40, 0x4E61BC00);
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"whole", whole, false},
        {"cut to a third", whole.substr(0, whole.size() / 3), true},
        {"200 bytes changed", changed200, true},
        {"a byte more", whole + "x", true},
        {"its data size", blockSize, true},
        {"tables out of order", order, true},
        {"signature", signature, true},
        {"byte order", endian, true},
        {"empty", std::string(), true},
    };
    qmtest::TempDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = temp.Path(std::string("aspell-") + std::to_string(&c - cases));
        CopyDictionary(DictionaryFolder(), folder);
        qmtest::WriteFileBytes(folder + "\\" + list, c.bytes);
        CSpellCheckDialog dlg;
        {
            qmtest::WallLimit limit(std::string("making a speller of a dictionary: ") + c.name, std::chrono::seconds(120));
            EXPECT_EQ(dlg.InitSpeller(folder.c_str(), "en"), c.damaged ? 0 : 1);
        }
        if (c.damaged) {
            EXPECT_NE(std::string(dlg.GetInitError()).find("is damaged"), std::string::npos) << (LPCSTR)dlg.GetInitError();
            EXPECT_NE(std::string(dlg.GetInitError()).find("en-common.rws"), std::string::npos)
                << (LPCSTR)dlg.GetInitError();
        } else {
            EXPECT_TRUE(dlg.GetInitError().IsEmpty()) << (LPCSTR)dlg.GetInitError();
        }
        dlg.ReleaseSpeller();
    }
    // Through the command: the message names the damage, the text stays.
    const std::string folder = temp.Path("aspell-cut");
    CopyDictionary(DictionaryFolder(), folder);
    qmtest::WriteFileBytes(folder + "\\" + list, whole.substr(0, whole.size() / 3));
    m_pFrame->m_editor.strDictionaryPath = folder.c_str();
    CDoodleView* pView = NewView("teh cat");
    ASSERT_NE(pView, nullptr);
    qmtest::MessageBoxRecorder boxes;
    Spelling();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_NE(boxes.Texts()[0].find("is damaged"), std::string::npos) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1], kComplete);
    EXPECT_EQ(EditorText(pView->GetEditor()), "teh cat");
    m_pFrame->m_editor.strDictionaryPath = DictionaryFolder().c_str();
}

// The lists a dictionary names are found as Aspell finds them.
TEST(AspellDictionary, ListsAreFoundThroughTheMultiFiles)
{
    const std::string dir = DictionaryFolder() + "\\lib\\aspell-0.60";
    struct Case {
        const char* name;
        std::vector<std::string> lists;
    } cases[] = {
        {"en", {"en-common.rws", "en-wo_accents-only.rws"}},
        {"en_US", {"en-common.rws", "en_US-wo_accents-only.rws"}},
        {"american", {"en-common.rws", "en_US-wo_accents-only.rws"}},
        {"no-such-language", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const CString& path : FindAspellWordLists(dir.c_str(), c.name)) {
            const std::string p = (LPCSTR)path;
            found.push_back(p.substr(p.find_last_of('\\') + 1));
        }
        EXPECT_EQ(found, c.lists);
    }
}

// Without a usable library the options page finds no dictionary; naming
// Aspell again brings them back.
TEST_F(SpellingTest, DictionariesWithoutTheLibrary)
{
    SetAspellLibrary("no-such-aspell.dll");
    EXPECT_TRUE(ListAspellDictionaries(DictionaryFolder().c_str()).empty());
    CSpellCheckDialog dlg;
    EXPECT_EQ(dlg.InitSpeller(DictionaryFolder().c_str(), "en"), 0);
    EXPECT_FALSE(IsAspellLoaded());
    SetAspellLibrary(NULL);
    EXPECT_FALSE(ListAspellDictionaries(DictionaryFolder().c_str()).empty());
    EXPECT_TRUE(IsAspellLoaded());
    EXPECT_EQ(dlg.InitSpeller(DictionaryFolder().c_str(), "en"), 1);
}

// UTF-8 text: Aspell's offsets count bytes, so whole words are selected
// behind letters of two bytes.
TEST_F(SpellingTest, Utf8WordsAreSelectedWhole)
{
    const std::string text = "na\xc3\xafvx teh";
    CDoodleView* pView = NewView(text);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(ed, shown, "na\xc3\xafvx", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        OnWord(ed, shown, "teh", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].selected, "na\xc3\xafvx");
    EXPECT_EQ(shown[1].selected, "teh");
    EXPECT_EQ(shown[1].selStart, 7);
}

// "Ignore All" and "Add to Dictionary" keep the word in the box, even after
// a suggestion was picked from the list (they kept the suggestion, a word
// the dictionary knows: the unknown word was asked about again and the
// personal word list took the wrong word). The text is left as it was.
TEST_F(SpellingTest, IgnoreAllAndAddKeepTheWordShownNotAPickedSuggestion)
{
    const std::string text = "teh wrold teh wrold";
    CDoodleView* pView = NewView(text);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    bool bPicked = true;
    ModalScript script({
        OnWord(ed, shown, "teh",
               [&](HWND hDlg) {
                   bPicked = ChooseSuggestion(hDlg, "the") && bPicked;
                   Click(hDlg, IDC_SPELL_IGNORE_ALL);
               }),
        OnWord(ed, shown, "wrold",
               [&](HWND hDlg) {
                   bPicked = ChooseSuggestion(hDlg, "world") && bPicked;
                   Click(hDlg, IDC_SPELL_ADD);
               }),
        // A word asked about again: noted, and the check ends.
        NoteAndClose(shown),
    });
    Spelling();
    EXPECT_TRUE(bPicked);
    std::vector<std::string> words;
    for (const Shown& s : shown)
        words.push_back(s.word);
    EXPECT_EQ(words, (std::vector<std::string>{"teh", "wrold"}));
    EXPECT_EQ(EditorText(ed), text);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    const std::string personal = coretest::ReadBytes(std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws");
    EXPECT_NE(personal.find("wrold"), std::string::npos) << personal;
    EXPECT_EQ(personal.find("world"), std::string::npos) << personal;
}

// The word shown waits in its box selected whole, as each word comes: what
// the user types replaces it (it went in before the word, and Enter changed
// "sitt" to "satsitt").
TEST_F(SpellingTest, TypingReplacesTheWordInTheBox)
{
    CDoodleView* pView = NewView("teh cat sitt on the mat");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    std::vector<std::pair<DWORD, DWORD>> selections;
    auto type = [&](const char* word) {
        return [&selections, word](HWND hDlg) {
            DWORD dwStart = 0, dwEnd = 0;
            ::SendDlgItemMessageA(hDlg, IDC_SPELL_WORD, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
            selections.push_back({dwStart, dwEnd});
            for (const char* p = word; *p != '\0'; ++p)
                qmtest::KeyStroke((WORD)::toupper((unsigned char)*p));
            qmtest::KeyStroke(VK_RETURN);
        };
    };
    ModalScript script({OnWord(ed, shown, "teh", type("the")), OnWord(ed, shown, "sitt", type("sat"))});
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->GetSafeHwnd()));
    Spelling();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(selections, (std::vector<std::pair<DWORD, DWORD>>{{0, 3}, {0, 4}}));
    EXPECT_EQ(EditorText(ed), "the cat sat on the mat");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
}

// Enter confirms what the user chose: a word typed into the box or a
// suggestion picked from the list changes the unknown word (Enter used to
// ignore it, and the correction was lost without a word); an unknown word
// left as it is shown is ignored, as before.
TEST_F(SpellingTest, EnterChangesToTheTypedWordOrTheChosenSuggestion)
{
    CDoodleView* pView = NewView("teh cat sitt on wrld mat");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    bool bChosen = false;
    // Enter on the control that has the focus, as the user presses it.
    auto enterOn = [](HWND hDlg, int nID) {
        ::SetFocus(::GetDlgItem(hDlg, nID));
        qmtest::KeyStroke(VK_RETURN);
    };
    ModalScript script({
        OnWord(ed, shown, "teh",
               [&](HWND hDlg) {
                   SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), "the");
                   enterOn(hDlg, IDC_SPELL_WORD);
               }),
        OnWord(ed, shown, "sitt",
               [&](HWND hDlg) {
                   bChosen = ChooseSuggestion(hDlg, "sit");
                   enterOn(hDlg, IDC_SPELL_SUGGESTIONS);
               }),
        OnWord(ed, shown, "wrld", [&](HWND hDlg) { enterOn(hDlg, IDC_SPELL_WORD); }),
    });
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->GetSafeHwnd()));
    Spelling();
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bChosen);
    EXPECT_EQ(EditorText(ed), "the cat sit on wrld mat");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
}

// A NUL character in a line (a file that holds one opens as text) does not
// end the line's check: the words after it are asked about too, and
// selected where they are.
TEST_F(SpellingTest, WordsAfterANulCharacterAreChecked)
{
    const struct {
        std::string text;
        std::vector<std::pair<std::string, Sci_Position>> words; // word, selection start
    } cases[] = {
        {std::string("teh\0wrld zzqx", 13), {{"teh", 0}, {"wrld", 4}, {"zzqx", 9}}},
        {std::string("so\0\0teh\r\nnext\0wrld", 18), {{"teh", 4}, {"wrld", 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front().first);
        CDoodleView* pView = NewView(std::string());
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.AddText(c.text.data(), (Sci_Position)c.text.size());
        ASSERT_EQ(ed.GetLength(), (Sci_Position)c.text.size());
        qmtest::MessageBoxRecorder boxes;
        std::vector<Shown> shown;
        std::vector<Step> steps;
        for (const auto& w : c.words)
            steps.push_back(OnWord(ed, shown, w.first, [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }));
        ModalScript script(steps);
        Spelling();
        EXPECT_TRUE(script.Finished());
        ASSERT_EQ(shown.size(), c.words.size());
        for (size_t i = 0; i < shown.size(); i++) {
            EXPECT_EQ(shown[i].selected, c.words[i].first);
            EXPECT_EQ(shown[i].selStart, c.words[i].second) << c.words[i].first;
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    }
}

// "Add to Dictionary" keeps the word in the user's folder: a later check,
// started from another current folder, knows it; Close ends the check.
TEST_F(SpellingTest, AddedWordsLastAndLiveInTheUserFolder)
{
    const std::string word = "qmzorkle";
    {
        CDoodleView* pView = NewView(word + " teh");
        ASSERT_NE(pView, nullptr);
        qmtest::MessageBoxRecorder boxes;
        std::vector<Shown> shown;
        ModalScript script({
            OnWord(pView->GetEditor(), shown, word, [](HWND hDlg) { Click(hDlg, IDC_SPELL_ADD); }),
            OnWord(pView->GetEditor(), shown, "teh", [](HWND hDlg) { Click(hDlg, IDCANCEL); }),
        });
        Spelling();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
    }
    // Aspell names the list after the language ("en.pws" in this build).
    std::string personal = std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws";
    EXPECT_NE(coretest::ReadBytes(personal).find(word), std::string::npos) << personal;

    char szOld[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szOld);
    SetCurrentDirectoryA(m_temp.Path().c_str());
    CDoodleView* pView = NewView("teh " + word);
    ASSERT_NE(pView, nullptr);
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(pView->GetEditor(), shown, "teh", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
    });
    Spelling();
    SetCurrentDirectoryA(szOld);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(shown.size(), 1u) << "the added word was asked about again";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kComplete});
}

// Each unknown word is shown in the editor whole: after one at the end of a
// line wider than the window, the next one at the start of a short line was
// left out of view to the left of the caret.
TEST_F(SpellingTest, TheWordShownIsInSight)
{
    std::string text;
    while (text.size() < 600)
        text += "the ";
    text += "teh\nthe wrod\n";
    CDoodleView* pView = NewView(text);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    CRect client;
    ed.GetClientRect(&client);
    ASSERT_LT(client.Width(), 600 * 4) << "the first line must be wider than the window";
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    // Where the word's ends are drawn, and where the text area starts (the
    // margins cover what is left of it).
    struct Sight {
        long start, end, textLeft;
    };
    std::vector<Sight> sights;
    auto inSight = [&](HWND hDlg) {
        const Sci_Position nLineStart = ed.PositionFromLine(ed.LineFromPosition(ed.GetSelectionStart()));
        sights.push_back({(long)ed.Call(SCI_POINTXFROMPOSITION, 0, ed.GetSelectionStart()),
                          (long)ed.Call(SCI_POINTXFROMPOSITION, 0, ed.GetSelectionEnd()),
                          (long)(ed.Call(SCI_POINTXFROMPOSITION, 0, nLineStart) + ed.Call(SCI_GETXOFFSET))});
        Click(hDlg, IDC_SPELL_IGNORE);
    };
    ModalScript script({OnWord(ed, shown, "teh", inSight), OnWord(ed, shown, "wrod", inSight)});
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(sights.size(), 2u);
    for (const Sight& sight : sights) {
        EXPECT_GE(sight.start, sight.textLeft) << "the word starts left of the text area";
        EXPECT_LE(sight.end, client.right) << "the word ends right of the window";
    }
}

// A typed word Aspell cannot hold (two words) is not taken by "Add to
// Dictionary" nor by "Ignore All": the user is told why and the dialog stays
// on the unknown word.
TEST_F(SpellingTest, AWordAspellRefusesIsReportedAndStaysShown)
{
    CDoodleView* pView = NewView("blorvantish teh");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(ed, shown, "blorvantish",
               [](HWND hDlg) {
                   SetWindowTextA(GetDlgItem(hDlg, IDC_SPELL_WORD), "two words");
                   Click(hDlg, IDC_SPELL_ADD);
               }),
        OnWord(ed, shown, "two words", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE_ALL); }),
        OnWord(ed, shown, "two words", [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        OnWord(ed, shown, "teh", [](HWND hDlg) { Click(hDlg, IDCANCEL); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].selected, "blorvantish");
    EXPECT_EQ(shown[2].selected, "blorvantish");
    ASSERT_EQ(boxes.Texts().size(), 3u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.Texts()[0].rfind("\"two words\" could not be added to the dictionary.\n\n", 0), 0u) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1].rfind("\"two words\" could not be added to the words ignored.\n\n", 0), 0u)
        << boxes.Texts()[1];
    EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Texts()[2], kComplete);
    EXPECT_EQ(coretest::ReadBytes(std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws").find("two"), std::string::npos);
}

// A word longer than Aspell's word lists hold (a line of encoded data, a
// run of letters) is not taken by "Add to Dictionary" nor by "Ignore All":
// Aspell would end the program. The user is told, the dialog stays on the
// word, and the word list keeps no part of it.
TEST_F(SpellingTest, AWordTooLongForTheWordListsIsRefused)
{
    std::string word;
    while (word.size() < 1500)
        word += "qzx";
    CDoodleView* pView = NewView(word + " teh");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(ed, shown, word, [](HWND hDlg) { Click(hDlg, IDC_SPELL_ADD); }),
        OnWord(ed, shown, word, [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE_ALL); }),
        OnWord(ed, shown, word, [](HWND hDlg) { Click(hDlg, IDC_SPELL_IGNORE); }),
        OnWord(ed, shown, "teh", [](HWND hDlg) { Click(hDlg, IDCANCEL); }),
    });
    Spelling();
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].selected, word);
    const std::vector<std::string> expected = {
        "The word could not be added to the dictionary: it is 1500 bytes long, and a word list holds words of at "
        "most 1000 bytes.",
        "The word could not be added to the words ignored: it is 1500 bytes long, and a word list holds words of at "
        "most 1000 bytes.",
        kComplete};
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(coretest::ReadBytes(std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws").find("qzxqzx"),
              std::string::npos);
    EXPECT_EQ(EditorText(ed), word + " teh");
}

// A personal word list that cannot be written (a folder stands in its
// place) loses the words added: the user is told when the check ends.
TEST_F(SpellingTest, AddedWordsThatCannotBeSavedAreReported)
{
    const std::string personal = std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws";
    ::DeleteFileA(personal.c_str());
    ASSERT_TRUE(::CreateDirectoryA(personal.c_str(), NULL));
    CDoodleView* pView = NewView("snarflewick teh");
    ASSERT_NE(pView, nullptr);
    qmtest::MessageBoxRecorder boxes;
    std::vector<Shown> shown;
    ModalScript script({
        OnWord(pView->GetEditor(), shown, "snarflewick", [](HWND hDlg) { Click(hDlg, IDC_SPELL_ADD); }),
        OnWord(pView->GetEditor(), shown, "teh", [](HWND hDlg) { Click(hDlg, IDCANCEL); }),
    });
    Spelling();
    ::RemoveDirectoryA(personal.c_str());
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(boxes.Texts().size(), 2u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.Texts()[0].rfind("The words added to the dictionary could not be saved.\n\n", 0), 0u)
        << boxes.Texts()[0];
    EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Texts()[1], kComplete);
}

// The options page's dictionary list: every installed dictionary, the
// chosen one selected, "en" first for a fresh profile.
TEST_F(SpellingTest, DictionaryListOfTheFolder)
{
    std::vector<CString> names = ListAspellDictionaries(DictionaryFolder().c_str());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(std::string(names.front()), "en");
    EXPECT_NE(std::find(names.begin(), names.end(), CString("en_GB")), names.end());
    EXPECT_TRUE(ListAspellDictionaries("C:\\no\\such\\aspell").empty());
    m_pFrame->m_editor.strDictionary = "";
    EXPECT_EQ(std::string(CSpellCheckDialog::GetDefaultLanguage()), "en");
}

} // namespace

// A personal word list Aspell cannot read stops the check: the message
// names that file and Aspell's reason (not the dictionary path of the
// settings, which is right), and the file is left as it was.
TEST_F(SpellingTest, ADamagedPersonalWordListIsNamedAndKept)
{
    const std::string personal = std::string((LPCSTR)GetAppDataFolder()) + "\\en.pws";
    ASSERT_TRUE(CreateFolder(GetAppDataFolder()));
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += (char)((i * 7919) & 0xFF);
    std::string longWord;
    while (longWord.size() < 1100)
        longWord += "qzx";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary garbage", garbage},
        {"another language", "personal_ws-1.1 de 2\nqmzorkle\nblorv\n"},
        {"UTF-16", std::string("\xFF\xFEp\0e\0r\0s\0", 10)},
        {"a word Aspell refuses", "personal_ws-1.1 en 2\nqmzorkle\nqm2word\n"},
        // Aspell would end the program while it reads the list.
        {"a word too long for Aspell", "personal_ws-1.1 en 2\r\nqmzorkle\r\n" + longWord + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::WriteFileBytes(personal, c.bytes);
        ASSERT_EQ(qmtest::ReadFileBytes(personal), c.bytes);
        CDoodleView* pView = NewView("qmzorkle teh");
        ASSERT_NE(pView, nullptr);
        qmtest::MessageBoxRecorder boxes;
        ModalScript script({[] { return FindDialog("Spell Checker") != NULL; }}, 1500);
        {
            qmtest::WallLimit limit(std::string("a damaged personal word list: ") + c.name, std::chrono::seconds(120));
            Spelling();
        }
        EXPECT_FALSE(script.Finished()) << "no dialog was expected";
        ASSERT_EQ(boxes.Texts().size(), 2u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(boxes.Texts()[0].rfind("The personal word list \"" + personal + "\" cannot be read: ", 0), 0u)
            << boxes.Texts()[0];
        EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.Texts()[1], kComplete);
        EXPECT_EQ(qmtest::ReadFileBytes(personal), c.bytes);
        EXPECT_EQ(EditorText(pView->GetEditor()), "qmzorkle teh");
    }
    ::DeleteFileA(personal.c_str());
}


