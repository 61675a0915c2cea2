#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// A small random source with its own arithmetic, so a seed gives the same
// workspace with every compiler and standard library.
class SeedRandom
{
public:
    explicit SeedRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number from lo to hi, both included.
    int between(int lo, int hi)
    {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    // True with the given chance in percent.
    bool percent(int chance) { return between(1, 100) <= chance; }

    template <typename T> const T &pick(std::span<const T> items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

    // A braced upper-case GUID text, as the planner gives each new event:
    // 38 characters written to out.
    void guid(char out[38])
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        const std::uint64_t halves[2] = {next(), next()};
        int pos = 0;
        out[pos++] = '{';
        for (int i = 0; i < 32; ++i) {
            if (i == 8 || i == 12 || i == 16 || i == 20)
                out[pos++] = '-';
            const std::uint64_t half = halves[i / 16];
            out[pos++] = digits[(half >> (60 - 4 * (i % 16))) & 0xF];
        }
        out[pos] = '}';
    }

private:
    std::uint64_t state;
};
