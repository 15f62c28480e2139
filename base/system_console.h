#pragma once

#include <string>
#include <string_view>
#include <vector>

// The console of the command-line program, POSIX and Windows: UTF-8 output
// and input, the arguments as UTF-8, whether a stream is a terminal. Nothing
// here uses Qt, so that the Windows branch is compiled by the cross compiler
// against the system headers alone.
namespace system_console {

// Makes the console show the program's UTF-8 output and give UTF-8 input.
// Windows' console uses the OEM code page (866 for Russian) otherwise; its
// own code pages come back when the program ends. Nothing on POSIX, where
// the terminal follows the locale.
void use_utf8();

// The program's arguments, the program's name first, as UTF-8: on Windows
// read from the wide command line (argv holds them in the ANSI code page,
// which cannot hold every name); on POSIX argv's own bytes.
std::vector<std::string> arguments(int argc, char* argv[]);

enum class Stream { in, out, err };
bool is_terminal(Stream stream);

// Writes the UTF-8 `text` to standard output or error (`in` is taken as
// error) and flushes it, so that progress and results interleave in order.
// A Windows console is given the text as UTF-16, whatever its code page;
// files and pipes get the bytes as they are. Returns 0, or the error number
// of a write that failed (a full disk, a closed pipe): what is lost must
// not look written.
int write(Stream stream, std::string_view text);

// Reads one line of standard input as UTF-8, without its line end; false at
// its end. A Windows console is read as UTF-16 and converted.
bool read_line(std::string& line);

}  // namespace system_console
