#include "stats/core/ev1.h"

#include <bit>
#include <cstdint>

namespace stats {

using runtime::Exp;
using runtime::Num;
using runtime::Single;

namespace {

// 1 - 2^-23, the largest single below 1.
const float kAlmostOne = std::bit_cast<float>(std::uint32_t{0x3F7FFFFFu});

}  // namespace

float Ev1Cdf(const Ev1Params& ev1, float x) {
    const float f = Single(Exp(-Exp(-(Num(x) - ev1.U) / Num(ev1.Alpha))));
    return f == 1.0f ? kAlmostOne : f;
}

float Ev1Pdf(const Ev1Params& ev1, float x) {
    const float y = Single(-(Num(x) - ev1.U) / Num(ev1.Alpha));
    return Single(Exp(Num(y) - Exp(y)) / Num(ev1.Alpha));
}

}  // namespace stats
