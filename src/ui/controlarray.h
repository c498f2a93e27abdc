/*
 * Holds pointers to same-named controls in a vector, reached by an index shifted by the lower
 * bound.
 */
#pragma once

#include <QtGlobal>

#include <vector>

namespace ui {

// Controls sharing one name, addressed by their own index range (Text1(0..54), cmdZeilen(1..15)).
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    // With bounds 1 and 15 there are 15 slots, all null until set() fills them.
    ControlArray(int lbound, int ubound)
        : lbound_(lbound), items_(static_cast<std::size_t>(ubound - lbound + 1), nullptr) {}

    T* operator()(int index) const
    {
        Q_ASSERT(contains(index));
        // Index 1 of cmdZeilen(1..15) reads slot 0.
        return items_[static_cast<std::size_t>(index - lbound_)];
    }
    void set(int index, T* item) { items_[static_cast<std::size_t>(index - lbound_)] = item; }
    bool contains(int index) const { return index >= lbound_ && index <= ubound(); }
    int lbound() const { return lbound_; }
    int ubound() const { return lbound_ + static_cast<int>(items_.size()) - 1; }

private:
    int lbound_ = 0;
    std::vector<T*> items_;
};

}  // namespace ui
