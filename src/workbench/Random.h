#pragma once

// The program's one random generator: seeded once at start-up (tests choose
// the seed), every draw an integer between two bounds inclusive.

#include <cstdint>
#include <random>

namespace csb {

class Random {
public:
    void seed(unsigned value) { m_engine.seed(value); }

    // An integer from a to b inclusive (a <= b). The mapping is our own
    // rather than std::uniform_int_distribution, whose results differ between
    // standard libraries: a seed gives the same draws on every platform.
    int draw(int a, int b) {
        if (b <= a) return a;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
        const std::uint64_t range = std::uint64_t{1} << 32;  // the engine gives 32 bits
        const std::uint64_t limit = range - range % span;    // reject the biased tail
        std::uint64_t x;
        do {
            x = m_engine();
        } while (x >= limit);
        return static_cast<int>(a + static_cast<std::int64_t>(x % span));
    }

private:
    std::mt19937 m_engine{5489u};
};

}  // namespace csb
