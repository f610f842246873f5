/*
 * Builds indexed keys by writing each number into a small stack buffer, then appending the pieces
 * to a string reserved at its final length.
 */
#include "base/StoreKey.h"

#include <charconv>

namespace {

// Decimal text of a number, with a '-' for negative ones, as "%d" writes it.
struct Decimal {
    explicit Decimal(int value) { size = static_cast<size_t>(std::to_chars(text, text + sizeof text, value).ptr - text); }
    std::string_view View() const { return {text, size}; }
    // Holds the longest 32-bit value, "-2147483648" with 11 characters; to_chars adds no
    // terminating zero, so size marks the end.
    char text[12];
    size_t size;
};

} // namespace

std::string IndexedKey(std::string_view base, int index)
{
    const Decimal n(index);
    std::string key;
    key.reserve(base.size() + 1 + n.size);
    key.append(base).append(1, '_').append(n.View());
    return key;
}

std::string IndexedKey(std::string_view base, int first, int second)
{
    const Decimal a(first), b(second);
    std::string key;
    key.reserve(base.size() + 2 + a.size + b.size);
    key.append(base).append(1, '_').append(a.View()).append(1, '_').append(b.View());
    return key;
}
