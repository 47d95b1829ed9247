#pragma once
// A recording box in the place of the platform's critical box, for tests: no test
// clicks a modal box.

#include "workbench/critical_box.h"

#include <utility>
#include <vector>

// Puts a handler that records every box in the place of the one in `slot`, for the
// lifetime of the object.
class ScopedCriticalBox {
public:
    explicit ScopedCriticalBox(CriticalBoxHandler& slot) : slot_(slot)
    {
        previous_ = std::exchange(slot_, [this](const CriticalBoxRequest& request) { requests_.push_back(request); });
    }
    ~ScopedCriticalBox() { slot_ = std::move(previous_); }
    ScopedCriticalBox(const ScopedCriticalBox&) = delete;
    ScopedCriticalBox& operator=(const ScopedCriticalBox&) = delete;

    const std::vector<CriticalBoxRequest>& requests() const { return requests_; }

private:
    CriticalBoxHandler& slot_;
    CriticalBoxHandler previous_;
    std::vector<CriticalBoxRequest> requests_;
};
