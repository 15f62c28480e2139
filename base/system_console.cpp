/*
 * Carries text between the program and its standard streams, choosing at each call between a real
 * Windows console and plain bytes. On Windows a handle whose console mode can be read is served in
 * UTF-16 and converted to or from UTF-8; a file or pipe goes through the C and C++ streams
 * unconverted, as everything does on POSIX. The code pages replaced at the start are kept in two
 * globals until an exit handler puts them back.
 */
#include "base/system_console.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>

namespace system_console {
namespace {

// Writes and flushes `text` through the C stream; 0, or the error number of
// a failure.
int put_bytes(FILE* f, std::string_view text) {
    // The C calls set errno only on failure, so an older value left in place could be reported as
    // the cause of this one.
    errno = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    return ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace
}  // namespace system_console

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include <cstdlib>

namespace system_console {

namespace {

std::string utf8(const wchar_t* text, int size) {
    if (size <= 0) return {};
    // The first call only measures, the second fills the buffer. Because the size is passed
    // explicitly, no terminating zero is counted or stored.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), n, nullptr, nullptr);
    return out;
}

// Zero means the page was not changed and needs no restoring. With a console on 866, use_utf8()
// stores 866 here and restore_pages() sets it again at exit.
UINT g_output_page = 0;
UINT g_input_page = 0;

void restore_pages() {
    if (g_output_page != 0) SetConsoleOutputCP(g_output_page);
    if (g_input_page != 0) SetConsoleCP(g_input_page);
}

int descriptor(Stream stream) {
    switch (stream) {
    case Stream::in: return _fileno(stdin);
    case Stream::out: return _fileno(stdout);
    case Stream::err: return _fileno(stderr);
    }
    return _fileno(stderr);
}

}  // namespace

void use_utf8() {
    // Without a console (started from the window, output to a file) there is
    // nothing to set: the bytes go out as they are.
    const UINT output = GetConsoleOutputCP();
    const UINT input = GetConsoleCP();
    if (output == 0 && input == 0) return;
    if (output != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) g_output_page = output;
    if (input != CP_UTF8 && SetConsoleCP(CP_UTF8)) g_input_page = input;
    std::atexit(restore_pages);
}

std::vector<std::string> arguments(int argc, char* argv[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(utf8(wide[i], static_cast<int>(wcslen(wide[i]))));
    // The array and its strings are one block, so a single call frees them, after the strings have
    // been copied.
    LocalFree(wide);
    return out;
}

bool is_terminal(Stream stream) { return _isatty(descriptor(stream)) != 0; }

int write(Stream stream, std::string_view text) {
    FILE* f = stream == Stream::out ? stdout : stderr;
    const HANDLE h = GetStdHandle(stream == Stream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Empty text also goes this way: there is nothing to convert, but the stream is still flushed.
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode) || text.empty()) return put_bytes(f, text);
    // WriteConsoleW bypasses the C buffer, so bytes already waiting there must go out first to
    // keep their order.
    std::fflush(f);
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    for (size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // Long text goes out in pieces: 20000 units take calls of 8192, 8192 and 3616 when each is
        // accepted whole.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
        // A call that succeeds but writes nothing counts as a failure, otherwise the loop would
        // never end.
        if (!WriteConsoleW(h, wide.data() + done, chunk, &written, nullptr) || written == 0) return EIO;
        done += written;
    }
    return 0;
}

bool read_line(std::string& line) {
    line.clear();
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) {
        // Redirected input: bytes, taken as UTF-8 like on every other system.
        if (!std::getline(std::cin, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    std::wstring text;
    for (;;) {
        wchar_t c = 0;
        DWORD n = 0;
        // Input that ends in mid-line still yields the characters gathered; the next call reports
        // the end.
        if (!ReadConsoleW(in, &c, 1, &n, nullptr) || n == 0) {
            if (text.empty()) return false;
            break;
        }
        if (c == L'\n') break;
        if (c == 26 && text.empty()) return false;  // Ctrl+Z: the end of input
        if (c != L'\r') text += c;
    }
    // Converted only once the line is complete, since a character outside the basic plane arrives
    // as two units that must be converted together.
    line = utf8(text.data(), static_cast<int>(text.size()));
    return true;
}

}  // namespace system_console

#else
#include <unistd.h>

namespace system_console {

void use_utf8() {}

std::vector<std::string> arguments(int argc, char* argv[]) { return std::vector<std::string>(argv, argv + argc); }

bool is_terminal(Stream stream) {
    switch (stream) {
    case Stream::in: return isatty(fileno(stdin)) != 0;
    case Stream::out: return isatty(fileno(stdout)) != 0;
    case Stream::err: return isatty(fileno(stderr)) != 0;
    }
    return false;
}

int write(Stream stream, std::string_view text) { return put_bytes(stream == Stream::out ? stdout : stderr, text); }

// A last line without a line end still returns true; false comes when nothing could be read.
bool read_line(std::string& line) { return static_cast<bool>(std::getline(std::cin, line)); }

}  // namespace system_console
#endif
