#pragma once
// Scope guards of the tests, so that no test hands a changed global (a setting, an
// installed hook or handler) to the tests after it, also when an ASSERT leaves it
// early.

#include <type_traits>
#include <utility>

// Gives a variable a value for the rest of the scope and its old value back at the end:
//
//     ScopedValue noSounds(settings.Assistant_Sounds, false);
//     ScopedValue hideHook(excel.Shell_Hooks().hideMainWindow, [&] { ... });
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value)))
    {
    }
    // Keeps the present value, to be given back whatever the scope does to it.
    explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
    ~ScopedValue() { variable_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

// Runs an action at the end of the scope, also when an ASSERT leaves the test
// early: for what is set through a function, such as a hook whose setter gives
// back the one it replaces.
//
//     const auto previous = platform_api::setSoundPlayer(recorder);
//     ScopeExit restore([&] { platform_api::setSoundPlayer(previous); });
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};
