// The picture window's "Folge" view on Qt's offscreen platform: it follows
// the lists, points and entries select each other, the cobweb is offered
// only for real sequences, and the window names the lists' cycle.
#include <memory>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include "pictures/Cobweb.h"
#include "pictures/CycleText.h"
#include "pictures/PictureWindow.h"
#include "pictures/PlanePanel.h"
#include "pictures/SequencePlot.h"
#include "pictures/SequenceView.h"
#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"

using namespace orbitula;
using namespace orbitula::test;

class SequenceViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TForm2> form;
    std::unique_ptr<test::SeparatorScope> separator;
    TPictureWindow* window = nullptr;

    // Looks the child up by object name on each call, so it returns nullptr when the form has no
    // such child, and a test that dereferences it then fails hard.
    QLineEdit* Edit(const char* name) const { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    QAbstractItemView* List(const char* name) const { return form->findChild<QAbstractItemView*>(QLatin1String(name)); }
    // The view is reached through the picture window each time, so it always belongs to the window
    // opened in init.
    TSequenceView& Folge() const { return window->SequenceView(); }
    TSequencePlot& Plot() const { return Folge().Plot(); }
    QString CycleStatus() const { return window->findChild<QLabel*>(QStringLiteral("CycleStatus"))->text(); }
    void Click(const char* button) { QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
    void Retype(const char* name, const QString& text) { test::Retype(Edit(name), text); }
    // Edit3 gets the real part and Edit4 the imaginary part. The tests type them with a comma, as
    // in "0,3", to match the separator set in init.
    void TypeC(const QString& re, const QString& im)
    {
        Retype("Edit3", re);
        Retype("Edit4", im);
    }
    // One transfer is a click on Button1 followed by one on Button3. In
    // followsTransfersAndRestarts, each transfer adds one drawn member: one member at the start,
    // four after Transfers(3).
    void Transfers(int count)
    {
        for (int i = 0; i < count; ++i) {
            Click("Button1");
            Click("Button3");
        }
    }
    // The members the plot draws: the first n whose point picks itself.
    static bool Drawn(const TSequencePlot& plot, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (plot.MemberAt(plot.PointOf(i)) != i) return false;
        }
        // PointOf gives (-1, -1) for a member the plot does not draw. This last check makes the
        // count exact, so Drawn(plot, 4) fails when a fifth member is drawn too.
        return plot.PointOf(n) == QPointF(-1, -1);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The comma scope is made before the form and dropped after it in cleanup, so the form
        // never runs without it.
        separator = std::make_unique<test::SeparatorScope>(u',');
        form = std::make_unique<TForm2>();
        QVERIFY(test::ShowActive(form.get()));
        // F3 on the form opens the picture window, which Pictures() then returns. The wait for
        // exposure comes before any of its children are touched.
        QTest::keyClick(form.get(), Qt::Key_F3);
        window = form->Pictures();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(60);  // quick pictures
        window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"))->setChecked(true);
        QVERIFY(Folge().isVisible());
        // Lets pending events run, so the view reflects the checked box before a test reads the
        // plot.
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init. The window pointer is cleared because it points
        // into the form just destroyed.
        form.reset();
        separator.reset();
        window = nullptr;
    }

    void smallWindowKeepsTheViewOffThePlanes()
    {
        // Made smaller than planes and view together need, with the view shown
        // and after it was hidden and shown again.
        auto* choice = window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"));
        window->resize(520, 420);
        QCoreApplication::processEvents();
        // Hiding and showing the view between the two resizes also checks the layout after a fresh
        // show, not only after the first one.
        choice->setChecked(false);
        choice->setChecked(true);
        window->resize(520, 420);
        QCoreApplication::processEvents();
        const QRect view = Folge().geometry();
        for (const char* plane : {"ZPlane", "CPlane"}) {
            const QRect panel = window->findChild<QWidget*>(QLatin1String(plane))->geometry();
            // Each plane panel must end above the view's top edge and still keep at least
            // MinimumSide of height.
            QVERIFY2(panel.bottom() < view.top(), plane);
            QVERIFY2(panel.height() >= TPlanePanel::MinimumSide, plane);
        }
        QVERIFY(window->rect().contains(view));
        QVERIFY(window->height() >= window->minimumHeight());
    }

    void followsTransfersAndRestarts()
    {
        // A fresh form draws one member only, z0.
        QVERIFY(Drawn(Plot(), 1));
        TypeC(QStringLiteral("-1"), QStringLiteral("0,3"));
        Transfers(3);
        QVERIFY(Drawn(Plot(), 4));
        // The reset drops back to one drawn member. Two more transfers then give three.
        form->reset1Click();  // "Alles zurücksetzen"
        QVERIFY(Drawn(Plot(), 1));
        Transfers(2);
        QVERIFY(Drawn(Plot(), 3));
        // Hidden, it keeps still; shown again it has caught up.
        window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"))->setChecked(false);
        Transfers(2);
        window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"))->setChecked(true);
        QVERIFY(Drawn(Plot(), 5));
    }

    void pointsAndEntriesSelectEachOther()
    {
        TypeC(QStringLiteral("-1"), QStringLiteral("0,3"));
        Transfers(4);
        // A click on member 2's point must select row 2 in both lists and mark member 2 in the
        // plot and the z-plane. QTRY_COMPARE keeps processing events until the list row arrives.
        QTest::mouseClick(&Plot(), Qt::LeftButton, {}, Plot().PointOf(2).toPoint());
        QTRY_COMPARE(CurrentRow(List("ListBox1")), 2);
        QCOMPARE(CurrentRow(List("ListBox2")), 2);
        QCOMPARE(Plot().Selected(), std::int64_t{2});
        QCOMPARE(window->ZPlane().Selected(), std::int64_t{2});

        // The other direction: choosing a row in either list moves the plot's mark to that member.
        SetCurrentRow(List("ListBox2"), 4);
        QCOMPARE(Plot().Selected(), std::int64_t{4});
        SetCurrentRow(List("ListBox1"), 1);
        QCOMPARE(Plot().Selected(), std::int64_t{1});
        // A restart of the lists drops the mark.
        Retype("Edit1", QStringLiteral("0"));
        // -1 stands for no marked member.
        QCOMPARE(Plot().Selected(), std::int64_t{-1});
    }

    void cobwebOnlyForRealSequences()
    {
        // The choice stays in place, but its tooltip ends with the reason the cobweb is refused.
        QCheckBox& choice = Folge().CobwebChoice();
        // The default c is not real.
        QVERIFY(!choice.isEnabled());
        QVERIFY(choice.toolTip().endsWith(QStringLiteral("c ist nicht reell")));
        // With c = -1,3 + 0i, both c and the default z are real, so the choice becomes enabled.
        TypeC(QStringLiteral("-1,3"), QStringLiteral("0"));
        QVERIFY(choice.isEnabled());
        choice.setChecked(true);
        QVERIFY(Folge().CobwebShown());
        QVERIFY(Folge().Cobweb().isVisible());
        // Six transfers give members 0 to 6. Clicking the cobweb's point of member 3 selects row
        // 3, just as the plot does.
        Transfers(6);
        TCobwebPlot& cobweb = Folge().Cobweb();
        QTest::mouseClick(&cobweb, Qt::LeftButton, {}, cobweb.PointOf(3).toPoint());
        QTRY_COMPARE(CurrentRow(List("ListBox1")), 3);
        SetCurrentRow(List("ListBox2"), 5);
        QCOMPARE(window->ZPlane().Selected(), std::int64_t{5});

        // An imaginary part in z takes the cobweb away (the choice stays for later).
        Retype("Edit2", QStringLiteral("0,5"));
        QVERIFY(!choice.isEnabled());
        QVERIFY(choice.toolTip().endsWith(QStringLiteral("z ist nicht reell")));
        QVERIFY(!Folge().CobwebShown());
        QVERIFY(!Folge().Cobweb().isVisible());
        // z is real again, and because the choice stayed checked, the cobweb comes back without a
        // click.
        Retype("Edit2", QStringLiteral("0"));
        QVERIFY(Folge().CobwebShown());
        // A c that is no number yet.
        Retype("Edit3", QStringLiteral("-"));
        QVERIFY(choice.toolTip().endsWith(QStringLiteral("c ist keine Zahl")));
    }

    void cobwebNamesTheFirstComplexMember()
    {
        TPoints members;
        // Members -4, 2i, -4: the second one, z1, is the first with an imaginary part.
        for (const TPoint& z : {TPoint{-4, 0}, TPoint{0, 2}, TPoint{-4, 0}}) members.push_back(z);
        TRealMembers real;
        real.Follow(members, 1);
        QVERIFY(CobwebRefusal(TComplex{-4, 0}, TComplex{0, 0}, real).endsWith(QStringLiteral("z1 ist nicht reell")));
        // An empty refusal text means the cobweb is allowed. Here c and z are real and there are
        // no members.
        QVERIFY(CobwebRefusal(TComplex{-4, 0}, TComplex{0, 0}, TRealMembers()).isEmpty());
        // Where the formula has no value (here: the square overflows) the graph has no point, and only there.
        const auto graph = SampleGraph(u"z*z+c", {-0.5, 0}, -1e200, 1e200, 3);
        // The three samples fall at -1e200, 0 and 1e200. At both ends z*z overflows, so there is
        // no value. At 0, the value is 0·0 + (-0.5) = -0.5.
        QVERIFY(!graph[0] && graph[1] && !graph[2]);
        QCOMPARE(*graph[1], -0.5);
    }

    void cycleTexts()
    {
        // With c = -0,12 + 0,75i and 34 transfers, the lists end in a cycle of length 3 that
        // starts at z31.
        TypeC(QStringLiteral("-0,12"), QStringLiteral("0,75"));
        Transfers(34);
        QCOMPARE(CycleStatus(), QStringLiteral("Periode 3 ab z31"));
        // After the reset the lists are too short for a cycle, so the label goes empty.
        form->reset1Click();  // z0 = 0 again
        QCOMPARE(CycleStatus(), QString());
        TypeC(QStringLiteral("-0,1"), QStringLiteral("0,1"));
        Transfers(28);
        // Two findings are joined with a middle dot: a period of 2 reached from z26, and an
        // approach towards period 1.
        QCOMPARE(CycleStatus(), QStringLiteral("Periode 2 ab z26 \u00B7 n\u00E4hert sich Periode 1"));
        // Without a reached cycle, only the approach part is written.
        QCOMPARE(CycleText(nullptr, 3), QStringLiteral("n\u00E4hert sich Periode 3"));
    }
};

int main(int argc, char** argv) { return test::RunSuites<SequenceViewTest>(argc, argv); }

#include "SequenceViewTest.moc"
