/*
 * Holds the runtime helpers the nodes share: resetting a run's state, raising errors, range checks
 * and the RND generator.
 */
#include "basic/compiled/machine.h"

#include <climits>
#include <cmath>

void Machine::ClearVariables() {
    // The slot vectors keep their sizes, since slots are indices fixed at compile time; only their
    // contents go back to zero, empty or undefined.
    std::fill(numbers.begin(), numbers.end(), 0.0);
    for (std::string& s : strings)
        s.clear();
    for (auto& array : numberArrays)
        array = {};
    for (auto& array : stringArrays)
        array = {};
    for (auto& function : functions)
        function = {};
    arrayElements = 0;
    functionDepth = 0;
    forStack.clear();
    gosubStack.clear();
    dataPointer = 0;
}

void Fail(BasicErrorCode code) {
    throw BasicError(code);
}

double CheckedNumber(double value) {
    if (!std::isfinite(value)) Fail(BasicErrorCode::Overflow);
    return value;
}

int ToIndex(double value) {
    // NaN fails both tests, and the cast truncates toward zero, so -2.7 gives -2.
    if (!(value > INT_MIN && value < INT_MAX)) Fail(BasicErrorCode::IllegalQuantity);
    return static_cast<int>(value);
}

std::string CheckedString(std::string value) {
    if (value.size() > kMaxStringLength) Fail(BasicErrorCode::StringTooLong);
    return value;
}

// xorshift64*: small, fast, and the same sequence for the same seed.
double NextRandom(Machine& m) {
    uint64_t x = m.rndState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    m.rndState = x;
    // The top 53 bits scaled by 2^-53 give a value in [0, 1).
    return static_cast<double>((x * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

void SeedRandom(Machine& m, uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A zero state would stay zero under xorshift, so it is never stored.
    m.rndState = z ? z : 0x9E3779B97F4A7C15ull;
}
