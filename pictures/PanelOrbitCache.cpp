/*
 * Keeps one drawn TOrbitLayer and the inputs it was drawn from: members pointer, generation,
 * member count, shown count and view. SetOrbit and SetShown only record new inputs and report
 * whether they differ. Layer redraws lazily, only when something differs from the last drawing.
 * MemberAt goes through Layer, so the hit test works on the very dots that are painted. Only the
 * pointer is kept, and the list it points at is read again on each Layer call.
 */
#include "pictures/PanelOrbitCache.h"

#include <algorithm>

namespace orbitula {

bool TPanelOrbitCache::SetOrbit(const TPoints* members, std::uint64_t generation)
{
    const std::size_t count = members ? members->size() : 0;
    // Answers false only when a valid layer already shows this pointer, generation and size. A
    // list that grew under the same generation has a new size and reports true.
    if (members == m_members && generation == m_generation && count == m_layerAll && m_layerValid) return false;
    m_members = members;
    m_generation = generation;
    return true;
}

bool TPanelOrbitCache::SetShown(std::size_t count)
{
    // SIZE_MAX is the "all" value. Shown() clamps it to the list size, so it never indexes past
    // the end.
    if (count == m_shown) return false;
    m_shown = count;
    return true;
}

const TOrbitLayer& TPanelOrbitCache::Layer(const TPlaneView& view)
{
    // Without members the stored layer is returned as it is, with nothing drawn.
    if (!m_members) return m_layer;
    // The colours follow the number of all members, the sizes and opacities the number drawn.
    if (m_layerValid && m_layerCount == Shown() && m_layerAll == m_members->size() && m_layerGeneration == m_generation
        && m_layerView == view) {
        return m_layer;
    }
    // Draws with the whole list but only the first Shown() members. This is why both counts are
    // part of the cache key.
    m_layer.Draw(*m_members, view, Shown());
    m_layerCount = Shown();
    m_layerAll = m_members->size();
    m_layerGeneration = m_generation;
    m_layerView = view;
    m_layerValid = true;
    return m_layer;
}

std::int64_t TPanelOrbitCache::MemberAt(QPoint pixel, const TPlaneView& view)
{
    // Empty covers both null members and a replay at zero shown, so -1 comes back without drawing
    // anything.
    if (Empty()) return -1;
    return Layer(view).MemberAt(pixel.x(), pixel.y());
}

}  // namespace orbitula
