// Starts a program as a shortcut of Windows starts it when set to "Maximised" or "Minimised": with
// STARTF_USESHOWWINDOW and the show command in its STARTUPINFO. Waits for it and ends with its
// exit code.
//
//   launch SHOW PROGRAM.exe      SHOW: 3 (SW_SHOWMAXIMIZED), 7 (SW_SHOWMINNOACTIVE), 1 ...
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: launch SHOW PROGRAM.exe\n");
        return 2;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::atoi(argv[1]));
    std::string command_line = std::string("\"") + argv[2] + '"';
    PROCESS_INFORMATION process{};
    if (CreateProcessA(argv[2], command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0)
    {
        std::fprintf(stderr, "launch: cannot start %s: error %lu\n", argv[2], GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
