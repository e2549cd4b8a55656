// The compare document in a test MDI frame: header, compare window, copy,
// the temporary result file and the compare dialog's checks.
#include "docstest.h"

#include "resource.h"

#include <qmtest/anylanguage.h>

#include <commdlg.h>

using namespace docstest;

namespace {

// Fixture for the compare tests: it opens untitled compare documents through the fixture's compare
// template and writes two small text files whose differences the checks below look for.
class CompareDocTest : public DocsTest {
protected:
    // OpenDocumentFile(NULL) creates the document together with its frame and view, so ViewOf and
    // FrameOf work on the result. The cast is static and relies on the compare template making
    // CCompareDocument objects. A failed open stays NULL, which every caller asserts against.
    CCompareDocument* NewCompare()
    {
        return static_cast<CCompareDocument*>(m_pCompareTemplate->OpenDocumentFile(NULL));
    }
    // b.txt turns "beta" into "BETA" and adds "epsilon". A compare of a.txt with b.txt therefore
    // gives one row only in the first file and two rows only in the second, which is what the
    // marks and colour counts below expect.
    void WriteFixtures()
    {
        coretest::WriteBytes(Path("a.txt"), "alpha\nbeta\ngamma\ndelta\n");
        coretest::WriteBytes(Path("b.txt"), "alpha\nBETA\ngamma\ndelta\nepsilon\n");
    }
};

} // namespace

