// Measures Qmate.exe started with a workspace file on its command line, from
// CreateProcess until the main window is visible and the program waits for
// input, with the workspace's entries in the Project Explorer (their count
// read from the tree). The file is made here: one folder of n entries.
// Each run starts from no settings; the median of the runs is printed.
//
// Usage: workspace_bench <Qmate.exe> <workspace file to make> [entries] [runs] [timeout s]
// Output: workspace <entries> startup <seconds>   (or: workspace <entries> startup unavailable <reason>)
#include <qmtest/qmatedriver.h>

#include "qmate_handover.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kSettingsKey[] = QM_REGKEY_APP;
const int kPaneProjectExplorer = 59586;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Workspace(int nEntries)
{
    std::string ws = "<ROOT>\r\n    <NODE label=\"Project [bench]\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">\r\n";
    for (int i = 0; i < nEntries; ++i)
        ws += "        <NODE label=\"f" + std::to_string(i) + ".cpp\" pathname=\"C:\\src\\f" + std::to_string(i) +
              ".cpp\" encoding=\"0\" type=\"0\" folder=\"0\" />\r\n";
    return ws + "    </NODE>\r\n</ROOT>\r\n";
}

// The number of items of the Project Explorer's tree, -1 without one.
LRESULT TreeItems(HWND main)
{
    for (HWND h : qmtest::DescendantsOfClass(main, "SysTreeView32")) {
        if (GetDlgCtrlID(GetParent(h)) != kPaneProjectExplorer)
            continue;
        DWORD_PTR count = 0;
        if (SendMessageTimeoutA(h, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count))
            return (LRESULT)count;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <Qmate.exe> <workspace file> [entries] [runs] [timeout s]\n", argv[0]);
        return 2;
    }
    const std::string exe = argv[1], file = argv[2];
    const int nEntries = argc > 3 ? std::max(1, atoi(argv[3])) : 100000;
    const int nRuns = argc > 4 ? std::max(1, atoi(argv[4])) : 3;
    const DWORD timeoutMs = (argc > 5 ? std::max(1, atoi(argv[5])) : 300) * 1000u;
    if (!qmtest::WriteWholeFile(file, Workspace(nEntries))) {
        printf("workspace %d startup unavailable cannot write %s\n", nEntries, file.c_str());
        return 1;
    }
    qmtest::ScopedRegistryTree settings(HKEY_CURRENT_USER, kSettingsKey);
    std::vector<double> seconds;
    for (int i = 0; i < nRuns; ++i) {
        qmtest::DeleteRegistryTree(HKEY_CURRENT_USER, kSettingsKey);
        qmtest::ProgramUnderTest prog;
        if (!prog.Start(exe, "\"" + file + "\"")) {
            printf("workspace %d startup unavailable cannot start %s\n", nEntries, exe.c_str());
            return 1;
        }
        HWND main = prog.WaitForMainWindow(QM_MAINFRAME_CLASS, timeoutMs);
        const bool bIdle = main && prog.WaitForInputIdle(timeoutMs);
        const double s = qmtest::NowSeconds() - prog.StartedAt();
        const LRESULT nItems = bIdle ? TreeItems(main) : -1;
        if (!prog.Close(30000))
            prog.Kill();
        if (!bIdle || nItems != nEntries + 1) {
            printf("workspace %d startup unavailable %s (tree items %ld)\n", nEntries,
                   bIdle ? "the tree does not hold the entries" : "no idle main window", (long)nItems);
            return 1;
        }
        seconds.push_back(s);
    }
    printf("workspace %d startup %.3f\n", nEntries, Median(seconds));
    return 0;
}
