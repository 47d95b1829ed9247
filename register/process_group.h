#pragma once
// A process group for a child program and everything it starts, held open by an idle
// process of ours that leads it. The group's id is that process's id, which no other
// process can take until we reap it: ending the group signals exactly this group,
// also after the program in it has ended and been reaped, and never another group
// that happens to get the same id later.
//
// Nothing else in the program may reap children it did not start (Qt's own process
// handling reaps only its own).

class HeldProcessGroup {
public:
    HeldProcessGroup() = default;
    ~HeldProcessGroup();
    HeldProcessGroup(const HeldProcessGroup&) = delete;
    HeldProcessGroup& operator=(const HeldProcessGroup&) = delete;

    // Starts the holder and with it the group; false when no process could be started.
    bool open();
    // The group's id; 0 when it is not open.
    int id() const { return holder_; }

    // In a child between fork and exec (it does only what is safe there): moves the
    // calling process into group `id`; false when that is not possible.
    static bool join(int id);

    // Kills every process of the group at once and leaves it open, so that the id
    // stays the group's.
    void killMembers() const;
    // Kills every process of the group, the holder included, and reaps the holder.
    void end();

private:
    int holder_ = 0;
};
