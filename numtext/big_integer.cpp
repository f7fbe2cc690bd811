#include "numtext/big_integer.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace numtext::detail
{
namespace
{

// 5^27, the largest power of five below 2^63.
constexpr int kFiveStep = 27;
constexpr std::uint64_t kFiveToTheStep = 7450580596923828125;

} // namespace

TBigInteger::TBigInteger(std::uint64_t value)
{
    while (value != 0)
    {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void TBigInteger::MultiplyAdd(std::uint64_t factor, std::uint64_t addend)
{
    // Each limb times a factor below 2^63, plus a carry below 2^64, is below 2^96: the carry
    // to the next limb stays below 2^64.
    std::uint64_t carry = addend;
    for (auto &limb : limbs_)
    {
        const calc::TUint128 product = calc::Multiply64(limb, factor) + calc::TUint128{carry};
        limb = static_cast<std::uint32_t>(product.low);
        carry = (product >> 32).low;
    }
    for (; carry != 0; carry >>= 32)
    {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    Trim(); // a factor of 0 leaves zero limbs
}

void TBigInteger::MultiplyByPowerOfFive(int power)
{
    for (; power >= kFiveStep; power -= kFiveStep)
    {
        MultiplyAdd(kFiveToTheStep, 0);
    }
    std::uint64_t rest = 1;
    for (; power > 0; --power)
    {
        rest *= 5;
    }
    MultiplyAdd(rest, 0);
}

void TBigInteger::ShiftLeft(int bits)
{
    if (limbs_.empty() || bits == 0)
    {
        return;
    }
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    if (part != 0)
    {
        std::uint32_t carry = 0;
        for (auto &limb : limbs_)
        {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0)
        {
            limbs_.push_back(carry);
        }
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 16
    // GCC 16 at -O3 warns falsely inside libstdc++'s vector::insert that the storage it frees on
    // growing is not the start of an allocation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
    limbs_.insert(limbs_.begin(), whole, 0);
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 16
#pragma GCC diagnostic pop
#endif
}

int TBigInteger::BitLength() const
{
    if (limbs_.empty())
    {
        return 0;
    }
    return static_cast<int>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
}

int Compare(const TBigInteger &a, const TBigInteger &b)
{
    if (a.limbs_.size() != b.limbs_.size())
    {
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t k = a.limbs_.size(); k-- > 0;)
    {
        if (a.limbs_[k] != b.limbs_[k])
        {
            return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        }
    }
    return 0;
}

void TBigInteger::ShiftRight(int bits)
{
    if (bits == 0)
    {
        return;
    }
    std::uint32_t carry = 0;
    for (std::size_t k = limbs_.size(); k-- > 0;)
    {
        const std::uint32_t limb = limbs_[k];
        limbs_[k] = (limb >> bits) | carry;
        carry = limb << (32 - bits);
    }
    Trim();
}

void TBigInteger::Trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
    {
        limbs_.pop_back();
    }
}

calc::TUint128 TBigInteger::DivideWithSmallQuotient(const TBigInteger &divisor)
{
    // Long division in 32-bit digits, Knuth's algorithm D: both numbers shifted so that the
    // divisor's leading digit has its top bit set, each quotient digit estimated from the
    // leading digits, corrected at most twice, and the divisor times it subtracted.
    calc::TUint128 quotient;
    if (Compare(*this, divisor) < 0)
    {
        return quotient;
    }
    const std::size_t n = divisor.limbs_.size();
    const std::size_t m = limbs_.size();
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    if (n == 1)
    {
        const std::uint64_t d = divisor.limbs_[0];
        std::uint64_t remainder = 0;
        for (std::size_t k = m; k-- > 0;)
        {
            const std::uint64_t current = (remainder << 32) | limbs_[k];
            quotient = (quotient << 32) | calc::TUint128{current / d};
            remainder = current % d;
        }
        *this = TBigInteger(remainder);
        return quotient;
    }

    const int shift = std::countl_zero(divisor.limbs_.back());
    TBigInteger v = divisor;
    v.ShiftLeft(shift);
    TBigInteger u = *this;
    u.ShiftLeft(shift);
    u.limbs_.resize(m + 1, 0); // one digit more than the dividend: the top may be 0
    const std::uint64_t v1 = v.limbs_[n - 1];
    const std::uint64_t v2 = v.limbs_[n - 2];
    for (std::size_t j = m - n + 1; j-- > 0;)
    {
        const std::uint64_t top = (static_cast<std::uint64_t>(u.limbs_[j + n]) << 32) | u.limbs_[j + n - 1];
        std::uint64_t digit = top / v1;
        std::uint64_t rest = top % v1;
        while (digit >= kBase || digit * v2 > ((rest << 32) | u.limbs_[j + n - 2]))
        {
            --digit;
            rest += v1;
            if (rest >= kBase)
            {
                break;
            }
        }
        // u[j, j + n] -= digit * v, with the borrow carried as a signed quantity.
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::uint64_t product = digit * v.limbs_[i];
            const std::int64_t t = static_cast<std::int64_t>(u.limbs_[i + j]) - borrow -
                                   static_cast<std::int64_t>(product & 0xffffffffU);
            u.limbs_[i + j] = static_cast<std::uint32_t>(t);
            borrow = static_cast<std::int64_t>(product >> 32) - (t >> 32);
        }
        const std::int64_t t = static_cast<std::int64_t>(u.limbs_[j + n]) - borrow;
        u.limbs_[j + n] = static_cast<std::uint32_t>(t);
        if (t < 0)
        {
            // The estimate was one too large: add the divisor back.
            --digit;
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                const std::uint64_t sum = static_cast<std::uint64_t>(u.limbs_[i + j]) + v.limbs_[i] + carry;
                u.limbs_[i + j] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
            u.limbs_[j + n] = static_cast<std::uint32_t>(u.limbs_[j + n] + carry);
        }
        quotient = (quotient << 32) | calc::TUint128{digit};
    }
    // The remainder is u's lowest n digits, shifted back.
    u.limbs_.resize(n);
    u.Trim();
    u.ShiftRight(shift);
    *this = std::move(u);
    return quotient;
}

} // namespace numtext::detail
