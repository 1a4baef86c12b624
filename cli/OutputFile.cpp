/*
 * Writes a file all at once or not at all. The constructor refuses an existing target unless
 * replace is set, then creates a temporary file beside the target and opens a stream on it.
 * Callers write through Stream() and then call Commit, which closes the stream and renames the
 * file onto the target. The destructor deletes the temporary file unless Commit got that far.
 * Every failure is thrown as a FileError carrying a German sentence.
 */
#include "cli/OutputFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/TemporaryFile.h"

namespace orbitula::cli {

namespace {

std::string Quoted(const std::string& path) { return "\u201E" + path + "\u201C"; }

std::string CannotCreate(const std::string& path)
{
    return "Die Datei " + Quoted(path) +
           " l\u00E4sst sich nicht anlegen. Gibt es den Ordner, und darf dort geschrieben werden?";
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path, bool replace) : m_path(path), m_replace(replace)
{
    struct stat existing {};
    // lstat counts a dangling symbolic link at the path as an existing file too.
    if (!replace && ::lstat(path.c_str(), &existing) == 0) {
        throw FileError{"Die Datei " + Quoted(path) + " gibt es schon; mit --replace wird sie ersetzt."};
    }
    m_temporary = CreateTemporaryBeside(path);
    if (m_temporary.empty()) throw FileError{CannotCreate(path)};
    m_stream.open(m_temporary, std::ios::binary | std::ios::trunc);
    if (!m_stream) {
        // The temporary file exists but will not open, so it is removed before throwing, leaving
        // nothing behind.
        std::remove(m_temporary.c_str());
        throw FileError{CannotCreate(path)};
    }
}

TOutputFile::~TOutputFile()
{
    if (!m_committed) {
        m_stream.close();
        std::remove(m_temporary.c_str());
    }
}

std::string TOutputFile::WriteFailure() const
{
    return "Das Bild lie\u00DF sich nicht nach " + Quoted(m_path) + " schreiben. Ist der Datentr\u00E4ger voll?";
}

int TOutputFile::RenameNoReplace() const
{
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE);
#else
    // Without renameat2 (the WebAssembly module) the check and the rename are two steps.
    if (::access(m_path.c_str(), F_OK) == 0) return -1;
    return ::rename(m_temporary.c_str(), m_path.c_str());
#endif
}

void TOutputFile::Commit()
{
    m_stream.flush();
    m_stream.close();
    // Closing also surfaces write errors that were buffered, such as a full disk met during the
    // flush.
    if (m_stream.fail()) throw FileError{WriteFailure()};
    // Without --replace a file that appeared meanwhile stays as it is.
    const int renamed = m_replace ? ::rename(m_temporary.c_str(), m_path.c_str()) : RenameNoReplace();
    if (renamed != 0) throw FileError{CannotCreate(m_path)};
    // This is set only after the rename succeeds; any throw above leaves the destructor to delete
    // the temporary file.
    m_committed = true;
}

}  // namespace orbitula::cli
