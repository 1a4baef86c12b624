/*
 * Supplies the window's Tahoma font and, once per process, tries to make Tahoma available by
 * registering font files found in known folders.
 */
#include "workbench/Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace orbitula {

QFont Tahoma(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    // The SansSerif hint lets Qt pick a sans-serif face when no Tahoma is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

bool EnsureTahoma()
{
    // A function-local static runs the lambda only once, so the folders are probed on the first
    // call only and fonts installed later are not seen.
    static const bool available = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return true;
        // Debian's fonts-wine ships metric-compatible Tahoma faces; the folder
        // moved between releases.
        const QStringList folders = {QStringLiteral("/usr/share/fonts/truetype/wine"),
                                     QStringLiteral("/usr/share/wine/fonts")};
        for (const QString& folder : folders) {
            for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
                const QString path = folder + u'/' + QLatin1String(file);
                if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
            }
            // Checked after each folder, so the second folder is tried only if the first gave no
            // Tahoma.
            if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return true;
        }
        return false;
    }();
    return available;
}

}  // namespace orbitula
