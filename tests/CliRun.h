// tests/CliRun.h: orbitula-cli run as a program, for the tests that check it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The child gets the test's own environment through this POSIX variable.
extern char** environ;

namespace orbitula::test {

namespace fs = std::filesystem;

// status stays -1 when the spawn fails, when waitpid fails, or when the child does not exit
// normally, as on a signal.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads all bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process id and a counter that grows with each call keep names apart between calls and
// between test processes running at the same time; what ends the name after a dot.
inline fs::path TempPath(const char* what)
{
    static int counter = 0;
    return fs::temp_directory_path() /
           ("orbitula-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "." + what);
}

// Runs the companion with args and input on standard input; the outputs go
// through files, so neither side can block on a full pipe.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    const fs::path in = TempPath("in"), out = TempPath("out"), err = TempPath("err");
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input, output and error become the three files; the two outputs are created or
    // truncated and readable only by the owner.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

#ifdef ORBITULA_CLI_LAUNCHER
    // With a launcher defined, the launcher is spawned and receives the program path as its first
    // argument.
    std::vector<std::string> words{ORBITULA_CLI_LAUNCHER, ORBITULA_CLI};
#else
    std::vector<std::string> words{ORBITULA_CLI};
#endif
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must stay alive until the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    // posix_spawn does no PATH search, so words[0] must be a path.
    if (posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The outputs are read only after the child has ended, and the three files are then removed.
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return run;
}

}  // namespace orbitula::test
