// pictures/PictureSaving.h: a picture written to a PNG file, all or nothing.
#pragma once

#include <QImage>
#include <QString>

namespace orbitula {

/// Writes the image as PNG to path through a temporary file that replaces the
/// target only when everything was written, so a failure leaves what was
/// there. A session text goes into the text chunk SessionPngKey (compressed),
/// so opening the picture restores it. Returns an empty text on success, else
/// why it failed (German).
QString SavePng(const QImage& image, const QString& path, const QString& session = QString());

/// The folder the save dialog opens in: the one of the last picture chosen
/// (kept in the user's settings for the next run), else the current folder.
QString PictureFolder();
/// Remembers the folder of this file for the next save.
void RememberPictureFolder(const QString& path);

}  // namespace orbitula
