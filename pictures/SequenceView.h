// pictures/SequenceView.h: the picture window's third view, "Folge": |z_n|
// over n (optionally Re and Im) with the lists' cycle, and beside it, for a
// real sequence, the cobweb diagram when chosen. Points and list entries are linked as the orbit's
// dots are.
#pragma once

#include <cstdint>

#include <QWidget>

#include "workbench/Workbench.h"

class QCheckBox;

namespace orbitula {

class TCobwebPlot;
class TSequencePlot;

class TSequenceView : public QWidget {
    Q_OBJECT

public:
    explicit TSequenceView(QWidget* parent);

    /// Brings the diagrams in line with the workbench; costs the members appended since the last call.
    void Follow(const TWorkbench& workbench);
    /// Marks member n (-1: none).
    void SetSelected(std::int64_t member);

    TSequencePlot& Plot() const { return *m_plot; }
    TCobwebPlot& Cobweb() const { return *m_cobweb; }
    QCheckBox& CobwebChoice() const { return *m_cobwebChoice; }
    /// Whether the cobweb is what shows (chosen, and the sequence is real).
    bool CobwebShown() const;

signals:
    void MemberClicked(std::int64_t member);
    void Hovered(const QString& status);

private:
    void ShowChosen();

    TSequencePlot* m_plot;
    TCobwebPlot* m_cobweb;
    QCheckBox* m_parts;
    QCheckBox* m_cobwebChoice;
};

}  // namespace orbitula
