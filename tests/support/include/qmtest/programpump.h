// Message pumping through the program's own loop (the framework's pump),
// which hands typed characters beyond ASCII on whole: for tests of typing
// letters of any script, where the ANSI pump of pump.h would turn them into
// the keyboard code page's '?'.
#pragma once

#include <fx/wnd.h>

#include <functional>

namespace qmtest {

// Handles messages as the program does until pred holds; false when the
// time ran out first.
inline bool PumpLikeTheProgramUntil(const std::function<bool()>& pred, DWORD dwTimeoutMs = 5000)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            AfxPumpMessage();
        if (pred())
            return true;
        if (::GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

} // namespace qmtest
