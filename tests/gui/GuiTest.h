// tests/gui/GuiTest.h: what the window test programs share: showing a window
// the way a user meets it, retyping a field, and a main that runs several test objects.
#pragma once

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "qtkit/AppFrame.h"

namespace orbitula::test {

/// Shows the window and waits until it is the active one.
inline bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/// Replaces the field's whole text by typing, as a user would.
inline void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

/// The rows of a list view and their texts.
inline int Rows(const QAbstractItemView* list) { return list->model()->rowCount(); }
inline QModelIndex Row(const QAbstractItemView* list, int row) { return list->model()->index(row, 0); }
inline QString RowText(const QAbstractItemView* list, int row) { return Row(list, row).data().toString(); }
inline QStringList RowTexts(const QAbstractItemView* list)
{
    QStringList out;
    for (int i = 0; i < Rows(list); ++i) out << RowText(list, i);
    return out;
}
/// The current row, -1 for none.
inline int CurrentRow(const QAbstractItemView* list) { return list->currentIndex().isValid() ? list->currentIndex().row() : -1; }
inline void SetCurrentRow(QAbstractItemView* list, int row) { list->setCurrentIndex(Row(list, row)); }

template <class Suite>
int RunSuite(int argc, char** argv)
{
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

/// Runs each test object in turn, in order, under one application object;
/// non-zero when any failed.
template <class... Suites>
int RunSuites(int argc, char** argv)
{
    TApplication app(argc, argv);
    int failed = 0;
    ((failed |= RunSuite<Suites>(argc, argv)), ...);
    return failed;
}

}  // namespace orbitula::test