TEST_F(CompareDocTest, ComparingTwoFilesShowsTheHeaderAndTheMarkedRows)
{
    WriteFixtures();
    // Records every message box shown while it lives. The test ends by requiring that there were
    // none, so a compare that succeeds must show no box.
    qmtest::MessageBoxRecorder boxes;
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    ASSERT_TRUE(pView != NULL);
    // Maximized so the header boxes and the rows have room to be measured in the capture.
    FrameOf(pDoc)->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
    // UpdateWindow paints at once, and the pump lets the compare window draw its rows before the
    // screen is captured.
    pView->UpdateWindow();
    Pump(300);

    // The header names the files by their names alone, without folders, in the order they were
    // passed.
    EXPECT_EQ("a.txt : b.txt", std::string(pView->GetHeaderText()));
    // The result file is a new temporary "wdf" file holding the marked rows.
    std::string strResult = (LPCSTR)pView->GetResultFile();
    ASSERT_FALSE(strResult.empty());
    EXPECT_NE(std::string::npos, strResult.find("wdf"));
    std::string result = coretest::ReadBytes(strResult);
    // Each differing line sits in the result file behind the mark of its side. The mark macro is a
    // string literal, so it joins the line text into one search string.
    EXPECT_NE(std::string::npos, result.find(COMPAREWIN_MARK_FIRSTONLY "beta"));
    EXPECT_NE(std::string::npos, result.find(COMPAREWIN_MARK_SECONDONLY "BETA"));
    EXPECT_NE(std::string::npos, result.find(COMPAREWIN_MARK_SECONDONLY "epsilon"));

    // The compare window sits directly under the header, as wide as the view.
    CRect rcView, rcCompare;
    // GetWindowRect gives screen coordinates. ScreenToClient moves the compare window's rectangle
    // into the view's client coordinates so it can be checked against rcView.
    pView->GetClientRect(&rcView);
    pView->GetCompareWnd().GetWindowRect(&rcCompare);
    pView->ScreenToClient(&rcCompare);
    // The window starts two pixels below the header's height and reaches the view's right and
    // bottom edges.
    EXPECT_EQ(pView->GetHeaderHeight() + 2, rcCompare.top);
    EXPECT_EQ(rcView.right, rcCompare.right);
    EXPECT_EQ(rcView.bottom, rcCompare.bottom);
    EXPECT_GT(pView->GetHeaderHeight(), 8);

    // The header's coloured boxes as the screen shows them.
    Capture shot(pView->m_hWnd);
    // The capture is also kept as a bitmap file in the folder above the test binaries.
    shot.SaveBmp(QM_BIN_DIR "/../docs-compare.bmp");
    CRect rcFirst = pView->GetFirstRect(), rcSecond = pView->GetSecondRect();
    // More than half the pixels of each header box must be in that side's colour. For example, a
    // 100 by 20 box needs over 1,000 such pixels.
    EXPECT_GT(shot.CountColour(rcFirst, CCompareView::kFirstColour), rcFirst.Width() * rcFirst.Height() / 2);
    EXPECT_GT(shot.CountColour(rcSecond, CCompareView::kSecondColour), rcSecond.Width() * rcSecond.Height() / 2);
    EXPECT_LT(rcFirst.right, rcSecond.left);
    // Under the header the window marks the row only in the first file and
    // the two only in the second in the same colours.
    CRect rcRows(0, rcCompare.top + 1, rcCompare.right, rcCompare.bottom);
    // The row of the first file alone must give over 100 pixels of the first colour, and the two
    // rows of the second file alone over 200 of the second colour.
    EXPECT_GT(shot.CountColour(rcRows, CCompareView::kFirstColour), 100);
    EXPECT_GT(shot.CountColour(rcRows, CCompareView::kSecondColour), 200);
    // Both boxes are inset two pixels from the view's left and right edges.
    EXPECT_EQ(2, rcFirst.left);
    EXPECT_EQ(rcView.right - 2, rcSecond.right);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Select All and Copy are sent to the main frame as commands, not called on the view, so the
// frame's command routing is tested as well.
TEST_F(CompareDocTest, SelectAllThenCopyPutsTheResultOnTheClipboard)
{
    WriteFixtures();
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    ASSERT_TRUE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
    // The clipboard first gets a known text. A copy that put nothing there then cannot pass by
    // matching whatever the clipboard held before.
    SetClipboardText("<untouched>");
    // Right after a compare nothing is selected, so the window cannot copy and the main frame
    // shows Copy disabled.
    EXPECT_EQ(0, pView->GetCompareWnd().CanCopy());
    EXPECT_FALSE(IsCommandEnabled(m_pMain, ID_EDIT_COPY));

    // The commands arrive at the main frame and are routed to the view.
    m_pMain->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    EXPECT_NE(0, pView->GetCompareWnd().CanCopy());
    m_pMain->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    // The clipboard must hold exactly the bytes of the result file, and those bytes must include
    // the line found only in the second file.
    std::string expected = coretest::ReadBytes((LPCSTR)pView->GetResultFile());
    EXPECT_EQ(expected, ClipboardText());
    EXPECT_NE(std::string::npos, expected.find("epsilon"));
}

TEST_F(CompareDocTest, TheTemporaryResultFileGoesWithTheWindow)
{
    WriteFixtures();
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    ASSERT_TRUE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
    std::string first = (LPCSTR)pView->GetResultFile();
    EXPECT_TRUE(coretest::FileExists(first));

    // A second compare in the same window replaces the first result file.
    ASSERT_TRUE(pDoc->CompareFiles(Path("b.txt").c_str(), Path("a.txt").c_str()));
    std::string second = (LPCSTR)pView->GetResultFile();
    EXPECT_NE(first, second);
    EXPECT_FALSE(coretest::FileExists(first));
    EXPECT_TRUE(coretest::FileExists(second));
    // The header follows the order of the new arguments.
    EXPECT_EQ("b.txt : a.txt", std::string(pView->GetHeaderText()));

    // Closing the frame destroys the window, then deletes the result.
    FrameOf(pDoc)->SendMessage(WM_CLOSE);
    // The pump lets the close finish. After it the template holds no document and the last result
    // file is gone.
    Pump(50);
    EXPECT_EQ(0, CountDocs(m_pCompareTemplate));
    EXPECT_FALSE(coretest::FileExists(second));
}

// The compare and the web preview hold no file of their own and are never
// saved: Save and Save As are off, and a save asked for anyway leaves the
// chosen file as it was (Save As used to empty it and take its name).
struct UnsavedDocCase {
    // Printed for the case and used as the suffix of each test's name.
    const char* name;
    bool compare; // else the web preview
};

// Found by googletest through argument-dependent lookup, so failure output names the case instead
// of dumping its bytes.
void PrintTo(const UnsavedDocCase& c, std::ostream* os) { *os << c.name; }

// Combines the compare fixture, with its paths and templates, with the parameter, so each case has
// both.
class UnsavedDocTest : public CompareDocTest, public ::testing::WithParamInterface<UnsavedDocCase> {};

TEST_P(UnsavedDocTest, SaveAndSaveAsAreOffAndWriteNothing)
{
    WriteFixtures();
    // The file's exact bytes, CRLF included, are compared after each save attempt.
    coretest::WriteBytes(Path("keep.txt"), "what was there\r\n");
    CDocument* pDoc = NULL;
    if (GetParam().compare) {
        CCompareDocument* pCompare = NewCompare();
        ASSERT_TRUE(pCompare != NULL);
        ASSERT_TRUE(pCompare->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
        pDoc = pCompare;
    } else {
        pDoc = m_pPreviewTemplate->OpenDocumentFile(NULL);
        ASSERT_TRUE(pDoc != NULL);
    }
    // Activating the frame and pumping lets the main frame route the Save commands' update to this
    // document before their state is read.
    FrameOf(pDoc)->ActivateFrame();
    Pump(50);
    EXPECT_FALSE(IsCommandEnabled(m_pMain, ID_FILE_SAVE));
    EXPECT_FALSE(IsCommandEnabled(m_pMain, ID_FILE_SAVE_AS));

    // The title is kept to check afterwards that no save attempt renamed the document.
    const CString strTitle = pDoc->GetTitle();
    // DoSave is called directly, past the disabled commands, for both values of bReplace. An
    // existing file must keep its bytes, and a new name must not be created.
    for (BOOL bReplace : {TRUE, FALSE}) {
        EXPECT_FALSE(pDoc->DoSave(Path("keep.txt").c_str(), bReplace)) << bReplace;
        EXPECT_EQ("what was there\r\n", coretest::ReadBytes(Path("keep.txt"))) << bReplace;
        EXPECT_FALSE(pDoc->DoSave(Path("new.txt").c_str(), bReplace)) << bReplace;
        EXPECT_FALSE(coretest::FileExists(Path("new.txt"))) << bReplace;
    }
    // The document still has no path and its title is unchanged.
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty()) << (LPCSTR)pDoc->GetPathName();
    EXPECT_EQ(std::string((LPCSTR)strTitle), std::string((LPCSTR)pDoc->GetTitle()));
}

// The name generator gives each instance its case's name. googletest allows only letters, digits
// and underscores there, which both names keep.
INSTANTIATE_TEST_SUITE_P(Docs, UnsavedDocTest,
                         ::testing::Values(UnsavedDocCase{"compare", true}, UnsavedDocCase{"web_preview", false}),
                         [](const ::testing::TestParamInfo<UnsavedDocCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CompareDocTest, SameNamesInTwoFoldersAndAMissingFile)
{
    ::CreateDirectoryA(Path("one").c_str(), NULL);
    ::CreateDirectoryA(Path("two").c_str(), NULL);
    // Same file names with different contents, so only the folders tell the two files apart.
    coretest::WriteBytes(Path("one\\same.cpp"), "int a;\n");
    coretest::WriteBytes(Path("two\\same.cpp"), "int b;\n");
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    EXPECT_TRUE(pDoc->CompareFiles(Path("one\\same.cpp").c_str(), Path("two\\same.cpp").c_str()));
    pView->UpdateWindow();
    // The header shows both bare names even though they are equal.
    EXPECT_EQ("same.cpp : same.cpp", std::string(pView->GetHeaderText()));

    // A missing side leaves the window without rows; the header still names both.
    pDoc->CompareFiles(Path("one\\same.cpp").c_str(), Path("gone.txt").c_str());
    // The return value of the compare with a missing file is not checked here. Only the header is,
    // and it names both files.
    pView->UpdateWindow();
    EXPECT_EQ("same.cpp : gone.txt", std::string(pView->GetHeaderText()));
}

// A compare that fails says why instead of showing an empty window, which
// would read as two files without text, and Retry compares again once the
// cause is gone.
TEST_F(CompareDocTest, AFileThatCannotBeReadIsNamedAndRetryComparesOnceItIsFree)
{
    WriteFixtures();
    // b.txt is the file kept locked in both rounds.
    const std::string held = Path("b.txt");
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    // Round 1 passes the locked file first and round 2 passes it second. Either way the message
    // must name it.
    for (int side = 1; side <= 2; ++side) {
        std::string first = side == 1 ? held : Path("a.txt"), second = side == 1 ? Path("a.txt") : held;
        // Held open by a program that lets no one else read it.
        HANDLE hHolder = ::CreateFileA(held.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        // A share mode of 0 refuses every other open of the file, so the compare's read fails with
        // a sharing violation.
        ASSERT_NE(INVALID_HANDLE_VALUE, hHolder);
        {
            // Answers the failure box with Cancel, after which CompareFiles returns FALSE.
            qmtest::MessageBoxRecorder boxes(IDCANCEL);
            EXPECT_FALSE(pDoc->CompareFiles(first.c_str(), second.c_str())) << side;
            ASSERT_EQ(1u, boxes.Texts().size()) << side;
            const std::string& text = boxes.Texts()[0];
            EXPECT_NE(std::string::npos, text.find("cannot be compared")) << text;
            // The message quotes the path of the unreadable file, then gives the system's text for
            // the error.
            EXPECT_NE(std::string::npos, text.find("\"" + held + "\" could not be read")) << text;
            EXPECT_NE(std::string::npos, text.find(std::string(fx::SystemErrorText(ERROR_SHARING_VIOLATION)))) << text;
            // Retry is offered, with the exclamation icon.
            EXPECT_EQ(UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION), boxes.Types()[0]) << side;
        }
        // A failed compare leaves nothing selected or copyable.
        EXPECT_EQ(0, pView->GetCompareWnd().CanCopy());

        // The user closes the other program, then chooses Retry.
        qmtest::MessageBoxRecorder boxes(IDRETRY);
        // Runs while the box is shown: it releases the lock before Retry is pressed. The handle is
        // reset so it is closed only once, and a later check proves the callback ran.
        boxes.WhileShown([&] {
            if (hHolder != INVALID_HANDLE_VALUE)
                ::CloseHandle(hHolder);
            hHolder = INVALID_HANDLE_VALUE;
        });
        // The retried compare succeeds after the single failure box.
        EXPECT_TRUE(pDoc->CompareFiles(first.c_str(), second.c_str())) << side;
        EXPECT_EQ(1u, boxes.Texts().size()) << side;
        EXPECT_EQ(INVALID_HANDLE_VALUE, hHolder);
        // After Select All the window reports exactly 1 from CanCopy.
        pView->GetCompareWnd().SelectAll();
        EXPECT_EQ(1, pView->GetCompareWnd().CanCopy()) << side;
        std::string result = coretest::ReadBytes((LPCSTR)pView->GetResultFile());
        // "BETA" comes from b.txt, so it appears whichever side b.txt was on.
        EXPECT_NE(std::string::npos, result.find("BETA")) << side;
    }
}

TEST_F(CompareDocTest, NotEnoughMemoryOffersRetry)
{
    // 5,000 lines of "line N" make 48,890 bytes (10 lines of 7 bytes, 90 of 8, 900 of 9 and 4,000
    // of 10). b.txt adds one line.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + "\n";
    coretest::WriteBytes(Path("a.txt"), text);
    coretest::WriteBytes(Path("b.txt"), text + "tail\n");
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    // With this limit set on the window, the test expects the compare to fail for lack of memory.
    pView->GetCompareWnd().SetMemoryLimit(20000);
    {
        // Cancel is answered, and the box must speak of memory and carry Retry/Cancel with the
        // error icon.
        qmtest::MessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::string::npos, boxes.Texts()[0].find("not enough memory")) << boxes.Texts()[0];
        EXPECT_EQ(UINT(MB_RETRYCANCEL | MB_ICONERROR), boxes.Types()[0]);
    }
    EXPECT_EQ(0, pView->GetCompareWnd().CanCopy());
    // Memory freed while the box is up: Retry succeeds.
    qmtest::MessageBoxRecorder boxes(IDRETRY);
    // Lifting the limit while the box is up lets Retry succeed.
    boxes.WhileShown([&] { pView->GetCompareWnd().SetMemoryLimit(0); });
    EXPECT_TRUE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
    EXPECT_EQ(1u, boxes.Texts().size());
    std::string result = coretest::ReadBytes((LPCSTR)pView->GetResultFile());
    // The extra last line of b.txt is marked as found only in the second file.
    EXPECT_NE(std::string::npos, result.find(COMPAREWIN_MARK_SECONDONLY "tail"));
}

// Each reason the window gives has its own words; Retry is offered where
// trying again can succeed.
TEST(CompareFailureMessages, EachReasonSaysWhatWentWrong)
{
    // Each case gives a failure (reason, side, system error), the text its message must start
    // with, and the box type.
    struct Case {
        CompareWinFailure failure;
        const char* expected;
        UINT type;
    } cases[] = {
        {{COMPAREWIN_FAILED_UNREADABLE, 1, ERROR_SHARING_VIOLATION},
         "The files cannot be compared: \"C:\\one.txt\" could not be read.", MB_RETRYCANCEL | MB_ICONEXCLAMATION},
        {{COMPAREWIN_FAILED_UNREADABLE, 2, ERROR_ACCESS_DENIED},
         "The files cannot be compared: \"C:\\two.txt\" could not be read.", MB_RETRYCANCEL | MB_ICONEXCLAMATION},
        {{COMPAREWIN_FAILED_OUTOFMEMORY, 0, 0},
         "The files cannot be compared: there is not enough memory to compare \"C:\\one.txt\" with \"C:\\two.txt\".",
         MB_RETRYCANCEL | MB_ICONERROR},
        {{COMPAREWIN_FAILED_RESULTNOTCREATED, 0, ERROR_PATH_NOT_FOUND},
         "The files cannot be compared: the result could not be written to \"C:\\tmp\\wdf1.tmp\".",
         MB_RETRYCANCEL | MB_ICONEXCLAMATION},
        {{COMPAREWIN_FAILED_RESULTWRITE, 0, ERROR_DISK_FULL},
         "The files cannot be compared: the result could not be written to \"C:\\tmp\\wdf1.tmp\".",
         MB_RETRYCANCEL | MB_ICONEXCLAMATION},
        {{COMPAREWIN_FAILED_RESULTREAD, 0, ERROR_ACCESS_DENIED},
         "The files cannot be compared: the result could not be written to \"C:\\tmp\\wdf1.tmp\".",
         MB_RETRYCANCEL | MB_ICONEXCLAMATION},
        {{COMPAREWIN_FAILED_OTHER, 0, 0}, "The files cannot be compared.", MB_OK | MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        UINT nType = 0;
        // FailureMessage is static. It returns the text and sets nType through the reference.
        std::string text = (LPCSTR)CCompareView::FailureMessage(c.failure, "C:\\one.txt", "C:\\two.txt",
                                                                "C:\\tmp\\wdf1.tmp", nType);
        // The expected words must open the message: find returns 0 only for a match at the start.
        EXPECT_EQ(0u, text.find(c.expected)) << text;
        EXPECT_EQ(c.type, nType) << text;
        // The system's reason follows, when there is one.
        if (c.failure.error != 0) {
            // A non-zero system error adds the system's text after a blank line.
            EXPECT_NE(std::string::npos, text.find("\n\n" + std::string(fx::SystemErrorText(c.failure.error))))
                << text;
        } else if (c.failure.reason != COMPAREWIN_FAILED_OUTOFMEMORY) {
            // Without a system error the message is exactly the expected words. An out-of-memory
            // message may hold more after them, and the test leaves that open.
            EXPECT_EQ(std::string(c.expected), text);
        }
    }
}

// No temporary file for the result: the compare says so and shows nothing.
TEST_F(CompareDocTest, NoTemporaryFileForTheResultIsAFailureWithAMessage)
{
    WriteFixtures();
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    char szOld[MAX_PATH] = "";
    // A return of 0 means TMP was not set, and then it is removed again afterwards instead of
    // restored.
    DWORD n = ::GetEnvironmentVariableA("TMP", szOld, MAX_PATH);
    // TMP names a folder that does not exist, so no temporary result file can be created.
    ASSERT_TRUE(::SetEnvironmentVariableA("TMP", Path("no-such-folder").c_str()));
    qmtest::MessageBoxRecorder boxes;
    BOOL bResult = pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str());
    ::SetEnvironmentVariableA("TMP", n != 0 ? szOld : NULL);
    EXPECT_FALSE(bResult);
    ASSERT_EQ(1u, boxes.Texts().size());
    // The one box shown must say that no temporary file could be made.
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("no temporary file could be made")) << boxes.Texts()[0];
}

