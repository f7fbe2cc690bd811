// Sets the user's decimal symbol as the regional settings of Windows' control panel do: into the
// user's locale settings (HKCU\Control Panel\International, sDecimal), then announced to every
// top-level window with the broadcast WM_SETTINGCHANGE for "intl".
//
//   regional DECIMAL_SYMBOL
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: regional DECIMAL_SYMBOL\n");
        return 2;
    }
    const std::wstring symbol(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
    if (SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol.c_str()) == 0)
    {
        std::fprintf(stderr, "regional: SetLocaleInfoW failed: error %lu\n", GetLastError());
        return 1;
    }
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 5000, &answer) == 0)
    {
        std::fprintf(stderr, "regional: the broadcast failed: error %lu\n", GetLastError());
        return 1;
    }
    return 0;
}
