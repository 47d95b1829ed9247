#include "platform/threads/interface_wake_up.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

namespace threads {

InterfaceWakeUp::InterfaceWakeUp(std::function<void()> woken)
    : count_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), woken_(std::move(woken))
{
    if (count_ < 0 || !QCoreApplication::instance())
        return;
    notifier_ = std::make_unique<QSocketNotifier>(count_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { takeWord(); });
}

InterfaceWakeUp::~InterfaceWakeUp()
{
    notifier_.reset();
    if (count_ >= 0)
        ::close(count_);
}

void InterfaceWakeUp::wake() const
{
    const std::uint64_t one = 1;
    // A write that fails finds the count full: the word is out already.
    if (count_ >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(count_, &one, sizeof one);
    }
}

void InterfaceWakeUp::takeWord()
{
    std::uint64_t count = 0;
    // A read that fails finds the count taken already.
    [[maybe_unused]] const ssize_t taken = ::read(count_, &count, sizeof count);
    if (woken_)
        woken_();
}

}  // namespace threads