TEST_F(CompareDocTest, ResizingKeepsTheWindowUnderTheHeader)
{
    WriteFixtures();
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str());
    CFrameWnd* pFrame = FrameOf(pDoc);
    // Restored before the frame is given widths of 500, 320 and 700 with a height of 300.
    pFrame->ShowWindow(SW_RESTORE);
    for (int cx : {500, 320, 700}) {
        pFrame->SetWindowPos(NULL, 0, 0, cx, 300, SWP_NOZORDER | SWP_NOMOVE);
        pView->UpdateWindow();
        CRect rcView, rcCompare;
        pView->GetClientRect(&rcView);
        pView->GetCompareWnd().GetWindowRect(&rcCompare);
        pView->ScreenToClient(&rcCompare);
        // At each width the window stays two pixels under the header and as wide as the view. The
        // second box stays two pixels from the right edge.
        EXPECT_EQ(pView->GetHeaderHeight() + 2, rcCompare.top) << cx;
        EXPECT_EQ(rcView.Width(), rcCompare.Width()) << cx;
        EXPECT_EQ(rcView.right - 2, pView->GetSecondRect().right) << cx;
    }
}

TEST_F(CompareDocTest, ADocumentWithoutAViewRefusesWithAMessage)
{
    qmtest::MessageBoxRecorder boxes;
    // Made with new, outside any template, so the document has no view or frame. CompareFiles must
    // neither throw nor pretend success, and it shows one box. Nothing else owns the document, so
    // the test deletes it.
    CCompareDocument* pDoc = new CCompareDocument;
    BOOL bResult = TRUE;
    EXPECT_NO_THROW(bResult = pDoc->CompareFiles("C:\\a.txt", "C:\\b.txt"));
    EXPECT_FALSE(bResult);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("cannot be compared"));
    delete pDoc;
}

