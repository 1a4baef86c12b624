/*
 * Saving writes the session into a temporary file beside the target and renames it over the target
 * only after the stream reported success and a last cancel check passed. Any failure removes the
 * temporary file and throws with a message naming the file. Loading first checks that the path is
 * an existing regular file. It then takes the session text from a PNG's chunk or streams the file
 * in blocks through the reader. Session errors gain the file's name, while a cancel passes through
 * unchanged.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/TemporaryFile.h"
#include "session/Session.h"
#include "session/SessionCancel.h"
#include "session/SessionJson.h"
#include "session/SessionPng.h"
#include "session/SessionReader.h"
#include "session/SessionWriter.h"

namespace orbitula {

namespace {

bool IsPngFile(const std::string& path)
{
    // Only the bytes actually read, up to eight, are judged, so a short or unreadable file gives a
    // shorter start.
    char start[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(start, sizeof start);
    return IsPngStart(std::string_view(start, static_cast<std::size_t>(in.gcount())));
}

void SaveView(const std::string& path, const TSessionView& view, const TSessionProgress& progress)
{
    const std::string prefix = "Die Sitzung \u201E" + path + "\u201C kann nicht gespeichert werden: ";
    const std::string temp = CreateTemporaryBeside(path);
    // An empty name means no temporary file could be made; errno gives the reason.
    if (temp.empty()) FailSession(prefix + std::strerror(errno));
    bool ok = false;
    std::string reason;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        WriteSessionView(out, view, progress);
        out.flush();
        // The stream is checked before and after close, so a failure while closing still counts.
        ok = static_cast<bool>(out);
        out.close();
        ok = ok && !out.fail();
        if (!ok) reason = "Schreiben fehlgeschlagen (Datentr\u00E4ger voll?)";
    } catch (const TSessionCancelled&) {
        std::remove(temp.c_str());
        throw;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (ok) {
        try {
            // The cancel check comes after the write has fully succeeded, just before the rename.
            StopIfCancelled(progress, view.View.Lists.Size());
        } catch (const TSessionCancelled&) {
            std::remove(temp.c_str());
            throw;
        }
    }
    // The target is replaced only here, after the complete file is on disk.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok) {
        std::remove(temp.c_str());
        FailSession(prefix + reason);
    }
}

}  // namespace

void SaveSessionFile(const std::string& path, const TWorkbench& workbench, const TPictureState* pictures,
                     const TSessionProgress& progress)
{
    SaveView(path, SessionViewOf(workbench, pictures), progress);
}

void SaveSessionFile(const std::string& path, const TSession& session, const TSessionProgress& progress)
{
    SaveView(path, SessionViewOf(session), progress);
}

TSession LoadSessionFile(const std::string& path, const TSessionProgress& progress)
{
    const std::string prefix = "Die Sitzung \u201E" + path + "\u201C kann nicht ge\u00F6ffnet werden: ";
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A status error is reported as a missing file.
    if (error || !std::filesystem::exists(status)) FailSession(prefix + "Die Datei gibt es nicht.");
    if (!std::filesystem::is_regular_file(status)) FailSession(prefix + "Das ist keine gew\u00F6hnliche Datei.");
    const auto size = std::filesystem::file_size(path, error);
    if (error) FailSession(prefix + "Die Datei kann nicht gelesen werden.");
    try {
        // The PNG test comes before the size check, so a picture is not held to SessionSizeLimit
        // here.
        if (IsPngFile(path)) {
            // A picture saved with its session: the text chunk is the file.
            std::ifstream png(path, std::ios::binary);
            return ReadSession(SessionTextOfPng(png), progress);
        }
        if (size > SessionSizeLimit) {
            // SessionSizeLimit >> 20 gives 256, the limit in megabytes.
            FailSession("Die Datei ist gr\u00F6\u00DFer als " + std::to_string(SessionSizeLimit >> 20) +
                        " MB; so gro\u00DF ist keine Sitzung.");
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) FailSession("Die Datei kann nicht gelesen werden.");
        TSessionSource source(in, size, progress);
        TSession session = ReadSessionFrom(source, size);
        // A cancel asked for during the last block still stops the load.
        StopIfCancelled(progress, size);
        return session;
    } catch (const TSessionCancelled&) {
        // Rethrown unchanged so the caller can tell a cancel apart from a failure. Other exception
        // types pass through unwrapped.
        throw;
    } catch (const TSessionError& e) {
        FailSession(prefix + e.what());
    } catch (const std::bad_alloc&) {
        FailSession(prefix + "Der Speicher reicht nicht.");
    }
}

}  // namespace orbitula
