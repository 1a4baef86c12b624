// window/SessionTask.h: a session read or write off the window's thread,
// with a progress bar and "Abbrechen" once it takes long enough to notice.
#pragma once

#include <exception>
#include <functional>

#include <QString>

#include "session/Session.h"

class QWidget;

namespace orbitula {

/// Runs `work` on a thread of its own, handing it a progress callback. The
/// window's thread keeps painting meanwhile; the user's input waits until
/// the work ends, and from `delayMs` on a modal progress dialog with
/// `label` and "Abbrechen" shows. Cancelling makes the callback say stop.
/// Returns the error the work ended with (TSessionCancelled when cancelled),
/// null when it was done.
std::exception_ptr RunSessionTask(QWidget* parent, const QString& label,
                                  const std::function<void(const TSessionProgress&)>& work, int delayMs);

}  // namespace orbitula