TEST_F(CompareDocTest, TheCompareFrameJoinsAndLeavesTheChildFrameList)
{
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CFrameWnd* pFrame = FrameOf(pDoc);
    // The new frame is the only entry in the main frame's list of child frames.
    ASSERT_EQ(1u, m_pMain->m_childFrames.size());
    EXPECT_EQ(pFrame, m_pMain->m_childFrames[0]);
    // Focusing the frame makes it the current frame and its view the current view.
    pFrame->SetFocus();
    EXPECT_EQ(pFrame, m_pMain->m_pCurrentFrame);
    EXPECT_EQ(ViewOf(pDoc), m_pMain->m_pCurrentView);
    // Closing removes the frame from the list and clears the current view.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_pMain->m_childFrames.empty());
    EXPECT_EQ(nullptr, m_pMain->m_pCurrentView);
}

// A compare document closed behind the active one, or in front of another,
// leaves the view in front current (Save All goes by it); the last one's
// close forgets it.
TEST_F(CompareDocTest, ClosingAnotherDocumentKeepsTheActiveViewCurrent)
{
    CCompareDocument* pOne = NewCompare();
    ASSERT_TRUE(pOne != NULL);
    CCompareDocument* pTwo = NewCompare();
    ASSERT_TRUE(pTwo != NULL);
    // The second document is activated and focused, so its view is current.
    m_pMain->MDIActivate(FrameOf(pTwo));
    FrameOf(pTwo)->SetFocus();
    ASSERT_EQ(ViewOf(pTwo), m_pMain->m_pCurrentView);

    // Closing the other document, which is inactive, leaves the current view alone.
    FrameOf(pOne)->SendMessage(WM_CLOSE);
    EXPECT_EQ(ViewOf(pTwo), m_pMain->m_pCurrentView) << "the view in front is no longer current";

    // A third document is opened, made current and closed. MDI then activates the second document
    // again, whose view must be current.
    CCompareDocument* pThree = NewCompare();
    ASSERT_TRUE(pThree != NULL);
    m_pMain->MDIActivate(FrameOf(pThree));
    FrameOf(pThree)->SetFocus();
    ASSERT_EQ(ViewOf(pThree), m_pMain->m_pCurrentView);
    FrameOf(pThree)->SendMessage(WM_CLOSE);
    ASSERT_EQ(FrameOf(pTwo), m_pMain->MDIGetActive());
    EXPECT_EQ(ViewOf(pTwo), m_pMain->m_pCurrentView);

    // Closing the last document forgets the current view.
    FrameOf(pTwo)->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, m_pMain->m_pCurrentView);
}

