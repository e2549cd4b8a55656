// Prints the id of the process that owns the desktop window, after making a
// window of its own so that the desktop is there. Run twice by
// desktop_test.sh; not run by CTest itself.
#include <windows.h>

#include <cstdio>

int main()
{
    HWND hwnd = CreateWindowExA(0, "STATIC", "desktop probe", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    if (hwnd == NULL) {
        std::printf("no window: error %lu\n", GetLastError());
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &pid);
    DestroyWindow(hwnd);
    std::printf("desktop process %lu\n", pid);
    return pid != 0 ? 0 : 1;
}
