/*
 * Does exact arithmetic on non-negative integers held as 64-bit limbs, least significant first,
 * within a fixed capacity. A size counts the limbs in use, and steps that can leave zero limbs at
 * the top end in Trim, so zero has size 0 and two numbers of different size compare by size alone.
 * Limbs at or above the size carry no meaning and are written before they are read.
 * Multiplication, shifts and splits work in place; division combines them, shifting copies of both
 * numbers and leaving the remainder in the dividend.
 */
#include "big_integer.h"

#include "powers_of_ten.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace numtext::detail
{
namespace
{

// 5^(27i) for i from 1 to 9 (5^243, 565 bits), exactly.
struct TPowerOfFive27
{
    std::array<std::uint64_t, 9> limbs;
    std::size_t size;
};
// Built at compile time by multiplying a running power by 5^27 once per entry, so entry i - 1
// holds 5^(27i).
constexpr std::array<TPowerOfFive27, kFiveStep / kMaxFivePower64> kPowersOfFive27 = []
{
    std::array<TPowerOfFive27, kFiveStep / kMaxFivePower64> powers{};
    TPowerOfFive27 power{{1}, 1};
    for (auto &entry : powers)
    {
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < power.size; ++k)
        {
            const calc::TUint128 product =
                calc::Multiply64(power.limbs[k], kSmallPowersOfFive[kMaxFivePower64]) + calc::TUint128{carry};
            power.limbs[k] = product.low;
            carry = product.high;
        }
        if (carry != 0)
        {
            // The power grows by at most one limb a pass, and the 565 bits of the last entry still
            // fit the nine limbs.
            power.limbs[power.size++] = carry;
        }
        entry = power;
    }
    return powers;
}();

// a * b + c + d, which never overflows: (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1.
calc::TUint128 MultiplyAdd64(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d)
{
#ifdef __SIZEOF_INT128__
    __extension__ using TWide = unsigned __int128;
    const TWide r = static_cast<TWide>(a) * b + c + d;
    return {static_cast<std::uint64_t>(r >> 64), static_cast<std::uint64_t>(r)};
#else
    return calc::Multiply64(a, b) + calc::TUint128{c} + calc::TUint128{d};
#endif
}

} // namespace

TBigInteger::TBigInteger(std::uint64_t value)
{
    if (value != 0)
    {
        limbs_[0] = value;
        size_ = 1;
    }
}

TBigInteger::TBigInteger(const calc::TUint128 &value)
{
    limbs_[0] = value.low;
    limbs_[1] = value.high;
    size_ = 2;
    // A value below 2^64 leaves the upper limb zero, which must not count: 5 ends with size 1, and
    // 0 with size 0.
    Trim();
}

TBigInteger::TBigInteger(const TBigInteger &other) : size_(other.size_)
{
    std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
}

TBigInteger &TBigInteger::operator=(const TBigInteger &other)
{
    size_ = other.size_;
    std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
    return *this;
}

void TBigInteger::MultiplyAdd(std::uint64_t factor, std::uint64_t addend)
{
    // Starting the carry at the addend also covers a number that is zero: the loop does not run,
    // and a non-zero addend becomes its first limb.
    std::uint64_t carry = addend;
    for (std::size_t k = 0; k < size_; ++k)
    {
        const calc::TUint128 product = MultiplyAdd64(limbs_[k], factor, carry, 0);
        limbs_[k] = product.low;
        carry = product.high;
    }
    if (carry != 0)
    {
        assert(size_ < kCapacity);
        limbs_[size_++] = carry;
    }
    Trim(); // a factor of 0 leaves zero limbs
}

// The factor must not point into this number's own limbs, which are overwritten while the factor
// is still being read.
void TBigInteger::MultiplyBy(const std::uint64_t *factor, std::size_t count)
{
    // In place, from the most significant limb down: the product of limb k goes to limbs
    // k and up, where the limbs above k already hold the products of the limbs above it.
    const std::size_t n = size_;
    assert(n + count <= kCapacity);
    std::fill_n(limbs_.begin() + static_cast<std::ptrdiff_t>(n), count, 0);
    for (std::size_t k = n; k-- > 0;)
    {
        const std::uint64_t limb = limbs_[k];
        // The limb's own place receives part of its product, so the old value is saved and cleared
        // first; otherwise it would be added in as well.
        limbs_[k] = 0;
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < count; ++j)
        {
            const calc::TUint128 product = MultiplyAdd64(limb, factor[j], limbs_[k + j], carry);
            limbs_[k + j] = product.low;
            carry = product.high;
        }
        // The partial product stays below the whole one, so the carry ends inside it.
        for (std::size_t j = k + count; carry != 0; ++j)
        {
            limbs_[j] += carry;
            // A sum smaller than what was added has wrapped, so 1 goes on to the next limb.
            carry = limbs_[j] < carry ? 1 : 0;
        }
    }
    size_ = n + count;
    Trim();
}

