// pictures/PictureSaving.h: a picture written to a PNG file, all or nothing.
#pragma once

#include <QImage>
#include <QString>

namespace orbitula {

/// Writes the image as PNG to path through a temporary file that replaces the
/// target only when everything was written, so a failure leaves what was
/// there. Returns an empty text on success, else why it failed (German).
QString SavePng(const QImage& image, const QString& path);

}  // namespace orbitula
