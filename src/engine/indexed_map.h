#pragma once
// The member container of the engine's dynamic value: members stay in the
// order they were added (records rely on it), and a record with more than a
// handful of members also keeps a hash index of positions, so that loading
// and looking up stay linear however many members a file holds. Small
// records, the common case, are searched in place and allocate nothing more.
//
// It has the shape the JSON library asks of an object type (as its own
// insertion-ordered map does); every way the library changes the members is
// covered here, so the index never falls out of step.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hvx {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct IndexedMap : std::vector<std::pair<const Key, T>, Allocator> {
    static_assert(std::is_convertible_v<const Key&, std::string_view>, "keys are texts");

    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    // Records up to this size are searched in place.
    static constexpr size_type kIndexFrom = 8;

    IndexedMap() noexcept(noexcept(Container())) : Container{} {}
    explicit IndexedMap(const Allocator& alloc) : Container{alloc} {}
    template <class It> IndexedMap(It first, It last, const Allocator& alloc = Allocator()) : Container{alloc} {
        for (; first != last; ++first) insert(*first);
    }
    IndexedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : Container{alloc} {
        for (const auto& v : init) insert(v);
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    std::pair<iterator, bool> emplace(K&& key, T&& t) {
        if (auto it = find(key); it != this->end()) return {it, false};
        Container::emplace_back(std::forward<K>(key), std::move(t));
        added();
        return {std::prev(this->end()), true};
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const T& operator[](const K& key) const {
        return at(key);
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    T& at(const K& key) {
        auto it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const T& at(const K& key) const {
        auto it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type erase(const K& key) {
        auto it = find(key);
        if (it == this->end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        if (first == last) return first;
        const auto gone = std::distance(first, last);
        const auto offset = std::distance(Container::begin(), first);
        // Keys are const: the later members are rebuilt in place, one step down.
        for (auto it = first; std::next(it, gone) != Container::end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, gone))};
        }
        Container::resize(this->size() - static_cast<size_type>(gone));
        reindex();
        return Container::begin() + offset;
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    size_type count(const K& key) const {
        return find(key) == this->end() ? 0 : 1;
    }

    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    iterator find(const K& key) {
        return Container::begin() + static_cast<std::ptrdiff_t>(position(key));
    }
    template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
    const_iterator find(const K& key) const {
        return Container::begin() + static_cast<std::ptrdiff_t>(position(key));
    }

    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
    std::pair<iterator, bool> insert(const value_type& value) {
        if (auto it = find(value.first); it != this->end()) return {it, false};
        Container::push_back(value);
        added();
        return {std::prev(this->end()), true};
    }
    template <class It, std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<It>::iterator_category,
                                                               std::input_iterator_tag>,
                                         int> = 0>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }

    void clear() noexcept {
        Container::clear();
        slots_.clear();
    }
    void swap(IndexedMap& other) noexcept {
        Container::swap(other);
        slots_.swap(other.slots_);
    }

    // The container's own growing and shrinking would bypass the index.
    void push_back(const value_type&) = delete;
    void pop_back() = delete;
    void resize(size_type) = delete;
    template <class... A> void emplace_back(A&&...) = delete;

private:
    static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The member's position, or size() when there is none.
    size_type position(std::string_view key) const {
        const size_type n = this->size();
        if (slots_.empty()) {
            for (size_type i = 0; i < n; ++i)
                if (std::string_view(Container::operator[](i).first) == key) return i;
            return n;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hash_of(key) & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) return n;
            if (std::string_view(Container::operator[](slot - 1).first) == key) return slot - 1;
        }
    }

    void place(size_type i) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hash_of(Container::operator[](i).first) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }

    // Rebuilds the index for the present members (none while small).
    void reindex() {
        slots_.clear();
        const size_type n = this->size();
        if (n <= kIndexFrom) return;
        std::size_t cap = 16;
        while (cap < n * 2) cap *= 2;
        slots_.assign(cap, 0);
        for (size_type i = 0; i < n; ++i) place(i);
    }

    // After the last member was appended: kept at most half full.
    void added() {
        const size_type n = this->size();
        if (n <= kIndexFrom) return;
        if (slots_.empty() || n * 2 > slots_.size()) return reindex();
        place(n - 1);
    }

    std::vector<std::uint32_t> slots_; // position + 1, 0 for a free slot
};

} // namespace hvx