// For a power from 0 on. Example: 600 = 2 * 256 + 88 and 88 = 3 * 27 + 7, so the number is
// multiplied by 5^7, then 5^81, then 5^512.
void TBigInteger::MultiplyByPowerOfFive(int power)
{
    if (size_ == 0)
    {
        return;
    }
    // 5^power = 5^j * 5^(27i) * 5^(256k): the short factors first, while the number is short.
    int tabled = power / kFiveStep;
    const int rest = power % kFiveStep;
    if (rest % kMaxFivePower64 != 0)
    {
        MultiplyAdd(kSmallPowersOfFive[static_cast<std::size_t>(rest % kMaxFivePower64)], 0);
    }
    if (const int i = rest / kMaxFivePower64; i > 0)
    {
        const auto &power27 = kPowersOfFive27[static_cast<std::size_t>(i - 1)];
        MultiplyBy(power27.limbs.data(), power27.size);
    }
    // A count beyond the table's last index is used up in several multiplications, the largest
    // entry first; body and step take the same minimum, so the count ends at exactly 0.
    for (; tabled > 0; tabled -= std::min(tabled, kLastFiveIndex))
    {
        const auto k = static_cast<std::size_t>(std::min(tabled, kLastFiveIndex) - 1);
        MultiplyBy(&kPowerOfFiveLimbs[kPowerOfFiveStart[k]], kPowerOfFiveSize[k]);
    }
}

void TBigInteger::ShiftLeft(int bits)
{
    if (size_ == 0 || bits == 0)
    {
        return;
    }
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = bits % 64;
    // One limb more than the whole-limb shift is required even where no bits spill into it.
    assert(size_ + whole + 1 <= kCapacity);
    // Whole-limb shifts go apart because the other branch would shift a limb by 64, which is
    // undefined.
    if (part == 0)
    {
        std::copy_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(size_),
                           limbs_.begin() + static_cast<std::ptrdiff_t>(size_ + whole));
    }
    else
    {
        limbs_[size_ + whole] = limbs_[size_ - 1] >> (64 - part);
        // From the top down, so that each limb is read before a shifted one overwrites it.
        for (std::size_t k = size_ - 1; k > 0; --k)
        {
            limbs_[k + whole] = (limbs_[k] << part) | (limbs_[k - 1] >> (64 - part));
        }
        limbs_[whole] = limbs_[0] << part;
        ++size_;
    }
    std::fill_n(limbs_.begin(), whole, 0);
    size_ += whole;
    Trim();
}

// Returns the number divided by 2^bits and keeps the remainder: 0x1234 with bits = 8 returns 0x12
// and leaves 0x34. The number must be below 2^(bits + 64), since higher bits are dropped from
// both.
std::uint64_t TBigInteger::TakeBitsAbove(int bits)
{
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = bits % 64;
    if (whole >= size_)
    {
        return 0;
    }
    std::uint64_t high = limbs_[whole] >> part;
    if (part != 0 && whole + 1 < size_)
    {
        high |= limbs_[whole + 1] << (64 - part);
    }
    limbs_[whole] &= part == 0 ? 0 : (std::uint64_t{1} << part) - 1;
    size_ = whole + 1;
    Trim();
    return high;
}

// Leaves the number modulo 2^bits here and puts the quotient, of any length, in `high`, which must
// be another object. The limb that holds the cut belongs to both parts, so it is copied before it
// is masked.
void TBigInteger::SplitAt(int bits, TBigInteger &high)
{
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = bits % 64;
    if (whole >= size_)
    {
        high.size_ = 0;
        return;
    }
    high.size_ = size_ - whole;
    std::copy(limbs_.begin() + static_cast<std::ptrdiff_t>(whole),
              limbs_.begin() + static_cast<std::ptrdiff_t>(size_), high.limbs_.begin());
    high.ShiftRight(part);
    limbs_[whole] &= part == 0 ? 0 : (std::uint64_t{1} << part) - 1;
    size_ = whole + 1;
    Trim();
}

int Compare(const TBigInteger &a, const TBigInteger &b)
{
    if (a.size_ != b.size_)
    {
        return a.size_ < b.size_ ? -1 : 1;
    }
    // With equal sizes, the highest limb that differs decides.
    for (std::size_t k = a.size_; k-- > 0;)
    {
        if (a.limbs_[k] != b.limbs_[k])
        {
            return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        }
    }
    return 0;
}

// For 0 to 63 bits; whole limbs are left to the caller. It runs upwards because each limb takes
// its new top bits from the still unshifted limb above.
void TBigInteger::ShiftRight(int bits)
{
    if (bits == 0 || size_ == 0)
    {
        return;
    }
    for (std::size_t k = 0; k + 1 < size_; ++k)
    {
        limbs_[k] = (limbs_[k] >> bits) | (limbs_[k + 1] << (64 - bits));
    }
    limbs_[size_ - 1] >>= bits;
    Trim();
}

void TBigInteger::Trim()
{
    while (size_ > 0 && limbs_[size_ - 1] == 0)
    {
        --size_;
    }
}