// CheckFiles is static and returns an empty text when both files exist. The first file is checked
// before the second, and a folder counts as a missing file.
TEST(CompareDialogChecks, EachMissingOrUnreadableFileHasItsMessage)
{
    qmtest::TempDir dir;
    std::string a = dir.Path("a.txt"), b = dir.Path("b.txt");
    coretest::WriteBytes(a, "a\n");
    coretest::WriteBytes(b, "b\n");
    std::string missing = dir.Path("missing.txt");
    struct Case {
        std::string first, second, message;
    } cases[] = {
        {"", b, "Please select a file to compare"},
        {missing, b, "File does not exist. Please select a file to compare"},
        {dir.Path(), b, "File does not exist. Please select a file to compare"},
        {a, "", "Please select a second file to compare"},
        {a, missing, "The second file does not exist. Please select a second file to compare"},
        {"", "", "Please select a file to compare"},
        {a, b, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, std::string(CBRCompareDlg::CheckFiles(c.first.c_str(), c.second.c_str())))
            << c.first << " | " << c.second;
}

TEST_F(CompareDocTest, TheDialogKeepsTheLastTwoFiles)
{
    WriteFixtures();
    std::string a = Path("a.txt"), b = Path("b.txt");
    {
        CBRCompareDlg dlg(m_pMain);
        // Each step runs while the dialog is modal and returns false while the window it needs is
        // not shown yet.
        dlgtest::ModalScript script({
            [&] {
                HWND h = dlgtest::FindDialog("Compare Files");
                if (h == NULL)
                    return false;
                ::SetDlgItemTextA(h, IDC_COMPARE_FIRST, a.c_str());
                ::SetDlgItemTextA(h, IDC_COMPARE_SECOND, b.c_str());
                dlgtest::Click(h, IDOK);
                return true;
            },
        });
        // OK closes the dialog, and the dialog returns the two paths typed into it.
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(a, std::string(dlg.GetFirstFile()));
        EXPECT_EQ(b, std::string(dlg.GetSecondFile()));
    }
    // Opened again, it shows the two files chosen last.
    std::string shownFirst, shownSecond;
    // A new dialog object, so what it shows comes from outside the first object.
    CBRCompareDlg dlg(m_pMain);
    dlgtest::ModalScript script({
        [&] {
            HWND h = dlgtest::FindDialog("Compare Files");
            if (h == NULL)
                return false;
            shownFirst = dlgtest::WindowText(::GetDlgItem(h, IDC_COMPARE_FIRST));
            shownSecond = dlgtest::WindowText(::GetDlgItem(h, IDC_COMPARE_SECOND));
            dlgtest::Click(h, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(a, shownFirst);
    EXPECT_EQ(b, shownSecond);
}

TEST_F(CompareDocTest, TheContextMenuOffersCopyAndSelectAllToTheActiveFrame)
{
    WriteFixtures();
    CCompareDocument* pDoc = NewCompare();
    ASSERT_TRUE(pDoc != NULL);
    CCompareView* pView = DYNAMIC_DOWNCAST(CCompareView, ViewOf(pDoc));
    ASSERT_TRUE(pDoc->CompareFiles(Path("a.txt").c_str(), Path("b.txt").c_str()));
    EXPECT_EQ(0, pView->GetCompareWnd().CanCopy());
    // Right-clicks the compare window and chooses the last menu item. The menu has three entries,
    // Copy first and Select All last, and choosing Select All makes copying possible.
    std::vector<UINT> ids = RightClickAndChooseLast(pView->GetCompareWnd().m_hWnd);
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ((UINT)ID_EDIT_COPY, ids[0]);
    EXPECT_EQ((UINT)ID_EDIT_SELECT_ALL, ids[2]);
    EXPECT_NE(0, pView->GetCompareWnd().CanCopy());
}

namespace {
// The texts of the static controls of a window (a message box's message).
std::string StaticTexts(HWND hWnd)
{
    // Child windows are enumerated through a captureless lambda, and the string travels through
    // LPARAM. The text of each "Static" control is appended.
    std::string s;
    ::EnumChildWindows(
        hWnd,
        [](HWND h, LPARAM l) -> BOOL {
            char cls[32] = "";
            ::GetClassNameA(h, cls, sizeof(cls));
            if (_stricmp(cls, "Static") == 0)
                *reinterpret_cast<std::string*>(l) += dlgtest::WindowText(h);
            // Returning TRUE continues the enumeration over every child window.
            return TRUE;
        },
        (LPARAM)&s);
    return s;
}
} // namespace

TEST_F(CompareDocTest, TheDialogStaysOpenWithAMessageUntilBothFilesExist)
{
    WriteFixtures();
    std::string a = Path("a.txt");
    std::vector<std::string> messages;
    // Each step fills the boxes, presses OK and answers the "Compare" box.
    auto tryOk = [&](const std::string& first, const std::string& second) {
        return [&, first, second] {
            HWND h = dlgtest::FindDialog("Compare Files");
            if (h == NULL)
                return false;
            ::SetDlgItemTextA(h, IDC_COMPARE_FIRST, first.c_str());
            ::SetDlgItemTextA(h, IDC_COMPARE_SECOND, second.c_str());
            dlgtest::Click(h, IDOK);
            return true;
        };
    };
    // Records the text of the "Compare" box, then posts OK to it. The post returns at once, and
    // the box closes when its loop takes the message.
    auto answer = [&] {
        HWND hBox = dlgtest::FindDialog("Compare");
        if (hBox == NULL)
            return false;
        messages.push_back(StaticTexts(hBox));
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        return true;
    };
    CBRCompareDlg dlg(m_pMain);
    // Each OK with missing or bad files is followed by one box. The dialog must stay open through
    // all four.
    dlgtest::ModalScript script({
        tryOk("", ""),
        answer,
        tryOk(Path("nothing.txt"), a),
        answer,
        tryOk(a, ""),
        answer,
        tryOk(a, Path("nothing.txt")),
        answer,
        [&] {
            // Cancel is pressed only after the last box is gone.
            HWND h = dlgtest::FindDialog("Compare Files");
            if (h == NULL || dlgtest::FindDialog("Compare") != NULL)
                return false;
            dlgtest::Click(h, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(script.Finished());
    std::vector<std::string> expected = {
        "Please select a file to compare",
        "File does not exist. Please select a file to compare",
        "Please select a second file to compare",
        "The second file does not exist. Please select a second file to compare",
    };
    // The four messages arrive in the order of the attempts.
    EXPECT_EQ(expected, messages);
    // Nothing was remembered.
    EXPECT_EQ("", std::string(AfxGetApp()->GetProfileString("Settings", "CompareFirstFile", "")));
}

namespace {
// The visible file dialog of this thread other than "Compare Files".
HWND FindOpenDialog()
{
    // Enumerates this thread's top-level windows and takes the first visible one of the dialog
    // class "#32770" whose title is not "Compare Files". Returning FALSE stops the enumeration.
    HWND hOpen = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM l) -> BOOL {
            char cls[32] = "";
            ::GetClassNameA(w, cls, sizeof(cls));
            if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(w) && dlgtest::WindowText(w) != "Compare Files") {
                *(HWND*)l = w;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&hOpen);
    return hOpen;
}
} // namespace

TEST_F(CompareDocTest, BrowseFillsTheBoxAndRemembersTheFilter)
{
    WriteFixtures();
    std::string a = Path("a.txt");
    // A stored filter index of 1 makes a new file dialog start with that filter.
    AfxGetApp()->WriteProfileInt("Settings", "FilterIndex", 1);
    {
        CCompareFileDialog probe(TRUE);
        EXPECT_EQ(1u, probe.m_ofn.nFilterIndex);
    }
    // 0 (no filter chosen yet) is replaced by the one the user confirms with.
    AfxGetApp()->WriteProfileInt("Settings", "FilterIndex", 0);
    std::string shown;
    CBRCompareDlg dlg(m_pMain);
    dlgtest::ModalScript script({
                                    [&] {
                                        HWND h = dlgtest::FindDialog("Compare Files");
                                        if (h == NULL)
                                            return false;
                                        // Pressing the second Browse button opens the file dialog
                                        // for the second file.
                                        dlgtest::Click(h, IDC_COMPARE_BROWSE_SECOND);
                                        return true;
                                    },
                                    [&] {
                                        // The open dialog: type the name and press Open.
                                        HWND hOpen = FindOpenDialog();
                                        if (hOpen == NULL)
                                            return false;
                                        // One control id is tried and then the other, and the step
                                        // waits while neither exists.
                                        HWND hName = ::GetDlgItem(hOpen, 0x47C);
                                        if (hName == NULL)
                                            hName = ::GetDlgItem(hOpen, 0x480);
                                        if (hName == NULL)
                                            return false;
                                        ::SendMessageA(hName, WM_SETTEXT, 0, (LPARAM)a.c_str());
                                        ::PostMessageA(hOpen, WM_COMMAND, IDOK, 0);
                                        return true;
                                    },
                                    [&] {
                                        HWND h = dlgtest::FindDialog("Compare Files");
                                        // Waits until "Compare Files" is in front again and its
                                        // second box has been filled.
                                        if (h == NULL || ::GetForegroundWindow() != h)
                                            return false;
                                        shown = dlgtest::WindowText(::GetDlgItem(h, IDC_COMPARE_SECOND));
                                        if (shown.empty())
                                            return false;
                                        dlgtest::Click(h, IDCANCEL);
                                        return true;
                                    },
                                },
                                15000);
    dlg.DoModal();
    EXPECT_TRUE(script.Finished());
    // The chosen path appears in the box and is returned by the dialog. The stored filter index 0
    // has become 1.
    EXPECT_EQ(a, shown);
    EXPECT_EQ(a, std::string(dlg.GetSecondFile()));
    // The filter the user confirmed with is kept.
    EXPECT_EQ(1, AfxGetApp()->GetProfileInt("Settings", "FilterIndex", -1));
}

TEST_F(CompareDocTest, BrowseStartsInTheFolderOfThePathInTheBoxElseInTheLastFolder)
{
    // A folder named in Japanese and Greek, with a file in it.
    const std::string named = Path(std::string(qmtest::kTextsInAnyLanguage[1].utf8) + " " +
                                   qmtest::kTextsInAnyLanguage[2].utf8);
    // The folder name is in non-ASCII letters, so the start folder must survive such a path.
    ASSERT_TRUE(::CreateDirectoryA(named.c_str(), NULL));
    coretest::WriteBytes(named + "\\a.txt", "alpha\n");
    const std::string other = Path("other");
    ASSERT_TRUE(::CreateDirectoryA(other.c_str(), NULL));
    const std::string missing = Path("missing");
    const struct {
        const char* what;
        std::string inBox, lastFolder, expected;
    } cases[] = {
        {"a file in the box", named + "\\a.txt", other, named + "\\"},
        {"a file not yet there, in a folder that is", named + "\\new.txt", other, named + "\\"},
        {"a folder in the box", named, other, named},
        {"a file in a missing folder", missing + "\\a.txt", other, other},
        {"an empty box", "", other, other},
        {"blanks only", "   ", other, other},
        {"nothing that exists", missing + "\\a.txt", missing, ""},
    };
    // An existing file, or a new name in an existing folder, gives its folder with a trailing
    // backslash. A folder gives itself. Otherwise the last folder is used if it exists, else an
    // empty text.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(CBRCompareDlg::BrowseStartFolder(c.inBox.c_str(), c.lastFolder.c_str())))
            << c.what;
}


// The real Browse button: the open dialog shows the folder of the box's file,
// or with an empty box the folder the editor last opened a file from (the
// frame tells it).
TEST_F(CompareDocTest, BrowseOpensTheFileDialogInTheStartFolder)
{
    const std::string named = Path(qmtest::kTextsInAnyLanguage[1].utf8);
    ASSERT_TRUE(::CreateDirectoryA(named.c_str(), NULL));
    coretest::WriteBytes(named + "\\a.txt", "alpha\n");
    const std::string last = Path("last");
    ASSERT_TRUE(::CreateDirectoryA(last.c_str(), NULL));
    // The main frame's last open folder is what the dialog falls back to when the box is empty.
    m_pMain->m_strLastOpenFolder = last.c_str();
    const struct {
        int nButton, nBox;
        std::string inBox, expected;
    } cases[] = {
        {IDC_COMPARE_BROWSE_FIRST, IDC_COMPARE_FIRST, named + "\\a.txt", named},
        {IDC_COMPARE_BROWSE_SECOND, IDC_COMPARE_SECOND, "", last},
    };
    for (const auto& c : cases) {
        std::string shown;
        CBRCompareDlg dlg(m_pMain);
        dlgtest::ModalScript script(
            {
                [&] {
                    HWND h = dlgtest::FindDialog("Compare Files");
                    if (h == NULL)
                        return false;
                    ::SetDlgItemTextA(h, c.nBox, c.inBox.c_str());
                    dlgtest::Click(h, c.nButton);
                    return true;
                },
                [&] {
                    HWND hOpen = FindOpenDialog();
                    if (hOpen == NULL)
                        return false;
                    char folder[MAX_PATH * 3] = "";
                    // The open dialog reports its folder here. The step waits while that report is
                    // not yet available.
                    if (::SendMessageA(hOpen, CDM_GETFOLDERPATH, sizeof(folder), (LPARAM)folder) <= 0)
                        return false;
                    shown = folder;
                    ::PostMessageA(hOpen, WM_COMMAND, IDCANCEL, 0);
                    return true;
                },
                [&] {
                    HWND h = dlgtest::FindDialog("Compare Files");
                    // Waits until the open dialog has closed before cancelling "Compare Files".
                    if (h == NULL || FindOpenDialog() != NULL)
                        return false;
                    dlgtest::Click(h, IDCANCEL);
                    return true;
                },
            },
            15000);
        dlg.DoModal();
        EXPECT_TRUE(script.Finished()) << c.inBox;
        // The file dialog reports the folder without a trailing backslash, and the case of the
        // letters is not compared.
        EXPECT_STRCASEEQ(c.expected.c_str(), shown.c_str()) << c.inBox;
    }
}
