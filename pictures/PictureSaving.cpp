/*
 * Writes a panel image as PNG, all or nothing, and keeps the folder of the last chosen file in the
 * user's settings. SavePng returns an empty text on success or a German explanation naming the
 * absolute path. It can optionally embed a session text under SessionPngKey. PictureFolder gives
 * the remembered folder only while it still exists.
 */
#include "pictures/PictureSaving.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSettings>

#include "session/SessionPng.h"

namespace orbitula {

namespace {

const QString kFolderKey = QStringLiteral("Bilder/Ordner");
const QString kSettingsName = QStringLiteral("Orbitula");

}  // namespace

QString SavePng(const QImage& image, const QString& path, const QString& session)
{
    const QString where = QStringLiteral("\u201E%1\u201C").arg(QFileInfo(path).absoluteFilePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Die Datei %1 l\u00E4sst sich nicht anlegen. Gibt es den Ordner, und darf dort "
                              "geschrieben werden?")
            .arg(where);
    }
    QImageWriter writer(&file, "png");
    // Qt compresses a long text, as iTXt where Latin-1 does not hold it.
    if (!session.isEmpty()) writer.setText(QString::fromLatin1(SessionPngKey), session);
    if (!writer.write(image)) {
        // After a failed write the temporary file is dropped, and the target stays as it was.
        file.cancelWriting();
        return QStringLiteral("Das Bild lie\u00DF sich nicht nach %1 schreiben.").arg(where);
    }
    // Commit can still fail here, for example when the final data does not fit on the disk.
    if (!file.commit()) {
        return QStringLiteral("Das Bild lie\u00DF sich nicht nach %1 schreiben. Ist der Datentr\u00E4ger voll?").arg(where);
    }
    return {};
}

QString PictureFolder()
{
    const QSettings settings(QSettings::UserScope, kSettingsName, kSettingsName);
    const QString folder = settings.value(kFolderKey).toString();
    // A remembered folder that no longer exists gives an empty text, so the dialog falls back to
    // the bare suggested name.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberPictureFolder(const QString& path)
{
    QSettings settings(QSettings::UserScope, kSettingsName, kSettingsName);
    // The file's folder is stored, not the file itself.
    settings.setValue(kFolderKey, QFileInfo(path).absolutePath());
}

}  // namespace orbitula
