/*
 * Gives the window's controls the names and descriptions a screen reader speaks. Describe sets
 * both texts on any widget. DescribeKey names a keypad key by its spoken form or its caption, and
 * describes it by the text the key inserts. DescribeVerdict copies the banner's text into its
 * description and raises a DescriptionChanged event only when that text differs.
 * TForm2::DescribeForScreenReaders names the form's fields, buttons and lists, and ends with the
 * banner so that it has a description even while it is still empty.
 */
#include "window/AccessibleTexts.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "window/EntryList.h"
#include "window/Form2.h"
#include "window/FormulaEdit.h"
#include "workbench/Keypad.h"

namespace orbitula {

void Describe(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

namespace {

// A lone "," or "." is too short for a screen reader to say clearly.
QString SpokenCaption(const QString& caption)
{
    // A lone separator is said as a word, so the key's name becomes "Taste Komma" or "Taste Punkt"
    // rather than "Taste ,".
    if (caption == QStringLiteral(",")) return QStringLiteral("Komma");
    if (caption == QStringLiteral(".")) return QStringLiteral("Punkt");
    return caption;
}

}  // namespace

void DescribeKey(QPushButton* button, const TKeypadKey& key, const char* spoken)
{
    // Caption and inserted text are read apart because they can differ: the name is built from the
    // caption, the description quotes what lands in the formula.
    const QString caption = QString::fromStdU16String(KeyCaption(key));
    const QString inserts = QString::fromStdU16String(KeyInserts(key));
    Describe(button, QStringLiteral("Taste ") + (spoken ? QString::fromUtf8(spoken) : SpokenCaption(caption)),
             QStringLiteral("Setzt \u201E%1\u201C an die Stelle der Markierung in der Formel").arg(inserts));
}

void DescribeVerdict(QLabel* banner)
{
    // An empty banner gets a fixed explanation of what it will tell, so its description is never
    // empty before the first verdict.
    const QString verdict = banner->text().isEmpty()
                                ? QStringLiteral("Sagt, ob der Betrag des letzten Glieds h\u00F6chstens 2 ist")
                                : banner->text();
    // An unchanged description returns early, so a sync that leaves the verdict alone does not
    // make the reader announce it again.
    if (banner->accessibleDescription() == verdict) return;
    banner->setAccessibleDescription(verdict);
    QAccessibleEvent changed(banner, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TForm2::DescribeForScreenReaders()
{
    Describe(Edit3, QStringLiteral("Realteil von c"), QStringLiteral("Konstante c der Folge, Realteil"));
    Describe(Edit4, QStringLiteral("Imagin\u00E4rteil von c"), QStringLiteral("Konstante c der Folge, Imagin\u00E4rteil"));
    Describe(Edit1, QStringLiteral("Realteil von z"),
             QStringLiteral("Startwert z, Realteil; eine \u00C4nderung beginnt die Zahlenfolge neu"));
    Describe(Edit2, QStringLiteral("Imagin\u00E4rteil von z"),
             QStringLiteral("Startwert z, Imagin\u00E4rteil; eine \u00C4nderung beginnt die Zahlenfolge neu"));
    Describe(Edit7, QStringLiteral("Formel f(z,c)"),
             QStringLiteral("Die Funktionsgleichung; die Tasten darunter setzen ihre Zeichen an die Markierung"));
    Describe(BitBtn1, QStringLiteral("Reset"), QStringLiteral("Setzt die Formel auf z^2+c zur\u00FCck"));
    Describe(Edit5, QStringLiteral("Ergebnis, Realteil"), QStringLiteral("Realteil von f(z,c) nach \u201E1. Rechne\u201C"));
    Describe(Edit6, QStringLiteral("Ergebnis, Imagin\u00E4rteil"),
             QStringLiteral("Imagin\u00E4rteil von f(z,c) nach \u201E1. Rechne\u201C"));
    Describe(Button1, QStringLiteral("1. Rechne"), QStringLiteral("Berechnet f(z,c) einmal und zeigt das Ergebnis"));
    Describe(Button3, QStringLiteral("2. \u00DCbertrag"),
             QStringLiteral("H\u00E4ngt das Ergebnis als n\u00E4chstes Glied an die Zahlenfolge an und macht es zum neuen z"));
    Describe(ListBox1, QStringLiteral("Zahlenfolge"), QStringLiteral("Die Glieder z0, z1, \u2026 der Folge"));
    Describe(ListBox2, QStringLiteral("Betrag"), QStringLiteral("Die Betr\u00E4ge der Glieder der Folge"));
    // The banner gets only its name here; its description comes from DescribeVerdict, which
    // SyncView calls again whenever the text changes.
    Panel3->setAccessibleName(QStringLiteral("Mandelbrot-Kriterium"));
    DescribeVerdict(Panel3);
}

}  // namespace orbitula
