/*
 * A TElider child of each label keeps the full text, cuts it again at a word on every resize or
 * font change, and shows the full text as tooltip only while it is cut.
 */
#include "qtkit/ElidedText.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>

namespace orbitula {

namespace {

constexpr QChar kEllipsis(0x2026);

// Keeps the whole text of a label and shortens it again at every resize.
class TElider : public QObject {
public:
    explicit TElider(QLabel* label) : QObject(label), m_label(label)
    {
        setObjectName(QStringLiteral("ElidedText"));
        label->installEventFilter(this);
    }

    void Set(const QString& text)
    {
        m_text = text;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        // The room is the contents width less both margins and the indent; a negative room is
        // clamped to zero, so the cut still runs.
        const int room = m_label->contentsRect().width() - 2 * m_label->margin() - m_label->indent();
        const QString shown = ElideAtWords(m_text, m_label->fontMetrics(), std::max(room, 0));
        if (m_label->text() != shown) m_label->setText(shown);
        m_label->setToolTip(shown == m_text ? QString() : m_text);
    }

    QLabel* m_label;
    QString m_text;
};

}  // namespace

QString ElideAtWords(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QString tail = QStringLiteral(" ") + kEllipsis;
    // Tries each blank from the right, so the first fit found is the longest start; e.g. a
    // too-wide "a b c" tries "a b …", then "a …".
    for (qsizetype end = text.lastIndexOf(u' '); end > 0; end = text.lastIndexOf(u' ', end - 1)) {
        // No separator left hanging before the ellipsis.
        QString start = text.left(end);
        while (!start.isEmpty() && (start.back() == u' ' || start.back() == QChar(0x00B7) || start.back() == u':' ||
                                    start.back() == u',' || start.back() == u';')) {
            start.chop(1);
        }
        if (!start.isEmpty() && metrics.horizontalAdvance(start + tail) <= width) return start + tail;
        if (end == 0) break;
    }
    // Not even the first word fits with " …", so Qt cuts the text mid-word with its own ellipsis.
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void SetElidedText(QLabel* label, const QString& text)
{
    // Found by name: the class has no meta-object of its own to be cast to.
    auto* elider = static_cast<TElider*>(label->findChild<QObject*>(QStringLiteral("ElidedText"), Qt::FindDirectChildrenOnly));
    // The first call creates the filter child and later calls reuse it, so one label never gets
    // two.
    if (!elider) elider = new TElider(label);
    elider->Set(text);
}

}  // namespace orbitula
