// The start: time from starting the program to its main window's first paint, against
// a plain main window with the same menus, toolbars and status bar
// (zarmeti_bare_window). Each round starts both, in turns first, and takes the ratio;
// the ratio of the best starts and the median of the rounds' ratios are reported
// (goal: at most 1.3 both). Run under an X server, e.g.
//   xvfb-run -a -s '-noreset -screen 0 1600x1000x24' build/bin/zarmeti_shell_bench --benchmark_filter=FirstPaint
// (-noreset: a server that resets when its last client goes refuses the next start).
// ZARMETI_STARTUP_PROGRAM names another program to time in place of build/bin/zarmeti.

#include "shell/first_paint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

QString programBeside(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

QString timedProgram()
{
    const QString chosen = qEnvironmentVariable("ZARMETI_STARTUP_PROGRAM");
    return chosen.isEmpty() ? programBeside("zarmeti") : chosen;
}

// A home of its own, no session bus, the X server when there is one.
QProcessEnvironment startupEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QLatin1String(first_paint::kMarkerVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       environment.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb")
                                                                       : QStringLiteral("offscreen"));
    return environment;
}

// Milliseconds from the start of `program` to its marker; negative when it never came.
double millisecondsToFirstPaint(const QString& program, const QString& home)
{
    QProcess process;
    process.setProcessEnvironment(startupEnvironment(home));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    double elapsed = -1;
    QByteArray output;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        if (output.contains(first_paint::kMarkerLine)) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    // The program ends as at the end of a session: it writes its settings and goes.
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_FirstPaintAgainstBareWindow(benchmark::State& state)
{
    const QString program = timedProgram();
    const QString bare = programBeside("zarmeti_bare_window");
    std::vector<double> ratios, programTimes, bareTimes;
    for (auto _ : state) {
        const QTemporaryDir home;
        const bool bareFirst = ratios.size() % 2 == 0;
        double bareTime = bareFirst ? millisecondsToFirstPaint(bare, home.path()) : 0;
        const double programTime = millisecondsToFirstPaint(program, home.path());
        if (!bareFirst)
            bareTime = millisecondsToFirstPaint(bare, home.path());
        if (programTime <= 0 || bareTime <= 0) {
            state.SkipWithError("a program did not paint its main window");
            break;
        }
        state.SetIterationTime(programTime / 1000);
        programTimes.push_back(programTime);
        bareTimes.push_back(bareTime);
        ratios.push_back(programTime / bareTime);
    }
    if (ratios.empty())
        return;
    const double programBest = *std::min_element(programTimes.begin(), programTimes.end());
    const double bareBest = *std::min_element(bareTimes.begin(), bareTimes.end());
    // The best start of each against the other's; the median of the rounds' ratios.
    state.counters["ratio_best"] = programBest / bareBest;
    state.counters["ratio_median"] = median(ratios);
    state.counters["program_ms_median"] = median(programTimes);
    state.counters["bare_ms_median"] = median(bareTimes);
    state.counters["program_ms_best"] = programBest;
    state.counters["bare_ms_best"] = bareBest;
}
BENCHMARK(BM_FirstPaintAgainstBareWindow)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
