#pragma once
// A list its owner may change while walking it: additions and removals wait for
// ApplyDelayCommand.
#include <cstddef>
#include <memory>
#include <vector>

namespace Quillon {

class IDelayItem {
public:
    virtual ~IDelayItem() = default;
    virtual bool IsDestroyed() const = 0;
    virtual void SetDestroyed(bool destroyed) = 0;
};

class DelayItem : public IDelayItem {
public:
    bool IsDestroyed() const override { return destroyed_; }
    void SetDestroyed(bool destroyed) override { destroyed_ = destroyed; }

private:
    bool destroyed_ = false;
};

template <class T> class DelayList {
public:
    using Item = std::shared_ptr<T>;

    void DelayAdd(Item item) { toAdd_.push_back(std::move(item)); }
    void DelayRemove(const Item& item) { item->SetDestroyed(true); }
    void DelayRemoveAt(std::size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Drops the destroyed items (the rest keep their order), then appends the queued ones.
    void ApplyDelayCommand() {
        std::erase_if(items_, [](const Item& item) { return item->IsDestroyed(); });
        for (Item& item : toAdd_)
            items_.push_back(std::move(item));
        toAdd_.clear();
    }

    const std::vector<Item>& Items() const noexcept { return items_; }
    std::size_t Count() const noexcept { return items_.size(); }
    const Item& operator[](std::size_t i) const { return items_[i]; }

private:
    std::vector<Item> items_;
    std::vector<Item> toAdd_;
};

} // namespace Quillon
