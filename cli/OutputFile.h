// cli/OutputFile.h: a file written whole or not at all: into a temporary file
// beside the target, renamed over it only once everything is written.
#pragma once

#include <fstream>
#include <string>

namespace orbitula::cli {

/// A file that could not be written; what is a German sentence naming it.
struct FileError {
    std::string what;
};

class TOutputFile {
public:
    /// Creates the temporary file. Throws FileError when the folder does not
    /// allow it, or when the target exists and replace is false.
    TOutputFile(const std::string& path, bool replace);
    /// Removes the temporary file unless Commit succeeded.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    std::ostream& Stream() { return m_stream; }

    /// Closes the temporary file and renames it to the target; FileError when
    /// that fails (the temporary file is then gone, the target untouched).
    void Commit();

    /// The sentence for a write that failed midway (a full disk, mostly).
    std::string WriteFailure() const;

private:
    int RenameNoReplace() const;
    std::string m_path;
    std::string m_temporary;
    bool m_replace;
    bool m_committed = false;
    std::ofstream m_stream;
};

}  // namespace orbitula::cli
