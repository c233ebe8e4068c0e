// A stand-in for a user's program: writes the command line it was started with, and its
// arguments one per line, into the file named by the environment variable RECORDARGS_FILE.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* target = _wgetenv(L"RECORDARGS_FILE");
    if (target == nullptr)
        return 2;
    FILE* out = _wfopen(target, L"wb");
    if (out == nullptr)
        return 3;
    // UTF-16 throughout, so that the test sees exactly what arrived.
    std::fwrite(L"\xFEFF", sizeof(wchar_t), 1, out);
    const wchar_t* line = GetCommandLineW();
    std::fwrite(line, sizeof(wchar_t), wcslen(line), out);
    std::fwrite(L"\n", sizeof(wchar_t), 1, out);
    for (int i = 1; i < argc; ++i) {
        std::fwrite(argv[i], sizeof(wchar_t), wcslen(argv[i]), out);
        std::fwrite(L"\n", sizeof(wchar_t), 1, out);
    }
    std::fclose(out);
    return 0;
}