// Returns the quotient and leaves the remainder in this number. The divisor must not be zero, and
// the quotient must fit 128 bits, because digits above the lowest two are shifted out.
calc::TUint128 TBigInteger::DivideWithSmallQuotient(const TBigInteger &divisor)
{
    // Long division in 64-bit digits, Knuth's algorithm D: both numbers shifted so that the
    // divisor's leading digit has its top bit set, each quotient digit estimated from the
    // leading digits, corrected at most twice, and the divisor times it subtracted.
    calc::TUint128 quotient;
    if (Compare(*this, divisor) < 0)
    {
        return quotient;
    }
    const std::size_t n = divisor.size_;
    const std::size_t m = size_;
    if (n == 1)
    {
        const std::uint64_t d = divisor.limbs_[0];
        std::uint64_t remainder = 0;
        for (std::size_t k = m; k-- > 0;)
        {
            // The remainder so far is below d, so each quotient digit fits 64 bits and the OR
            // below cannot disturb the digit before it.
            const calc::TUint128 digit = calc::DivideBy64({remainder, limbs_[k]}, d, remainder);
            quotient = (quotient << 64) | digit;
        }
        *this = TBigInteger(remainder);
        return quotient;
    }

    // Scaling both numbers by the same power of two leaves the quotient unchanged and scales only
    // the remainder, which is shifted back at the end.
    const int shift = std::countl_zero(divisor.limbs_[n - 1]);
    TBigInteger v = divisor;
    v.ShiftLeft(shift);
    TBigInteger u = *this;
    // The shift can spill into limb m, so the dividend needs one spare limb of capacity.
    u.ShiftLeft(shift);
    // One digit more than the dividend: the top may be 0.
    std::fill(u.limbs_.begin() + static_cast<std::ptrdiff_t>(u.size_),
              u.limbs_.begin() + static_cast<std::ptrdiff_t>(m + 1), 0);
    const std::uint64_t v1 = v.limbs_[n - 1];
    const std::uint64_t v2 = v.limbs_[n - 2];
    // The quotient has at most m - n + 1 digits, found from the top: four limbs by three gives j =
    // 1, then 0.
    for (std::size_t j = m - n + 1; j-- > 0;)
    {
        // The estimate from the two leading digits, at most 2^64 - 1, and its remainder.
        const calc::TUint128 top{u.limbs_[j + n], u.limbs_[j + n - 1]};
        std::uint64_t r = 0;
        calc::TUint128 estimate = calc::DivideBy64(top, v1, r);
        calc::TUint128 rest{r};
        // The leading digit can equal v1, and then the estimate does not fit a digit. It is capped
        // at 2^64 - 1, and its remainder, now v1 plus the lower digit, may need more than 64 bits.
        if (estimate.high != 0)
        {
            estimate = {0, ~std::uint64_t{0}};
            rest = top - calc::Multiply64(estimate.low, v1);
        }
        std::uint64_t digit = estimate.low;
        // The second divisor digit exposes an estimate that is too large. Once the rest reaches
        // 2^64 no product can exceed the right side, so the test stops there.
        while (rest.high == 0 && calc::Multiply64(digit, v2) > calc::TUint128{rest.low, u.limbs_[j + n - 2]})
        {
            --digit;
            rest = rest + calc::TUint128{v1};
        }
        // u[j, j + n] -= digit * v.
        std::uint64_t carry = 0;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const calc::TUint128 product = MultiplyAdd64(digit, v.limbs_[i], carry, 0);
            carry = product.high;
            const std::uint64_t limb = u.limbs_[i + j];
            const std::uint64_t difference = limb - product.low;
            const std::uint64_t result = difference - borrow;
            // The two conditions cannot both hold, since a difference that wrapped is at least 1;
            // the borrow stays 0 or 1.
            borrow = (limb < product.low ? 1 : 0) + (difference < borrow ? 1 : 0);
            u.limbs_[i + j] = result;
        }
        const std::uint64_t limb = u.limbs_[j + n];
        // Compared in 128 bits, because carry plus borrow could wrap in 64.
        const bool negative = calc::TUint128{limb} < calc::TUint128{carry} + calc::TUint128{borrow};
        u.limbs_[j + n] = limb - carry - borrow;
        if (negative)
        {
            // The estimate was one too large: add the divisor back.
            --digit;
            std::uint64_t add_carry = 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                const calc::TUint128 sum =
                    calc::TUint128{u.limbs_[i + j]} + calc::TUint128{v.limbs_[i]} + calc::TUint128{add_carry};
                u.limbs_[i + j] = sum.low;
                add_carry = sum.high;
            }
            // This carry cancels the wrap of the top limb that the subtraction left, so the limb
            // returns to 0.
            u.limbs_[j + n] += add_carry;
        }
        quotient = (quotient << 64) | calc::TUint128{digit};
    }
    // The remainder is u's lowest n digits, shifted back.
    u.size_ = n;
    // The remainder is below the divisor and may have fewer limbs; ShiftRight expects the true top
    // limb.
    u.Trim();
    u.ShiftRight(shift);
    *this = u;
    return quotient;
}

} // namespace numtext::detail
