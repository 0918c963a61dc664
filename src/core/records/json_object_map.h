#pragma once
// The object type of the general JSON reader: tsl::ordered_map kept in a vector, so that members
// stay in insertion order and parsing and looking up stay linear in the number of keys. A repeated
// key keeps its first place and takes the later value (the parser assigns through operator[]).
//
// nlohmann's iterators need `it->second` writable, which tsl's iterators refuse (they guard the
// key); this type hands out iterators of the vector of members instead. Keys are never changed
// through them.
#include <tsl/ordered_map.h>

#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolmo {

struct JsonKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap {
    static_assert(std::is_same_v<Key, std::string>, "keys are texts");
    using PairAllocator = typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>;
    using Members = std::vector<std::pair<Key, T>, PairAllocator>;
    using Map = tsl::ordered_map<Key, T, JsonKeyHash, std::equal_to<>, PairAllocator, Members>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Members::value_type;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using allocator_type = Allocator;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = typename Members::iterator;
    using const_iterator = typename Members::const_iterator;
    using key_compare = std::equal_to<>;

    JsonObjectMap() { map_.max_load_factor(kMaxLoad); }
    template <class It>
    JsonObjectMap(It first, It last) : JsonObjectMap() {
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init) : JsonObjectMap() { insert(init.begin(), init.end()); }

    iterator begin() noexcept { return members().begin(); }
    iterator end() noexcept { return members().end(); }
    const_iterator begin() const noexcept { return map_.values_container().begin(); }
    const_iterator end() const noexcept { return map_.values_container().end(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return map_.empty(); }
    size_type size() const noexcept { return map_.size(); }
    size_type max_size() const noexcept { return map_.max_size(); }
    void clear() noexcept { map_.clear(); }

    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        firstBuckets();
        auto [it, added] = map_.try_emplace(Key(std::forward<K>(key)), std::forward<Args>(args)...);
        return {toOurs(it), added};
    }
    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(std::move(value.first), std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, value.second); }
    template <class It, class = std::enable_if_t<std::is_convertible_v<
                            typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    T& operator[](const Key& key) {
        firstBuckets();
        return map_[key];
    }
    T& operator[](Key&& key) {
        firstBuckets();
        return map_[std::move(key)];
    }
    template <class K,
              std::enable_if_t<
                  std::is_convertible_v<const K&, std::string_view> && !std::is_same_v<std::decay_t<K>, Key>, int> = 0>
    T& operator[](K&& key) {
        const auto it = map_.find(std::string_view(key));
        if (it != map_.end()) return toOurs(it)->second;
        return (*this)[Key(std::string_view(key))];
    }

    template <class K>
    T& at(const K& key) {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K>
    const T& at(const K& key) const {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }

    iterator find(std::string_view key) { return toOurs(map_.find(key)); }
    const_iterator find(std::string_view key) const { return toOurs(map_.find(key)); }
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
        return map_.count(std::string_view(key));
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type erase(const K& key) {
        return map_.erase(std::string_view(key));
    }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        const difference_type at = first - cbegin();
        map_.erase(map_.nth(static_cast<size_type>(at)), map_.nth(static_cast<size_type>(last - cbegin())));
        return begin() + at;
    }

    // In member order, as nlohmann's own ordered map compares.
    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a.map_.values_container() == b.map_.values_container();
    }
    friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a.map_.values_container() <=> b.map_.values_container();
    }
    friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a.map_.values_container() < b.map_.values_container();
    }

private:
    // A low load keeps robin-hood shifts short on wide objects; a small object takes its first
    // buckets at once instead of growing through 1, 2 and 4 (an empty one takes none).
    static constexpr float kMaxLoad = 0.4f;
    static constexpr std::size_t kFirstBuckets = 8;
    void firstBuckets() {
        if (map_.bucket_count() == 0) map_.rehash(kFirstBuckets);
    }

    // The map's own vector: this object is not const, so neither is the vector.
    Members& members() noexcept { return const_cast<Members&>(map_.values_container()); }
    iterator toOurs(typename Map::iterator it) { return begin() + (it - map_.begin()); }
    const_iterator toOurs(typename Map::const_iterator it) const { return begin() + (it - map_.cbegin()); }

    Map map_;
};

}  // namespace tolmo
