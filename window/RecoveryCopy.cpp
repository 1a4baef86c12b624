#include "window/RecoveryCopy.h"

#include <exception>
#include <utility>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace orbitula {

QString TRecoveryCopy::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

TRecoveryCopy::TRecoveryCopy(const QString& folder, QObject* parent)
    : QObject(parent),
      m_path(QDir(folder).filePath(QStringLiteral("Wiederherstellung.orbitula"))),
      m_note(QDir(folder).filePath(QStringLiteral("Wiederherstellung.datei")))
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

bool TRecoveryCopy::Write(TSession snapshot, const QString& file)
{
    if (!m_active || m_busy) return false;
    Join();
    if (File() != file) {
        QSaveFile note(m_note);  // beside and renamed, as every file we write
        if (note.open(QIODevice::WriteOnly)) {
            note.write(file.toUtf8());
            note.commit();
        }
    }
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

QString TRecoveryCopy::File() const
{
    // Only ever a path we wrote; anything else is no file to save to.
    QFile note(m_note);
    if (!note.open(QIODevice::ReadOnly)) return {};
    const QString file = QString::fromUtf8(note.read(4097)).trimmed();
    return file.size() <= 4096 && QDir::isAbsolutePath(file) ? file : QString();
}

void TRecoveryCopy::Remove()
{
    Join();
    if (!m_active) return;
    QFile::remove(m_path);
    QFile::remove(m_note);
}

}  // namespace orbitula
