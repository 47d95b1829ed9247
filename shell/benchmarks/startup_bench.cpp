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
#include <cstring>
#include <string>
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

// One start: milliseconds to the first paint from the start of the process and from
// its application object; negative when the marker never came.
struct Start {
    double fromProcess = -1;
    double fromApplication = -1;
};

Start startToFirstPaint(const QString& program, const QString& home)
{
    QProcess process;
    process.setProcessEnvironment(startupEnvironment(home));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    Start start;
    QByteArray output;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        const qsizetype marker = output.indexOf(first_paint::kMarkerLine);
        if (marker >= 0 && output.indexOf('\n', marker) > marker) {
            start.fromProcess = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            const QByteArray line = output.mid(marker, output.indexOf('\n', marker) - marker);
            start.fromApplication = line.mid(qsizetype(std::strlen(first_paint::kMarkerLine))).trimmed().toDouble();
            break;
        }
    }
    // The program ends as at the end of a session: it writes its settings and goes.
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double best(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// The times of one clock over the rounds, the program's and the plain window's.
struct Rounds {
    std::vector<double> program, bare, ratios;

    void add(double programTime, double bareTime)
    {
        program.push_back(programTime);
        bare.push_back(bareTime);
        ratios.push_back(programTime / bareTime);
    }

    // The best start of each against the other's; the median of the rounds' ratios.
    void report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "ratio_best"] = best(program) / best(bare);
        state.counters[prefix + "ratio_median"] = median(ratios);
        state.counters[prefix + "program_ms_best"] = best(program);
        state.counters[prefix + "program_ms_median"] = median(program);
        state.counters[prefix + "bare_ms_best"] = best(bare);
        state.counters[prefix + "bare_ms_median"] = median(bare);
    }
};

// Counters without a prefix time from the start of the process; those with "app_"
// from the application object on (the libraries loaded before it differ).
void BM_FirstPaintAgainstBareWindow(benchmark::State& state)
{
    const QString program = timedProgram();
    const QString bare = programBeside("zarmeti_bare_window");
    Rounds fromProcess, fromApplication;
    for (auto _ : state) {
        const QTemporaryDir home;
        const bool bareFirst = fromProcess.ratios.size() % 2 == 0;
        Start bareStart = bareFirst ? startToFirstPaint(bare, home.path()) : Start{};
        const Start programStart = startToFirstPaint(program, home.path());
        if (!bareFirst)
            bareStart = startToFirstPaint(bare, home.path());
        if (programStart.fromApplication <= 0 || bareStart.fromApplication <= 0) {
            state.SkipWithError("a program did not paint its main window");
            break;
        }
        state.SetIterationTime(programStart.fromProcess / 1000);
        fromProcess.add(programStart.fromProcess, bareStart.fromProcess);
        fromApplication.add(programStart.fromApplication, bareStart.fromApplication);
    }
    if (fromProcess.ratios.empty())
        return;
    fromProcess.report(state, "");
    fromApplication.report(state, "app_");
}
BENCHMARK(BM_FirstPaintAgainstBareWindow)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
