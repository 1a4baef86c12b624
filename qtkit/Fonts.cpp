#include "qtkit/Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace orbitula {

namespace {

QFont Face(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The ink across the stem of an "l" at 40 px, in pixels: the weight of a face as the eye sees it.
double StemWidth(const QFont& font)
{
    QFont large = font;
    large.setPixelSize(40);
    QImage image(64, 64, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setFont(large);
    painter.setPen(Qt::black);
    constexpr int kBaseline = 52;
    painter.drawText(16, kBaseline, QStringLiteral("l"));
    painter.end();
    const uchar* row = image.constScanLine(kBaseline - QFontMetrics(large).xHeight() / 2);
    double ink = 0;
    for (int x = 0; x < image.width(); ++x) ink += (255 - row[x]) / 255.0;
    return ink;
}

// Wine's Tahoma Bold (fonts-wine) is only wider than its regular face, with
// stems as thin. Where the Tahoma at hand is like that, DejaVu Sans Condensed
// Bold stands in: it sets the captions within 2% of Tahoma Bold's widths, with
// stems about twice as thick.
QString BoldFamily()
{
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        const double regular = StemWidth(Face(tahoma, 40, false));
        if (StemWidth(Face(tahoma, 40, true)) >= 1.5 * regular) return tahoma;
        const QString condensed = QStringLiteral("DejaVu Sans Condensed");
        if (QFontDatabase::hasFamily(condensed) && StemWidth(Face(condensed, 40, true)) >= 1.5 * regular) {
            return condensed;
        }
        return tahoma;
    }();
    return family;
}

}  // namespace

QFont DesignFont(int pixels, bool bold)
{
    return Face(bold ? BoldFamily() : QStringLiteral("Tahoma"), pixels, bold);
}

bool EnsureTahoma()
{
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
            if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return true;
        }
        return false;
    }();
    return available;
}

}  // namespace orbitula
