// The main function of every benchmark of widgets: a QApplication on the offscreen
// platform unless a display is chosen, around Google Benchmark's run. What one
// benchmark needs besides (a drawing dropped before the application goes, a setting)
// it sets up itself, with its Setup and Teardown.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
