// window/RecoveryCopy.h: a copy of the session shown, kept in the user's
// state folder while it differs from its file, so a crash loses little.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <QLockFile>
#include <QObject>
#include <QString>

#include "session/Session.h"

namespace orbitula {

class TRecoveryCopy : public QObject {
    Q_OBJECT
public:
    /// The folder programs keep their state in for this user
    /// (QStandardPaths::AppLocalDataLocation).
    static QString DefaultFolder();

    /// Keeps the copy in `folder` (created when needed), unless another
    /// running Orbitula keeps its own there: then Active() is false and
    /// nothing is written or offered.
    explicit TRecoveryCopy(const QString& folder, QObject* parent = nullptr);
    ~TRecoveryCopy() override;

    bool Active() const { return m_active; }
    QString Path() const { return m_path; }
    /// A copy left by a run that ended without closing its window.
    bool Left() const;

    /// Writes the copy from a snapshot on a thread of its own, temporary file
    /// beside and rename, with the name of the file the session belongs to
    /// (empty: none yet). False, and nothing done, while the last write runs.
    bool Write(TSession snapshot, const QString& file);
    /// The file the copy's session belongs to; empty for none (or an unreadable note).
    QString File() const;
    /// Whether a write is running.
    bool Busy() const { return m_busy; }
    /// Removes the copy (after the last write has ended).
    void Remove();

signals:
    /// A write has ended; `error` is empty or its German reason.
    void Written(const QString& error);

private:
    void Join();

    QString m_path;
    QString m_note;  // beside the copy: the file its session belongs to
    std::unique_ptr<QLockFile> m_lock;
    bool m_active = false;
    std::atomic<bool> m_busy{false};
    std::thread m_writer;
};

}  // namespace orbitula
