// pictures/PanelOrbitCache.h: the z-panel's orbit dots, drawn once for each
// state of the lists and view, and shared by painting and the hit test.
#pragma once

#include <cstdint>
#include <vector>

#include <QPoint>

#include "pictures/OrbitLayer.h"
#include "view/PlaneView.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

class TPanelOrbitCache {
public:
    /// The members to draw; `generation` changes whenever they were replaced.
    /// False when that is what the layer already shows.
    bool SetOrbit(const TPoints* members, std::uint64_t generation);
    /// Only the first `count` members (a replay); SIZE_MAX: all. False when unchanged.
    bool SetShown(std::size_t count);
    /// Null or empty: no dots.
    const TPoints* Members() const { return m_members; }
    bool Empty() const { return Shown() == 0; }
    /// How many members are drawn.
    std::size_t Shown() const { return m_members ? std::min(m_members->size(), m_shown) : 0; }
    /// The dots in this view, drawn again only when members or view changed.
    const TOrbitLayer& Layer(const TPlaneView& view);
    /// The member whose dot is topmost at a pixel, or -1.
    std::int64_t MemberAt(QPoint pixel, const TPlaneView& view);

private:
    const TPoints* m_members = nullptr;
    std::uint64_t m_generation = 0;
    std::size_t m_shown = SIZE_MAX;
    std::size_t m_layerCount = 0;
    std::size_t m_layerAll = 0;
    std::uint64_t m_layerGeneration = 0;
    TPlaneView m_layerView;
    bool m_layerValid = false;
    TOrbitLayer m_layer;
};

}  // namespace orbitula
