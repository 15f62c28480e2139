// Checks the system layer (base/system_files.h, base/system_console.h)
// against the real file system, without Qt or a test framework, so that the
// same program runs on Linux (a ctest) and, cross-compiled, on Windows or
// under Wine (scripts/check-windows-branch.sh). Started with the one argument
// «Роспись №1.ged». Prints each failed check; exit code 1 when any failed.
#include "base/system_console.h"
#include "base/system_files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace system_files;

namespace {

int g_failures = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    ++g_failures;
    std::fprintf(stderr, "FAILED: %s (errno %d: %s)\n", what, errno, std::strerror(errno));
}

std::string content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool write_all(File f, const std::string& bytes) {
    return write_some(f, bytes.data(), static_cast<long long>(bytes.size())) == static_cast<long long>(bytes.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    // The argument arrives as UTF-8 whatever the system's code page.
    const std::vector<std::string> args = system_console::arguments(argc, argv);
    check(args.size() == 2 && args[1] == reinterpret_cast<const char*>(u8"Роспись №1.ged"),
          "the Cyrillic argument arrives as UTF-8");

    // A Cyrillic folder name: on Windows the names must reach the system as UTF-16.
    const fs::path folder = fs::temp_directory_path() /
        (fs::path(u8"тарвенга-проверка-").native() +
         fs::path(std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())).native());
    fs::create_directories(folder);
    const fs::path temp = folder / fs::path(u8"роспись.rtf.0000abcd.tmp");
    const fs::path target = folder / fs::path(u8"роспись.rtf");
    put(target, "old report");

    // A temporary file: created anew only, locked while it is written.
    File f = open_new_locked(temp);
    check(f != kNoFile, "a new temporary file is created");
    errno = 0;
    const File again = open_new_locked(temp);
    check(again == kNoFile && errno == EEXIST, "an existing file is never opened as new (EEXIST)");
    check(locked_by_other(temp), "the temporary file being written reads as locked");
    check(write_all(f, "new report"), "the bytes are written");
    check(sync_file(f) == 0, "the file syncs");
    const FileState open = open_file_state(f);
    check(open.exists && open.regular && open.size == 10, "the open file's state: regular, 10 bytes");
    check(close_file(f) == 0, "the file closes");
    check(!locked_by_other(temp), "a closed temporary file reads as a leftover");

    // The state of a path, with the modification time in the Unix epoch.
    const FileState state = file_state(temp);
    check(state.exists && state.regular && state.has_write_bits && state.size == 10, "the state of a written file");
    const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    check(state.modified_ns > now_ns - 3600'000'000'000LL && state.modified_ns < now_ns + 3600'000'000'000LL,
          "the modification time counts from 1970");
    const FileState of_folder = file_state(folder);
    check(of_folder.exists && !of_folder.regular, "a folder is no regular file");
    errno = 0;
    check(!file_state(folder / "missing").exists && errno == ENOENT, "a missing file does not exist (ENOENT)");
    errno = 0;
    check(open_new_locked(folder / "missing" / "x.tmp") == kNoFile && errno == ENOENT,
          "a file in a missing folder is not created (ENOENT)");

    // The rename replaces the old file in one step.
    check(rename_file(temp, target) == 0, "the temporary file replaces the target");
    check(content(target) == "new report" && !fs::exists(temp), "the target holds the new bytes, the temporary is gone");
    sync_folder(folder);

    // Reading.
    const File r = open_read(target);
    char buffer[64] = {};
    check(r != kNoFile && read_some(r, buffer, sizeof buffer) == 10 && std::string(buffer) == "new report",
          "the file reads back");
    if (r != kNoFile) close_file(r);

    // A file without write permission (read-only on Windows) shows it.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    check(!file_state(target).has_write_bits, "a read-only file has no write bits");
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (g_failures == 0) std::puts("system layer: all checks passed");
    return g_failures == 0 ? 0 : 1;
}
