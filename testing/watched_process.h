#pragma once
// For tests: a process seen through /proc, by its id and its start time, so that a
// later process that gets the same id is not taken for it.
//
//     const testing_support::WatchedProcess agent(recorded("pid").trimmed());
//     EXPECT_TRUE(QTest::qWaitFor([&agent] { return agent.hasEnded(); }, PatienceMs));

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testing_support {

class WatchedProcess {
public:
    explicit WatchedProcess(QByteArray pid)
        : pid_(std::move(pid))
        , startTime_(stat().value(StartTime))
    {
    }

    // Gone, a zombie nobody has reaped yet, or its id taken by another process.
    bool hasEnded() const
    {
        const QList<QByteArray> fields = stat();
        return fields.size() <= StartTime || fields[State] == "Z" || fields[StartTime] != startTime_;
    }

    // Ended and reaped: not even a zombie is left of it.
    bool isGone() const
    {
        const QList<QByteArray> fields = stat();
        return fields.size() <= StartTime || fields[StartTime] != startTime_;
    }

private:
    // The fields after the program's name in /proc/<pid>/stat.
    static constexpr int State = 0, StartTime = 19;
    QList<QByteArray> stat() const
    {
        QFile file("/proc/" + QString::fromLatin1(pid_) + "/stat");
        if (pid_.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray line = file.readAll();
        return line.mid(line.lastIndexOf(')') + 2).split(' ');
    }

    QByteArray pid_;
    QByteArray startTime_;
};

}  // namespace testing_support
