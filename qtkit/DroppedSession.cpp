/*
 * Picks the dropped file to open as a session by checking the drop's URLs, then the file name's
 * extension.
 */
#include "qtkit/DroppedSession.h"

#include <QMimeData>
#include <QUrl>

namespace orbitula {

bool IsSessionFileName(const QString& path)
{
    return path.endsWith(QStringLiteral(".orbitula"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

QString DroppedSessionFile(const QMimeData* data)
{
    // Two or more dropped files give empty, so none of them is opened.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl& url = data->urls().constFirst();
    if (!url.isLocalFile() || !IsSessionFileName(url.toLocalFile())) return {};
    return url.toLocalFile();
}

}  // namespace orbitula
