// qtkit/DroppedSession.h: which dropped file either window opens as a session.
#pragma once

#include <QString>

class QMimeData;

namespace orbitula {

/// A session file (*.orbitula) or a picture that may carry one (*.png).
bool IsSessionFileName(const QString& path);
/// The one local such file among the dropped things, or empty.
QString DroppedSessionFile(const QMimeData* data);

}  // namespace orbitula
