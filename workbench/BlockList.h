// workbench/BlockList.h: a list that grows in fixed blocks.
#pragma once

#include <cstddef>
#include <vector>

namespace orbitula {

/// Appending never moves what is stored, so a list of a million members grows
/// without a second copy of itself in memory, and wastes at most one block.
template <typename T, std::size_t BlockSize = 32768>
class TBlockList {
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_blocks[i / BlockSize][i % BlockSize]; }

    void push_back(const T& value)
    {
        if (m_size % BlockSize == 0) m_blocks.emplace_back(BlockSize);
        m_blocks[m_size / BlockSize][m_size % BlockSize] = value;
        ++m_size;
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    std::vector<std::vector<T>> m_blocks;
    std::size_t m_size = 0;
};

}  // namespace orbitula
