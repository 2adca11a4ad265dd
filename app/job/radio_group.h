#pragma once

namespace tf {

// Radio buttons of one group, or a radio-group control: the item index of the one checked, -1 for none.
template <int N>
class RadioGroup {
    static_assert(N > 0);

public:
    static constexpr int Count = N;

    constexpr RadioGroup() = default;
    constexpr explicit RadioGroup(int itemIndex) { SetItemIndex(itemIndex); }

    constexpr int ItemIndex() const { return index_; }
    // As the radio-group control takes an index: past the last item checks the last one, below 0 none.
    constexpr void SetItemIndex(int itemIndex) {
        index_ = itemIndex < 0 ? -1 : (itemIndex >= N ? N - 1 : itemIndex);
    }

    constexpr bool Checked(int item) const { return item >= 0 && item == index_; }
    // As a radio button takes its check: on unchecks the others of the group; off unchecks only this
    // button and checks no other, so a group can end with none checked. Items outside the group do nothing.
    constexpr void SetChecked(int item, bool on) {
        if (item < 0 || item >= N)
            return;
        if (on)
            index_ = item;
        else if (index_ == item)
            index_ = -1;
    }

    constexpr bool operator==(const RadioGroup&) const = default;

private:
    int index_ = -1;
};

}  // namespace tf
