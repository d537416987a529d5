// The standard normal routines.
#pragma once

namespace stats {

// Standard normal cumulative probability (polynomial approximation, error
// below 2.5e-4): NormalCdf(1) is 0.84112.
[[nodiscard]] float NormalCdf(float z);

// Standard normal density.
[[nodiscard]] float NormalPdf(float z);

// The hint a log-based fit shows when it is refused.
inline constexpr const char* kNoLogHint = " Data has zero value. Can not Log(Data)!!";

}  // namespace stats
