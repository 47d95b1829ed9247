#pragma once
// A recording box in the place of the platform's critical and information box, for
// tests: no test clicks a modal box.

#include "core/messages.h"

#include <utility>
#include <vector>

// Puts a handler that records every box in the place of the sink's, for the lifetime
// of the object.
class ScopedCriticalBox {
public:
    explicit ScopedCriticalBox(messages::MessageSink& sink) : sink_(sink)
    {
        previous_ = sink_.setCriticalBoxHandler(
            [this](const messages::CriticalBoxRequest& request) { requests_.push_back(request); });
    }
    ~ScopedCriticalBox() { sink_.setCriticalBoxHandler(std::move(previous_)); }
    ScopedCriticalBox(const ScopedCriticalBox&) = delete;
    ScopedCriticalBox& operator=(const ScopedCriticalBox&) = delete;

    const std::vector<messages::CriticalBoxRequest>& requests() const { return requests_; }

private:
    messages::MessageSink& sink_;
    messages::CriticalBoxHandler previous_;
    std::vector<messages::CriticalBoxRequest> requests_;
};
