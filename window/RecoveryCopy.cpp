#include "window/RecoveryCopy.h"

#include <exception>
#include <utility>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orbitula {

QString TRecoveryCopy::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

TRecoveryCopy::TRecoveryCopy(const QString& folder, QObject* parent)
    : QObject(parent), m_path(QDir(folder).filePath(QStringLiteral("Wiederherstellung.orbitula")))
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    // One copy per folder: a second Orbitula running beside keeps none. A lock
    // left by a crashed run is stale and taken over.
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("Wiederherstellung.lock")));
    m_lock->setStaleLockTime(0);
    m_active = m_lock->tryLock(0);
}

TRecoveryCopy::~TRecoveryCopy() { Join(); }

bool TRecoveryCopy::Left() const { return m_active && QFile::exists(m_path); }

void TRecoveryCopy::Join()
{
    if (m_writer.joinable()) m_writer.join();
}

bool TRecoveryCopy::Write(TSession snapshot)
{
    if (!m_active || m_busy) return false;
    Join();
    m_busy = true;
    const std::string path = QFile::encodeName(m_path).toStdString();
    m_writer = std::thread([this, path, snapshot = std::move(snapshot)] {
        QString error;
        try {
            SaveSessionFile(path, snapshot);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        m_busy = false;
        QMetaObject::invokeMethod(this, [this, error] { emit Written(error); }, Qt::QueuedConnection);
    });
    return true;
}

void TRecoveryCopy::Remove()
{
    Join();
    if (m_active) QFile::remove(m_path);
}

}  // namespace orbitula
