#include "register/process_group.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The holder, in the child of fork: only calls that are safe in the child of a
// program with threads. It leads its own group, holds none of the program's files
// open (a pipe it kept would never report its end), and dies with the program.
[[noreturn]] void holdGroup(pid_t program)
{
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != program)
        ::_exit(0); // the program ended before the line above took effect
    ::close_range(0, ~0U, 0);
    for (;;)
        ::pause();
}

} // namespace

HeldProcessGroup::~HeldProcessGroup()
{
    end();
}

bool HeldProcessGroup::open()
{
    end();
    const pid_t program = ::getpid();
    const pid_t holder = ::fork();
    if (holder < 0)
        return false;
    if (holder == 0)
        holdGroup(program);
    holder_ = holder;
    // Set here as well as in the holder, so that the group exists when this returns,
    // whichever of the two runs first.
    if (::setpgid(holder, holder) != 0 && ::getpgid(holder) != holder) {
        end();
        return false;
    }
    return true;
}

bool HeldProcessGroup::join(int id)
{
    return id > 0 && ::setpgid(0, id) == 0;
}

// The holder is our child and not yet reaped, so its id is still the group's.
void HeldProcessGroup::killMembers() const
{
    if (holder_ > 0)
        ::kill(-holder_, SIGKILL);
}

void HeldProcessGroup::end()
{
    if (holder_ <= 0)
        return;
    killMembers();
    while (::waitpid(holder_, nullptr, 0) < 0 && errno == EINTR) {
    }
    holder_ = 0;
}
