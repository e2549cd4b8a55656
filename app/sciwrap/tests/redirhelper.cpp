// redirhelper.cpp - a small console program the redirector tests run.
//   lines N     prints "line 1" .. "line N"
//   stderr      "out1" on standard output, "err1" on standard error, "out2"
//   nothing     prints nothing
//   bytes N     N bytes of 'x' without a line break
//   flood [N]   prints until its output pipe is closed; with N, for at
//               most N ms, then "flood end" (a test that cannot stop it
//               still ends)
//   stdin       reads standard input to its end, then prints "eof"
//   sleep N     waits N ms, then prints "awake" (a tool that runs on)
//   rawlf       "a" LF "b" LF in binary mode (no CR)
//   utf8        254 "a", then UTF-8 letters (the first one across the
//               redirector's 255-byte pieces) and "-END", in binary mode
//   oem         "été straß" in the console's code page 437 (0x82 for
//               the accented letter, 0xE1 for the last one, a byte that
//               would start a UTF-8 letter; no line break), in binary mode
//   utf16       UTF-16 LE without a byte-order mark, as cmd /u writes: 254
//               units "é日a" over and over, then U+1F600 (its surrogate
//               pair across the 255-byte pieces) and "-END" CR LF
//   utf16bom    a UTF-16 LE byte-order mark, then "bom ok" CR LF
//   nul         "ab", a zero byte, "c" LF, in binary mode
//   progress    "step" LF, then "10%" CR "20%" CR "30%" CR "done" CR LF, as
//               a console progress display writes it, in binary mode
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "nothing";
    int n = argc > 2 ? atoi(argv[2]) : 0;
    if (strcmp(mode, "lines") == 0) {
        for (int i = 1; i <= n; ++i)
            printf("line %d\n", i);
    } else if (strcmp(mode, "stderr") == 0) {
        fputs("out1\n", stdout);
        fflush(stdout);
        fputs("err1\n", stderr);
        fflush(stderr);
        fputs("out2\n", stdout);
    } else if (strcmp(mode, "bytes") == 0) {
        for (int i = 0; i < n; ++i)
            fputc('x', stdout);
    } else if (strcmp(mode, "flood") == 0) {
        // Straight to the handle: the C runtime reports a closed pipe as a
        // successful write of nothing, and the loop would never end.
        HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
        const DWORD start = GetTickCount();
        char line[80];
        for (unsigned long i = 0;; ++i) {
            const bool last = n > 0 && GetTickCount() - start >= (DWORD)n;
            int len = last ? snprintf(line, sizeof(line), "flood end\r\n")
                           : snprintf(line, sizeof(line), "flood line %lu with some text to fill the pipe quickly\r\n", i);
            DWORD written = 0;
            if (!WriteFile(h, line, (DWORD)len, &written, NULL) || written == 0 || last)
                break;
        }
    } else if (strcmp(mode, "rawlf") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        fputs("a\nb\n", stdout);
    } else if (strcmp(mode, "utf8") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        for (int i = 0; i < 254; ++i)
            fputc('a', stdout);
        fputs("\xC3\x84\xC3\x96\xE2\x82\xAC\xE6\x97\xA5-END", stdout);
    } else if (strcmp(mode, "oem") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        fputs("\x82t\x82 stra\xE1", stdout);
    } else if (strcmp(mode, "utf16") == 0 || strcmp(mode, "utf16bom") == 0) {
        std::wstring text;
        if (strcmp(mode, "utf16bom") == 0) {
            text = L"\xFEFF" L"bom ok\r\n";
        } else {
            for (int i = 0; i < 254; ++i)
                text += i % 3 == 0 ? L'\x00E9' : (i % 3 == 1 ? L'\x65E5' : L'a');
            text += L"\xD83D\xDE00-END\r\n";
        }
        // One write, so the reader finds it all waiting.
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), (DWORD)(text.size() * sizeof(wchar_t)), &written,
                  NULL);
    } else if (strcmp(mode, "progress") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        fputs("step\n10%\r20%\r30%\rdone\r\n", stdout);
    } else if (strcmp(mode, "nul") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        fwrite("ab\0c\n", 1, 5, stdout);
    } else if (strcmp(mode, "stdin") == 0) {
        char buf[256];
        while (fgets(buf, sizeof(buf), stdin) != NULL) {
        }
        fputs("eof\n", stdout);
    } else if (strcmp(mode, "sleep") == 0) {
        Sleep((DWORD)n);
        fputs("awake\n", stdout);
    }
    fflush(stdout);
    return 0;
}
