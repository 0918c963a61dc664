/*
 * Keeps members in a plain vector, in the order they were added, and beside it a table of slots
 * that leads from a key's hash to a member's position. Lookups by key end in position(), which
 * walks the vector while the table is empty and probes the table otherwise. Additions go through
 * emplace, which looks the key up first and then has the new member indexed; erasing rebuilds the
 * index. Since slots hold positions, whatever adds, removes or moves members must bring the table
 * up to date before the next lookup.
 */
#pragma once
// The object type of the general JSON reader: members in insertion order, like nlohmann's
// ordered_map, with a hash index once an object grows past a few members, so that parsing and
// looking up stay linear in the number of keys. A repeated key keeps its first place and takes the
// later value, as with ordered_map.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolmo {

// The pair is rebound from a const key to a plain one because the vector assigns members over each
// other when it erases. The ordering parameter is accepted but plays no part: keys are compared
// for equality.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap
    : public std::vector<std::pair<Key, T>,
                         typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>> {
    static_assert(std::is_same_v<Key, std::string>, "keys are texts");

public:
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<Key, T>,
                                  typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    IndexedOrderedMap() = default;
    template <class It>
    IndexedOrderedMap(It first, It last) {
        insert(first, last);
    }
    IndexedOrderedMap(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }

    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        // A key already present returns its member with false and leaves the arguments unused, so
        // the stored value stays; replacing it takes an assignment through operator[].
        if (auto it = find(std::string_view(key)); it != this->end()) return {it, false};
        Container::emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                                std::forward_as_tuple(std::forward<Args>(args)...));
        indexLast();
        return {std::prev(this->end()), true};
    }

    template <class K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key)).first->second;
    }
    template <class K>
    const T& operator[](K&& key) const {
        // A const map cannot add a member, so a missing key throws here instead of being created.
        return at(std::forward<K>(key));
    }

    template <class K>
    T& at(const K& key) {
        const auto it = find(std::string_view(key));
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K>
    const T& at(const K& key) const {
        const auto it = find(std::string_view(key));
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }

    // position() gives size() for a missing key, which makes this end().
    iterator find(std::string_view key) { return this->begin() + position(key); }
    const_iterator find(std::string_view key) const { return this->begin() + position(key); }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    iterator find(const K& key) {
        return find(std::string_view(key));
    }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const_iterator find(const K& key) const {
        return find(std::string_view(key));
    }

    template <class K>
    size_type count(const K& key) const {
        return find(std::string_view(key)) == this->end() ? 0 : 1;
    }

    // The constraint keeps iterators out of this template, so that erase(it) below reaches the
    // positional overload.
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type erase(const K& key) {
        const auto it = find(std::string_view(key));
        if (it == this->end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        // Taken before the erase, which invalidates the iterators. Erasing the member at 2 of 5
        // returns begin() + 2, the member that was at 3.
        const auto offset = first - this->cbegin();
        Container::erase(first, last);
        // Members behind the gap have moved down, so their slots are stale; the rebuild makes each
        // erase linear in the size of the map.
        reindex();
        return this->begin() + offset;
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(std::move(value.first), std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, value.second); }
    template <class It, class = std::enable_if_t<std::is_convertible_v<
                            typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
    void insert(It first, It last) {
        // Among equal keys in the range the first value wins, since emplace never overwrites.
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    void clear() noexcept {
        Container::clear();
        slots_.clear();
    }

private:
    // Objects this small are searched member by member, with no index.
    static constexpr size_type kLinear = 8;
    static constexpr std::uint32_t kEmpty = 0;  // a slot holds a member's position plus one

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    size_type position(std::string_view key) const {
        if (slots_.empty()) {
            for (size_type i = 0; i < this->size(); ++i)
                if (this->data()[i].first == key) return i;
            return this->size();
        }
        const std::size_t mask = slots_.size() - 1;
        // Linear probing: a taken slot with another key leads to the next one, wrapping at the
        // end. The loop ends because a table at most half full has an empty slot.
        for (std::size_t s = hashOf(key) & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == kEmpty) return this->size();
            if (this->data()[slot - 1].first == key) return slot - 1;
        }
    }

    // Needs a non-empty table with a free slot, and a key not indexed yet.
    void place(size_type i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hashOf(this->data()[i].first) & mask;
        while (slots_[s] != kEmpty) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }

    // Keeps the table at most half full, so that probe runs stay short.
    void indexLast() {
        const size_type n = this->size();
        if (n <= kLinear) return;
        // Also true for an empty table, so the ninth member triggers the first build. That gives
        // 64 slots, enough up to 32 members; the 33rd rebuilds with 256.
        if (slots_.size() < 2 * n) return reindex();
        place(n - 1);
    }

    void reindex() {
        slots_.clear();
        const size_type n = this->size();
        // A map that shrinks to eight members or fewer is left with no table and goes back to the
        // linear walk.
        if (n <= kLinear) return;
        // Capacity stays a power of two, because size minus one serves as the bit mask for hashes.
        std::size_t capacity = 32;
        while (capacity < 4 * n) capacity *= 2;
        slots_.assign(capacity, kEmpty);
        // Only the first of equal keys is indexed, as a member-by-member search would find it.
        for (size_type i = 0; i < n; ++i)
            if (position(this->data()[i].first) == n) place(i);
    }

    std::vector<std::uint32_t> slots_;
};

}  // namespace tolmo
