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
    if (count_ >= 0 && ::write(count_, &one, sizeof one) < 0)
        return;  // the count is full: the word is out already
}

void InterfaceWakeUp::takeWord()
{
    std::uint64_t count = 0;
    if (::read(count_, &count, sizeof count) < 0)
        count = 0;  // already taken
    if (woken_)
        woken_();
}

}  // namespace threads
