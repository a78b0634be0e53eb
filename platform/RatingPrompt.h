#pragma once
// The store's rating prompt of the device, headless: it records each opening with its frame and
// reports nothing back.
#include <cstdint>
#include <vector>

namespace Platform {

class RatingPrompt {
public:
    static RatingPrompt& Instance();

    void Open();
    // The frames it was opened in.
    const std::vector<int64_t>& Openings() const { return openings_; }
    void Clear() { openings_.clear(); }

private:
    std::vector<int64_t> openings_;
};

} // namespace Platform
