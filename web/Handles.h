// web/Handles.h: the objects the page holds by number. A number is never
// given out twice, so one kept after its object was closed finds nothing
// rather than a newer object.
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <stdexcept>

namespace orbitula::web {

template <class T>
class THandles {
public:
    /// The new object's number (>= 1).
    int Add(std::unique_ptr<T> object)
    {
        if (m_next == INT_MAX) throw std::length_error("no handle left");
        const int handle = m_next++;
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    /// Null for a number never given out or already closed.
    T* Find(int handle) const
    {
        const auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    /// False for a number never given out or already closed.
    bool Close(int handle) { return m_objects.erase(handle) > 0; }

private:
    std::map<int, std::unique_ptr<T>> m_objects;
    int m_next = 1;
};

}  // namespace orbitula::web
